// MD5: the RFC 1321 suite, incremental feeding, file and stream inputs, the
// misuse messages, and random inputs against the openssl command line.
#include <gravik/md5.h>

#include "openssl_cli.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace {

using testutil::Bytes;

// Takes ownership of the array hex_digest returns and releases it with delete[] once the
// std::string has copied it at the return.
std::string Hex(MD5& md5)
{
    std::unique_ptr<char[]> hex(md5.hex_digest());
    return hex.get();
}

// One-shot digest of a whole buffer, used as the reference value. The size_t length is narrowed to
// the unsigned int that update takes, which holds every length these tests use (at most 5000
// bytes).
std::string DigestOf(const unsigned char* data, std::size_t n)
{
    MD5 md5;
    md5.update(data, static_cast<unsigned int>(n));
    md5.finalize();
    return Hex(md5);
}

std::string DigestOf(const std::string& s)
{
    return DigestOf(reinterpret_cast<const unsigned char*>(s.data()), s.size());
}

struct Vector {
    const char* message;
    const char* digest;
};

// Each Vector pairs a message with its expected lowercase hex digest, and each one runs as its own
// test case.
class Rfc1321Suite : public ::testing::TestWithParam<Vector> {};

TEST_P(Rfc1321Suite, HexDigest)
{
    EXPECT_EQ(DigestOf(GetParam().message), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(
    Rfc1321, Rfc1321Suite,
    ::testing::Values(
        Vector{"", "d41d8cd98f00b204e9800998ecf8427e"},
        Vector{"a", "0cc175b9c0f1b6a831c399e269772661"},
        Vector{"abc", "900150983cd24fb0d6963f7d28e17f72"},
        Vector{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        Vector{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        Vector{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
               "d174ab98d277d9f5a5611c2c9f419d9f"},
        Vector{"1234567890123456789012345678901234567890123456789012345678901234567890123456"
               "7890",
               "57edf4a22be3c955ac49da2e2107b67a"}));

TEST(Md5, RawDigestMatchesHexAndBelongsToTheCaller)
{
    MD5 md5;
    md5.update(reinterpret_cast<const unsigned char*>("abc"), 3);
    md5.finalize();
    // raw_digest hands back 16 bytes that the caller frees with delete[]. Turning them into hex
    // must give the same text as the "abc" vector.
    std::unique_ptr<unsigned char[]> raw(md5.raw_digest());
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(testutil::ToHex(raw.get(), 16), "900150983cd24fb0d6963f7d28e17f72");
}

// Lengths around the 56-byte padding limit and the 64-byte block.
TEST(Md5, SplitFeedingEqualsOneShot)
{
    // The fixed seed makes any failure repeat exactly. The lengths bracket the padding edges: 55
    // data bytes plus the 0x80 marker plus the 8-byte length fill one 64-byte block exactly, while
    // 56 forces a second padding block.
    std::mt19937 rng(10);
    for (std::size_t n : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
        const Bytes data = testutil::RandomBytes(rng, n);
        const std::string whole = DigestOf(data.data(), n);
        // Three cut points per length, for example 1, 21 and 63 when n is 64. This puts the split
        // at the very start, in the middle, and one byte before the end.
        for (std::size_t cut : {std::size_t{1}, n / 3, n - 1}) {
            MD5 md5;
            md5.update(data.data(), static_cast<unsigned int>(cut));
            md5.update(data.data() + cut, static_cast<unsigned int>(n - cut));
            md5.finalize();
            EXPECT_EQ(Hex(md5), whole) << "length " << n << " cut " << cut;
        }
    }
}

TEST(Md5, CopiesContinueIndependently)
{
    MD5 a;
    a.update(reinterpret_cast<const unsigned char*>("ab"), 2);
    // b is built by copy and c by assignment while "ab" is still pending. The update of a that
    // follows must not reach either copy, so c finalizes over "ab" alone.
    MD5 b(a);
    MD5 c;
    c = a;
    a.update(reinterpret_cast<const unsigned char*>("c"), 1);
    a.finalize();
    b.update(reinterpret_cast<const unsigned char*>("c"), 1);
    b.finalize();
    c.finalize();
    EXPECT_EQ(Hex(a), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Hex(b), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Hex(c), DigestOf("ab"));
}

TEST(Md5, OstreamWritesTheHexDigest)
{
    MD5 md5;
    md5.finalize();
    std::ostringstream os;
    // operator<< prints the same hex text as hex_digest, shown here for the empty message.
    os << md5;
    EXPECT_EQ(os.str(), "d41d8cd98f00b204e9800998ecf8427e");
}

// Files and streams are read in 1024-byte blocks: 3000 bytes cross two block
// ends and leave a partial block.
class Md5Inputs : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::mt19937 rng(11);
        // Seed 11 gives 3000 bytes, which is 2 × 1024 + 952, so the reader sees two full blocks
        // and then a partial one.
        data_ = testutil::RandomBytes(rng, 3000);
        file_.Write(data_);
        expected_ = DigestOf(data_.data(), data_.size());
    }
    Bytes data_;
    testutil::TempFile file_;
    std::string expected_;
};

TEST_F(Md5Inputs, FileConstructorReadsAndClosesTheFile)
{
    std::FILE* f = std::fopen(file_.path().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // There is no finalize call. Hex still matches, and hex_digest returns "" on an unfinalized
    // object, so this constructor must leave the digest finalized.
    MD5 md5(f);  // closes f
    EXPECT_EQ(Hex(md5), expected_);
}

TEST_F(Md5Inputs, StreamConstructorsReadToTheEnd)
{
    std::ifstream in(file_.path(), std::ios::binary);
    MD5 fromFile(in);
    EXPECT_EQ(Hex(fromFile), expected_);
    // Unlike the FILE* constructor, the stream constructor leaves the stream open.
    EXPECT_TRUE(in.is_open());

    std::istringstream text(std::string(data_.begin(), data_.end()));
    // The cast picks the std::istream& constructor instead of the overload the std::ifstream above
    // used.
    MD5 fromStream(static_cast<std::istream&>(text));
    EXPECT_EQ(Hex(fromStream), expected_);
}

TEST(Md5Misuse, UpdateAfterFinalizeIsReportedAndIgnored)
{
    MD5 md5;
    md5.update(reinterpret_cast<const unsigned char*>("abc"), 3);
    md5.finalize();
    ::testing::internal::CaptureStderr();
    md5.update(reinterpret_cast<const unsigned char*>("x"), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "MD5::update:  Can't update a finalized digest!\n");
    EXPECT_EQ(Hex(md5), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Md5Misuse, SecondFinalizeIsReportedAndKeepsTheDigest)
{
    MD5 md5;
    md5.finalize();
    ::testing::internal::CaptureStderr();
    md5.finalize();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "MD5::finalize:  Already finalized this digest!\n");
    EXPECT_EQ(Hex(md5), "d41d8cd98f00b204e9800998ecf8427e");
}

// Before finalize, raw_digest returns nullptr, but hex_digest still returns a non-null empty
// string that the caller must free.
TEST(Md5Misuse, DigestsBeforeFinalizeAreRefused)
{
    MD5 md5;
    ::testing::internal::CaptureStderr();
    unsigned char* raw = md5.raw_digest();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "MD5::raw_digest:  Can't get digest if you haven't finalized the digest!\n");
    EXPECT_EQ(raw, nullptr);

    ::testing::internal::CaptureStderr();
    std::unique_ptr<char[]> hex(md5.hex_digest());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "MD5::hex_digest:  Can't get digest if you haven't finalized the digest!\n");
    ASSERT_NE(hex, nullptr);
    EXPECT_STREQ(hex.get(), "");
}

TEST(Md5Misuse, NullFileLeavesNoDigest)
{
    ::testing::internal::CaptureStderr();
    // The refusal is reported from update, which shows the FILE* constructor feeds the file
    // through update.
    MD5 md5(static_cast<std::FILE*>(nullptr));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "MD5::update:  Can't read from a null file!\n");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(md5.raw_digest(), nullptr);
    ::testing::internal::GetCapturedStderr();
}

TEST(Md5, RandomInputsAgreeWithOpenssl)
{
    // Skips rather than fails when openssl is not installed.
    if (!testutil::OpensslAvailable()) GTEST_SKIP() << "openssl command line not installed";
    std::mt19937 rng(12);
    std::uniform_int_distribution<int> len(0, 5000);
    for (int round = 0; round < 20; ++round) {
        const Bytes data = testutil::RandomBytes(rng, static_cast<std::size_t>(len(rng)));
        // positionalInput is set because dgst takes the input file as a plain argument. With
        // -binary the output is the 16 raw digest bytes, which are turned into hex to compare with
        // hex_digest.
        const auto ref = testutil::RunOpenssl("dgst -md5 -binary", data, true);
        ASSERT_TRUE(ref.has_value()) << "openssl dgst -md5 failed";
        EXPECT_EQ(DigestOf(data.data(), data.size()), testutil::ToHex(*ref))
            << "length " << data.size();
    }
}

}  // namespace
