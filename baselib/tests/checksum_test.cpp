// CRC-32 and CRC-16: catalogue check values, chaining, and the table-driven
// forms against a plain bit-by-bit definition.
#include <gravik/checksum.h>

#include "openssl_cli.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

namespace {

// Adapts string literals to the unsigned byte pointers the checksum functions take; lengths are
// always passed explicitly, so the literal's terminator is never counted.
const unsigned char* U(const char* s)
{
    return reinterpret_cast<const unsigned char*>(s);
}

// CRC-32 straight from its definition, one bit at a time.
std::uint32_t Crc32BitByBit(const unsigned char* p, std::size_t n)
{
    // Reflected CRC-32: the register starts at all ones, each byte is XORed into its low bits,
    // then eight right shifts XOR in 0xEDB88320 whenever the bit shifted out is 1, and the result
    // is complemented. For empty input the result is ~0xFFFFFFFF = 0, the same value crc32(0, "",
    // 0) must give.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    }
    return ~c;
}

// One catalogue entry: name is printed on failure, init is the starting register given to both
// CRC-16 forms, and expected is the check value over "123456789".
struct CheckValue {
    const char* name;
    unsigned short init;
    unsigned short expected;
};

class Crc16CheckValues : public ::testing::TestWithParam<CheckValue> {};

TEST_P(Crc16CheckValues, BothFormsGiveTheCatalogueValue)
{
    const auto& c = GetParam();
    EXPECT_EQ(crc16(c.init, U("123456789"), 9), c.expected) << c.name;
    EXPECT_EQ(crc16_calculate(c.init, U("123456789"), 9), c.expected) << c.name;
}

// ARC and MODBUS differ only in their initial register (0x0000 and 0xFFFF), so both passing shows
// that init is used as given and that both forms apply the same algorithm.
INSTANTIATE_TEST_SUITE_P(Catalogue, Crc16CheckValues,
                         ::testing::Values(CheckValue{"CRC-16/ARC", 0x0000, 0xBB3D},
                                           CheckValue{"CRC-16/MODBUS", 0xFFFF, 0x4B37}));

TEST(Crc32, PublishedValues)
{
    // 0xCBF43926 is the standard CRC-32 check value; a first argument of 0 starts a fresh
    // checksum.
    EXPECT_EQ(crc32(0, U("123456789"), 9), 0xCBF43926ul);
    EXPECT_EQ(crc32(0, U("The quick brown fox jumps over the lazy dog"), 43), 0x414FA339ul);
    EXPECT_EQ(crc32(0, U(""), 0), 0ul);
}

TEST(Crc32, NullDataGivesZeroAndEmptyDataKeepsTheChain)
{
    // Null data gives 0 whatever the incoming value and length, while a zero length on real data
    // hands the previous value back unchanged.
    EXPECT_EQ(crc32(0x12345678ul, nullptr, 10), 0ul);
    EXPECT_EQ(crc32(0xCBF43926ul, U("x"), 0), 0xCBF43926ul);
}

TEST(Crc32, AgreesWithTheBitwiseDefinitionAtEveryLengthAndAlignment)
{
    std::mt19937 rng(1);
    const auto data = testutil::RandomBytes(rng, 300);
    // Offsets 0 to 7 cover every start alignment within an 8-byte word, and lengths stepping by 7
    // reach every remainder mod 8; offset + n stays within the 300 bytes, so offset 7 stops at n =
    // 287.
    for (std::size_t offset = 0; offset < 8; ++offset)
        for (std::size_t n = 0; n + offset <= data.size(); n += 7)
            ASSERT_EQ(crc32(0, data.data() + offset, static_cast<unsigned>(n)),
                      Crc32BitByBit(data.data() + offset, n))
                << "offset " << offset << " length " << n;
}

TEST(Crc32, ChainingOverPiecesEqualsTheWhole)
{
    std::mt19937 rng(2);
    const auto data = testutil::RandomBytes(rng, 1000);
    const unsigned long whole = crc32(0, data.data(), 1000);
    // Cuts at 0 and 1000 leave one piece empty, and 7, 8 and 9 straddle a word boundary; the first
    // piece's result, passed as the initial value, must continue the checksum.
    for (unsigned cut : {0u, 1u, 7u, 8u, 9u, 500u, 999u, 1000u}) {
        const unsigned long first = crc32(0, data.data(), cut);
        EXPECT_EQ(crc32(first, data.data() + cut, 1000 - cut), whole) << "cut " << cut;
    }
}

TEST(Crc16, TableAndBitwiseFormsAgreeAndChain)
{
    std::mt19937 rng(3);
    const auto data = testutil::RandomBytes(rng, 2000);
    // Each preset is tried with lengths from 0 up to the whole buffer; the table form crc16 and
    // the bitwise form crc16_calculate must agree.
    for (unsigned short init : {0x0000, 0xFFFF, 0x1D0F}) {
        for (unsigned short n : {0, 1, 2, 63, 1000, 2000}) {
            EXPECT_EQ(crc16(init, data.data(), n), crc16_calculate(init, data.data(), n))
                << "init " << init << " length " << n;
        }
        const unsigned short first = crc16(init, data.data(), 700);
        EXPECT_EQ(crc16(first, data.data() + 700, 1300), crc16(init, data.data(), 2000));
    }
}

TEST(Crc16, NullDataKeepsTheInitialValue)
{
    // Unlike crc32, null data here returns the initial value unchanged rather than 0.
    EXPECT_EQ(crc16(0xFFFF, nullptr, 5), 0xFFFF);
    EXPECT_EQ(crc16_calculate(0x1234, nullptr, 5), 0x1234);
}

}  // namespace
