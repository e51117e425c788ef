/*
 * Implements AES block encryption and decryption for 128-, 192- and 256-bit keys, using 32-bit
 * table look-ups. aes_set_key expands the key into ctx->erk, builds the reversed,
 * InvMixColumns-adjusted schedule in ctx->drk, and sets ctx->nr last. aes_encrypt and aes_decrypt
 * read only those fields and the build-time tables in kT, so aes_set_key must be called first. A
 * context whose nr is not 10, 12 or 14 makes both block functions return without writing output.
 * Each block is held as four big-endian column words s0..s3, with row 0 in the top byte.
 */
#include <gravik/aes.h>

#include <array>
#include <cstdint>

namespace {

using Table = std::array<std::uint32_t, 256>;

// Multiplies by x in GF(2^8): shift left, and when the top bit falls out, reduce with 0x1B. For
// example, 0x57 gives 0xAE, and 0xAE gives 0x15C ^ 0x1B, truncated to 0x47.
constexpr std::uint8_t XTime(std::uint8_t a)
{
    return static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
}

// Shift-and-add product in GF(2^8): for each set bit of b, XOR in a times the matching power of x.
// For example, Mul(s, 3) is s ^ XTime(s).
constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b)
{
    std::uint8_t p = 0;
    while (b) {
        if (b & 1) p ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return p;
}

// Packs the bytes big-endian, so a, in the top byte, is row 0 of a column.
constexpr std::uint32_t Word(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
{
    return std::uint32_t(a) << 24 | std::uint32_t(b) << 16 | std::uint32_t(c) << 8 | d;
}

// Callers pass only 8, 16 or 24, so 32 - n never becomes a shift by the full word width.
constexpr std::uint32_t RotR(std::uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

// Round transformations as look-up tables: te[r][x] is the contribution of the
// byte x in row r to its column after SubBytes and MixColumns (td likewise for
// InvSubBytes and InvMixColumns); rows 1-3 are byte rotations of row 0.
struct Tables {
    std::uint8_t sbox[256];
    std::uint8_t inv[256];
    Table te[4];
    Table td[4];
};

constexpr Tables MakeTables()
{
    Tables t{};
    // Multiplicative inverses through powers of the generator 3.
    std::uint8_t exp[255]{};
    std::uint8_t log[256]{};
    std::uint8_t p = 1;
    for (int i = 0; i < 255; ++i) {
        exp[i] = p;
        log[p] = static_cast<std::uint8_t>(i);
        p = Mul(p, 3);
    }
    for (int x = 0; x < 256; ++x) {
        // x^-1 = 3^(255 - log x). The modulo sends x = 1 (log 0) to exp[0] = 1, and 0 is mapped to
        // 0 by definition.
        const std::uint8_t b = x == 0 ? 0 : exp[(255 - log[x]) % 255];
        // The affine transformation of FIPS 197, section 5.1.1.
        std::uint8_t s = 0x63;
        for (int k = 0; k < 8; ++k) {
            // Bit k of the result XORs bit k of the inverse with its bits k+4 to k+7, wrapping
            // modulo 8, onto the constant 0x63.
            const int bit = ((b >> k) ^ (b >> ((k + 4) & 7)) ^ (b >> ((k + 5) & 7)) ^
                             (b >> ((k + 6) & 7)) ^ (b >> ((k + 7) & 7))) &
                            1;
            s = static_cast<std::uint8_t>(s ^ (bit << k));
        }
        t.sbox[x] = s;
        // The S-box is a bijection, so each inv entry is written exactly once.
        t.inv[s] = static_cast<std::uint8_t>(x);
    }
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = t.sbox[x];
        const std::uint8_t i = t.inv[x];
        // te[0] holds the column (2s, s, s, 3s), that is, the first MixColumns column scaled by s.
        // td[0] uses the InvMixColumns factors 14, 9, 13, 11 on the inverse S-box output.
        t.te[0][x] = Word(Mul(s, 2), s, s, Mul(s, 3));
        t.td[0][x] = Word(Mul(i, 14), Mul(i, 9), Mul(i, 13), Mul(i, 11));
        for (int r = 1; r < 4; ++r) {
            // Rotating right by 8 bits moves each byte one row down, so te[1][x] is (3s, 2s, s,
            // s), which is what a byte in row 1 contributes.
            t.te[r][x] = RotR(t.te[0][x], 8 * r);
            t.td[r][x] = RotR(t.td[0][x], 8 * r);
        }
    }
    return t;
}

// Fixed at build time, so no thread ever sees half-built tables.
constexpr Tables kT = MakeTables();

inline std::uint32_t Load32BE(const unsigned char* p)
{
    return Word(p[0], p[1], p[2], p[3]);
}

inline void Store32BE(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

inline std::uint32_t SubWord(std::uint32_t w)
{
    return Word(kT.sbox[w >> 24], kT.sbox[(w >> 16) & 0xFF], kT.sbox[(w >> 8) & 0xFF],
                kT.sbox[w & 0xFF]);
}

inline std::uint32_t InvMixColumn(std::uint32_t w)
{
    // td already holds InvSubBytes; undo it by looking up S-box outputs.
    return kT.td[0][kT.sbox[w >> 24]] ^ kT.td[1][kT.sbox[(w >> 16) & 0xFF]] ^
           kT.td[2][kT.sbox[(w >> 8) & 0xFF]] ^ kT.td[3][kT.sbox[w & 0xFF]];
}

inline bool Usable(const aes_context* ctx)
{
    return ctx->nr == 10 || ctx->nr == 12 || ctx->nr == 14;
}

// Row 0 is the top byte and row 3 is the low byte, matching the layout built by Word.
inline std::uint8_t B(std::uint32_t w, int row)
{
    return static_cast<std::uint8_t>(w >> (24 - 8 * row));
}

}  // namespace

int aes_set_key(aes_context* ctx, const unsigned char* key, int bits)
{
    // nr is zeroed before the other checks, so a failed call leaves a context that both block
    // functions refuse.
    if (ctx == nullptr) return 1;
    ctx->nr = 0;
    if (key == nullptr || (bits != 128 && bits != 192 && bits != 256)) return 1;

    // For 128 bits: nk 4, nr 10, 44 words. For 192: nk 6, nr 12, 52 words. For 256: nk 8, nr 14,
    // 60 words.
    const int nk = bits / 32;
    const int nr = nk + 6;
    const int words = 4 * (nr + 1);
    std::uint32_t* w = ctx->erk;
    for (int i = 0; i < nk; ++i)
        w[i] = Load32BE(key + 4 * i);
    std::uint8_t rcon = 1;
    for (int i = nk; i < words; ++i) {
        std::uint32_t temp = w[i - 1];
        // Every nk-th word is rotated a byte left, passed through the S-box and XORed with rcon in
        // the top byte. rcon steps through XTime as 1, 2, 4, …, 0x80, 0x1B, 0x36.
        if (i % nk == 0) {
            temp = SubWord((temp << 8) | (temp >> 24)) ^ (std::uint32_t(rcon) << 24);
            rcon = XTime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            temp = SubWord(temp);
        }
        w[i] = w[i - nk] ^ temp;
    }

    // Equivalent inverse cipher: round keys in reverse order, the inner ones
    // passed through InvMixColumns so decryption has the shape of encryption.
    std::uint32_t* d = ctx->drk;
    for (int c = 0; c < 4; ++c) {
        // The first and last round keys swap places without InvMixColumn, because those rounds
        // have no MixColumns step.
        d[c] = w[4 * nr + c];
        d[4 * nr + c] = w[c];
    }
    // For nr = 10, d[4..7] = InvMixColumn(w[36..39]), and so on down to d[36..39] from w[4..7].
    for (int r = 1; r < nr; ++r)
        for (int c = 0; c < 4; ++c)
            d[4 * r + c] = InvMixColumn(w[4 * (nr - r) + c]);
    // nr is set last, so the block functions accept the context only once both schedules are
    // complete.
    ctx->nr = nr;
    return 0;
}

void aes_encrypt(aes_context* ctx, const unsigned char input[16], unsigned char output[16])
{
    if (ctx == nullptr || input == nullptr || output == nullptr || !Usable(ctx)) return;
    const std::uint32_t* rk = ctx->erk;
    const auto& te = kT.te;
    std::uint32_t s0 = Load32BE(input) ^ rk[0];
    std::uint32_t s1 = Load32BE(input + 4) ^ rk[1];
    std::uint32_t s2 = Load32BE(input + 8) ^ rk[2];
    std::uint32_t s3 = Load32BE(input + 12) ^ rk[3];
    // nr - 1 full rounds. Each new column takes one byte from each of the four state columns
    // through te and adds the next round key.
    for (int r = 1; r < ctx->nr; ++r) {
        rk += 4;
        // ShiftRows: row i of column c comes from column c + i.
        const std::uint32_t t0 =
            te[0][B(s0, 0)] ^ te[1][B(s1, 1)] ^ te[2][B(s2, 2)] ^ te[3][B(s3, 3)] ^ rk[0];
        const std::uint32_t t1 =
            te[0][B(s1, 0)] ^ te[1][B(s2, 1)] ^ te[2][B(s3, 2)] ^ te[3][B(s0, 3)] ^ rk[1];
        const std::uint32_t t2 =
            te[0][B(s2, 0)] ^ te[1][B(s3, 1)] ^ te[2][B(s0, 2)] ^ te[3][B(s1, 3)] ^ rk[2];
        const std::uint32_t t3 =
            te[0][B(s3, 0)] ^ te[1][B(s0, 1)] ^ te[2][B(s1, 2)] ^ te[3][B(s2, 3)] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    // The final round has no MixColumns, so it uses plain S-box bytes and the last round key,
    // w[4nr..4nr+3].
    rk += 4;
    const auto* S = kT.sbox;
    Store32BE(output, Word(S[B(s0, 0)], S[B(s1, 1)], S[B(s2, 2)], S[B(s3, 3)]) ^ rk[0]);
    Store32BE(output + 4, Word(S[B(s1, 0)], S[B(s2, 1)], S[B(s3, 2)], S[B(s0, 3)]) ^ rk[1]);
    Store32BE(output + 8, Word(S[B(s2, 0)], S[B(s3, 1)], S[B(s0, 2)], S[B(s1, 3)]) ^ rk[2]);
    Store32BE(output + 12, Word(S[B(s3, 0)], S[B(s0, 1)], S[B(s1, 2)], S[B(s2, 3)]) ^ rk[3]);
}

void aes_decrypt(aes_context* ctx, const unsigned char input[16], unsigned char output[16])
{
    if (ctx == nullptr || input == nullptr || output == nullptr || !Usable(ctx)) return;
    // drk starts with the last encryption round key, so decryption undoes the rounds in reverse
    // order.
    const std::uint32_t* rk = ctx->drk;
    const auto& td = kT.td;
    std::uint32_t s0 = Load32BE(input) ^ rk[0];
    std::uint32_t s1 = Load32BE(input + 4) ^ rk[1];
    std::uint32_t s2 = Load32BE(input + 8) ^ rk[2];
    std::uint32_t s3 = Load32BE(input + 12) ^ rk[3];
    for (int r = 1; r < ctx->nr; ++r) {
        rk += 4;
        // InvShiftRows: row i of column c comes from column c - i.
        const std::uint32_t t0 =
            td[0][B(s0, 0)] ^ td[1][B(s3, 1)] ^ td[2][B(s2, 2)] ^ td[3][B(s1, 3)] ^ rk[0];
        const std::uint32_t t1 =
            td[0][B(s1, 0)] ^ td[1][B(s0, 1)] ^ td[2][B(s3, 2)] ^ td[3][B(s2, 3)] ^ rk[1];
        const std::uint32_t t2 =
            td[0][B(s2, 0)] ^ td[1][B(s1, 1)] ^ td[2][B(s0, 2)] ^ td[3][B(s3, 3)] ^ rk[2];
        const std::uint32_t t3 =
            td[0][B(s3, 0)] ^ td[1][B(s2, 1)] ^ td[2][B(s1, 2)] ^ td[3][B(s0, 3)] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    // The last step uses the inverse S-box and the original first round key, stored at the end of
    // drk.
    rk += 4;
    const auto* I = kT.inv;
    Store32BE(output, Word(I[B(s0, 0)], I[B(s3, 1)], I[B(s2, 2)], I[B(s1, 3)]) ^ rk[0]);
    Store32BE(output + 4, Word(I[B(s1, 0)], I[B(s0, 1)], I[B(s3, 2)], I[B(s2, 3)]) ^ rk[1]);
    Store32BE(output + 8, Word(I[B(s2, 0)], I[B(s1, 1)], I[B(s0, 2)], I[B(s3, 3)]) ^ rk[2]);
    Store32BE(output + 12, Word(I[B(s3, 0)], I[B(s2, 1)], I[B(s1, 2)], I[B(s0, 3)]) ^ rk[3]);
}
