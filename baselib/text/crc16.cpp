/*
 * Computes a reflected 16-bit CRC with polynomial 0xA001 in two ways: one uses a 256-entry table
 * built at compile time, the other works bit by bit, and both give the same value. Each takes the
 * running value as its first argument, so data can be fed in pieces, and each returns that value
 * unchanged for null data. No inversion is applied at the start or the end, so the caller's start
 * value is used as given.
 */
#include <gravik/checksum.h>

#include <array>
#include <cstdint>

namespace {

constexpr std::uint16_t kPoly = 0xA001;  // 0x8005 bit-reversed

constexpr std::array<std::uint16_t, 256> MakeTable()
{
    std::array<std::uint16_t, 256> t{};
    // Each entry is the register after eight shift-and-xor steps on byte n alone, so one look-up
    // replaces the inner bit loop.
    for (unsigned n = 0; n < 256; ++n) {
        std::uint16_t c = static_cast<std::uint16_t>(n);
        for (int k = 0; k < 8; ++k)
            c = static_cast<std::uint16_t>((c & 1u) ? (c >> 1) ^ kPoly : c >> 1);
        t[n] = c;
    }
    return t;
}

constexpr std::array<std::uint16_t, 256> kTable = MakeTable();

}  // namespace

unsigned short crc16(unsigned short crc, const unsigned char* data, unsigned short length)
{
    if (data == nullptr) return crc;
    std::uint16_t c = crc;
    // The length is an unsigned short, so one call covers at most 65535 bytes; longer data must be
    // fed in pieces.
    for (unsigned i = 0; i < length; ++i)
        c = static_cast<std::uint16_t>((c >> 8) ^ kTable[(c ^ data[i]) & 0xFF]);
    return c;
}

unsigned short crc16_calculate(unsigned short crc, const unsigned char* data, unsigned short length)
{
    if (data == nullptr) return crc;
    std::uint16_t c = crc;
    for (unsigned i = 0; i < length; ++i) {
        c = static_cast<std::uint16_t>(c ^ data[i]);
        for (int k = 0; k < 8; ++k)
            c = static_cast<std::uint16_t>((c & 1u) ? (c >> 1) ^ kPoly : c >> 1);
    }
    return c;
}
