/*
 * Derives the key in 32-byte blocks, each the XOR of AIterations chained HMACs, and copies the
 * blocks in order, cutting the last one short.
 */
#include "engine/Pbkdf2.h"

#include <sodium.h>

#include <algorithm>
#include <array>

QByteArray Pbkdf2HmacSha256(const QByteArray& APassword, const QByteArray& ASalt, int AIterations,
                            qsizetype AKeyBytes) {
    using TBlock = std::array<unsigned char, crypto_auth_hmacsha256_BYTES>;
    // The password keys every HMAC of the derivation: its inner and outer states are made once.
    crypto_auth_hmacsha256_state keyed;
    crypto_auth_hmacsha256_init(&keyed,
                                reinterpret_cast<const unsigned char*>(APassword.constData()),
                                static_cast<std::size_t>(APassword.size()));
    const auto hmac = [&keyed](const unsigned char* AData, std::size_t ASize, TBlock& AOut,
                               const unsigned char* AMore = nullptr, std::size_t AMoreSize = 0) {
        // Copying the keyed state spares rehashing the password for each of the AIterations HMACs
        // of every block.
        crypto_auth_hmacsha256_state state = keyed;
        crypto_auth_hmacsha256_update(&state, AData, ASize);
        if (AMore)
            crypto_auth_hmacsha256_update(&state, AMore, AMoreSize);
        crypto_auth_hmacsha256_final(&state, AOut.data());
    };
    QByteArray key(AKeyBytes, '\0');
    for (qsizetype done = 0, block = 1; done < AKeyBytes; ++block) {
        // T_i = U_1 ^ ... ^ U_c, with U_1 = HMAC(P, S || INT(i)) and U_j = HMAC(P, U_j-1).
        const unsigned char index[4] = {
            static_cast<unsigned char>(block >> 24), static_cast<unsigned char>(block >> 16),
            static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
        TBlock u;
        // U_1 hashes the salt followed by the four-byte big-endian block number, which is passed
        // as a second update.
        hmac(reinterpret_cast<const unsigned char*>(ASalt.constData()),
             static_cast<std::size_t>(ASalt.size()), u, index, sizeof index);
        TBlock t = u;
        for (int round = 1; round < AIterations; ++round) {
            // Input and output may be the same block, because update reads u before final writes
            // it.
            hmac(u.data(), u.size(), u);
            for (std::size_t i = 0; i < t.size(); ++i)
                t[i] ^= u[i];
        }
        // For AKeyBytes 40, the first block gives 32 bytes and the second only 8.
        const qsizetype count =
            std::min<qsizetype>(static_cast<qsizetype>(t.size()), AKeyBytes - done);
        std::copy_n(t.begin(), count, key.begin() + done);
        done += count;
    }
    // Wipes the password-keyed state before it goes out of scope.
    sodium_memzero(&keyed, sizeof keyed);
    return key;
}
