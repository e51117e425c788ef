// String utilities of the namespace gravik.
#include <gravik/strings.h>

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace gravik;

namespace {

// Runs a char* in-place function on a copy of `text` and returns the result.
std::string InPlace(const std::string& text, char* (*f)(char*))
{
    // Copies into a writable zero-terminated buffer because the functions edit in place; each
    // function must return its argument pointer, and the result is read back up to the first zero
    // byte.
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    char* r = f(buf.data());
    EXPECT_EQ(r, buf.data());
    return buf.data();
}

}  // namespace

// ---------------------------------------------------------------- trimming

struct TrimCase {
    // One input and the expected results of left, right and two-sided trimming.
    const char* in;
    const char* left;
    const char* right;
    const char* both;
};

class TrimTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimTest, AllFormsAgree)
{
    const TrimCase& c = GetParam();
    EXPECT_EQ(InPlace(c.in, LTrimStr), c.left);
    EXPECT_EQ(InPlace(c.in, RTrimStr), c.right);
    EXPECT_EQ(InPlace(c.in, TrimStr), c.both);

    std::string s = c.in;
    // The std::string forms take a flag: non-zero returns the result and leaves the argument
    // alone, zero also writes it into the argument, so Trim(s, 0) runs last.
    EXPECT_EQ(LeftTrim(s, 1), c.left);
    EXPECT_EQ(RightTrim(s, 1), c.right);
    EXPECT_EQ(Trim(s, 1), c.both);
    EXPECT_EQ(s, c.in) << "a non-zero flag keeps the argument";
    EXPECT_EQ(Trim(s, 0), c.both);
    EXPECT_EQ(s, c.both) << "flag 0 replaces the argument";
}

// Blanks are space, tab, CR and LF; the last row keeps a vertical tab at the front while the
// trailing space goes.
INSTANTIATE_TEST_SUITE_P(Table, TrimTest,
                         ::testing::Values(TrimCase{"", "", "", ""}, TrimCase{"  ", "", "", ""},
                                           TrimCase{" \t\r\n", "", "", ""},
                                           TrimCase{"abc", "abc", "abc", "abc"},
                                           TrimCase{" \ta b\r\n", "a b\r\n", " \ta b", "a b"},
                                           TrimCase{"\x0b"
                                                    "x ",
                                                    "\x0b"
                                                    "x ",
                                                    "\x0b"
                                                    "x",
                                                    "\x0b"
                                                    "x"}));  // VT is not a blank

TEST(Strings, CaseChangesTouchAsciiLettersOnly)
{
    // Only ASCII letters change; bytes at or above 0x80 pass through unchanged, and the
    // std::string forms follow the same flag rule as trimming.
    EXPECT_EQ(InPlace("aZ\xD6\xD0z9", UpperStr), "AZ\xD6\xD0Z9");
    EXPECT_EQ(InPlace("Az\xC4\xE3Z9", LowerStr), "az\xC4\xE3z9");
    std::string s = "MiXed";
    EXPECT_EQ(UpperStr(s, 1), "MIXED");
    EXPECT_EQ(s, "MiXed");
    EXPECT_EQ(LowerStr(s, 0), "mixed");
    EXPECT_EQ(s, "mixed");
}

TEST(Strings, RemoveStringCharStopsAtNul)
{
    // The text holds a zero byte at index 5; removal stops there, so the result is "abc" and the
    // tail "-d" is dropped, while flag 1 leaves the 8-byte argument as it was.
    std::string s("a-b-c\0-d", 8);
    EXPECT_EQ(RemoveStringChar(s, '-', 1), "abc");
    EXPECT_EQ(s.size(), 8u);
    EXPECT_EQ(RemoveStringChar(s, '-', 0), "abc");
    EXPECT_EQ(s, "abc");
}

TEST(Strings, CompareStrIgnoreCase)
{
    EXPECT_EQ(CompareStrIgnoreCase("Hello", "hELLO"), 0);
    EXPECT_LT(CompareStrIgnoreCase("abc", "ABD"), 0);
    EXPECT_GT(CompareStrIgnoreCase("abd", "ABC"), 0);
    // A proper prefix sorts before the longer text.
    EXPECT_LT(CompareStrIgnoreCase("ab", "abc"), 0);
    // Letters fold to lower case before comparing, as _stricmp does: "_" (0x5F)
    // sorts before "a" (0x61) though after "A" (0x41).
    EXPECT_LT(CompareStrIgnoreCase("_", "A"), 0);
    EXPECT_GT(CompareStrIgnoreCase("\xB0", "a"), 0) << "bytes compare unsigned";
}

// ------------------------------------------------------------ number tests

struct NumberCase {
    // Expected answers of IsNumber, IsInteger and IsFloat for one text.
    const char* text;
    bool number;
    bool integer;
    bool isFloat;
};

class NumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTest, BothFormsAgree)
{
    const NumberCase& c = GetParam();
    // The char* and std::string overloads must agree on every row.
    EXPECT_EQ(IsNumber(c.text), c.number);
    EXPECT_EQ(IsNumber(std::string(c.text)), c.number);
    EXPECT_EQ(IsInteger(c.text), c.integer);
    EXPECT_EQ(IsInteger(std::string(c.text)), c.integer);
    EXPECT_EQ(IsFloat(c.text), c.isFloat);
    EXPECT_EQ(IsFloat(std::string(c.text)), c.isFloat);
}

// IsNumber accepts only unsigned digits; IsInteger also allows one leading sign, even a sign
// alone; IsFloat adds at most one dot after a digit, so "1." passes but ".5" does not; a leading
// blank fails all three.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberTest,
    ::testing::Values(NumberCase{"", false, false, false}, NumberCase{"0", true, true, true},
                      NumberCase{"123", true, true, true}, NumberCase{"+1", false, true, true},
                      NumberCase{"-42", false, true, true}, NumberCase{"-", false, true, true},
                      NumberCase{"+", false, true, true}, NumberCase{"1.", false, false, true},
                      NumberCase{"1.5", false, false, true}, NumberCase{".5", false, false, false},
                      NumberCase{"-.5", false, false, false},
                      NumberCase{"1.2.3", false, false, false},
                      NumberCase{"+-1", false, false, false},
                      NumberCase{"12a", false, false, false},
                      NumberCase{" 1", false, false, false}));

TEST(Strings, NumberTestsRejectNull)
{
    // The casts select the char* overloads, which must return false on null.
    EXPECT_FALSE(IsNumber(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(IsInteger(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(IsFloat(static_cast<const char*>(nullptr)));
}

// --------------------------------------------------------------- replacing

struct ReplaceCase {
    // Text, pattern and replacement, with the expected StrReplaceAll and StrReplaceAllDistinct
    // results.
    const char* text;
    const char* from;
    const char* to;
    const char* all;
    const char* distinct;
};

class ReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceTest, AllVersusDistinct)
{
    const ReplaceCase& c = GetParam();
    std::string s = c.text;
    // Flag 1 returns the result with the argument intact; flag 0 also writes it back, checked
    // against the StrReplaceAll result.
    EXPECT_EQ(StrReplaceAll(s, c.from, c.to, 1), c.all);
    EXPECT_EQ(StrReplaceAllDistinct(s, c.from, c.to, 1), c.distinct);
    EXPECT_EQ(s, c.text);
    EXPECT_EQ(StrReplaceAll(s, c.from, c.to, 0), c.all);
    EXPECT_EQ(s, c.all);
}

// StrReplaceAll also replaces matches its own replacements create, so "aaaa" goes to "aa" then "a"
// and "aabb" collapses to empty; StrReplaceAllDistinct matches only the original text. When the
// replacement contains the pattern, both make one pass.
INSTANTIATE_TEST_SUITE_P(Table, ReplaceTest,
                         ::testing::Values(ReplaceCase{"aaaa", "aa", "a", "a", "aa"},
                                           ReplaceCase{"abcabc", "b", "XY", "aXYcaXYc", "aXYcaXYc"},
                                           ReplaceCase{"none", "x", "y", "none", "none"},
                                           ReplaceCase{"", "x", "y", "", ""},
                                           // a match that straddles an earlier replacement
                                           ReplaceCase{"xaab", "ab", "b", "xb", "xab"},
                                           ReplaceCase{"aabb", "ab", "", "", "ab"},
                                           // the replacement contains the pattern: one pass only
                                           ReplaceCase{"a-a", "a", "aa", "aa-aa", "aa-aa"},
                                           // an empty pattern changes nothing
                                           ReplaceCase{"abc", "", "x", "abc", "abc"}));

TEST(Strings, StrReplaceAllEndsOnGrowingRewrite)
{
    // "ab" -> "bba" keeps producing matches for a long time; the call still
    // has to return.
    std::string s(200, 'a');
    s += "b";
    // Only the return and the growth are checked, not the exact text.
    const std::string r = StrReplaceAll(s, "ab", "bba", 1);
    EXPECT_GT(r.size(), s.size());
}

struct BigToSmallCase {
    // ok is the expected return value; result is the buffer content afterward.
    const char* text;
    const char* from;
    const char* to;
    bool ok;
    const char* result;
};

class BigToSmallTest : public ::testing::TestWithParam<BigToSmallCase> {};

TEST_P(BigToSmallTest, InPlace)
{
    const BigToSmallCase& c = GetParam();
    // Sized to the text plus its terminator, since the in-place replacement never lengthens the
    // text.
    std::vector<char> buf(std::strlen(c.text) + 1);
    std::memcpy(buf.data(), c.text, buf.size());
    EXPECT_EQ(StrReplaceBigToSmall(buf.data(), c.from, c.to), c.ok);
    EXPECT_STREQ(buf.data(), c.result);
}

// StrReplaceBigToSmall succeeds only when the replacement is no longer than the pattern; a longer
// replacement or an empty pattern returns false and leaves the buffer unchanged. It makes one
// pass, so "aaaa" gives "aa".
INSTANTIATE_TEST_SUITE_P(Table, BigToSmallTest,
                         ::testing::Values(BigToSmallCase{"a--b--c", "--", "+", true, "a+b+c"},
                                           BigToSmallCase{"aaaa", "aa", "a", true, "aa"},
                                           BigToSmallCase{"abc", "b", "", true, "ac"},
                                           BigToSmallCase{"abc", "b", "xy", false, "abc"},
                                           BigToSmallCase{"abc", "", "", false, "abc"},
                                           BigToSmallCase{"abab", "ab", "cd", true, "cdcd"}));

// --------------------------------------------------------------- splitting

TEST(Split, BySepCharForm)
{
    char kv[] = "key=value";
    char* rest = nullptr;
    // Returns 1 when a non-empty value follows; the separator becomes a terminator, so kv ends at
    // "key" and rest points into the same buffer.
    EXPECT_EQ(SplitStrBySep(kv, &rest, '='), 1);
    EXPECT_STREQ(kv, "key");
    EXPECT_STREQ(rest, "value");

    char empty[] = "key=";
    // An empty value returns 0 but still splits.
    EXPECT_EQ(SplitStrBySep(empty, &rest, '='), 0);
    EXPECT_STREQ(empty, "key");
    EXPECT_STREQ(rest, "");

    char none[] = "novalue";
    EXPECT_EQ(SplitStrBySep(none, &rest, '='), 0);
    EXPECT_STREQ(none, "novalue");
    // Without a separator, rest points at the terminating zero byte, seven characters in.
    EXPECT_EQ(rest, none + 7);
}

TEST(Split, BySepStringForm)
{
    std::string text = "key=value";
    std::string rest = "old";
    // The separator may be several characters; text keeps what precedes it and rest what follows
    // it, and rest is cleared when no separator is found.
    SplitStrBySep(text, rest, "=");
    EXPECT_EQ(text, "key");
    EXPECT_EQ(rest, "value");

    text = "a::b";
    SplitStrBySep(text, rest, "::");
    EXPECT_EQ(text, "a");
    EXPECT_EQ(rest, "b") << "the rest starts after the whole separator";

    text = "none";
    rest = "old";
    SplitStrBySep(text, rest, "=");
    EXPECT_EQ(text, "none");
    EXPECT_EQ(rest, "");
}

struct ByLenCase {
    // n is the head length in characters; result is the expected return value.
    const char* text;
    int n;
    const char* head;
    const char* rest;
    int result;
};

class ByLenTest : public ::testing::TestWithParam<ByLenCase> {};

TEST_P(ByLenTest, BothForms)
{
    const ByLenCase& c = GetParam();
    // Fixed 64-byte buffers, so each table text must fit; rest starts as "garbage" to show it is
    // always overwritten, also when empty.
    char text[64];
    char rest[64];
    std::strcpy(text, c.text);
    std::strcpy(rest, "garbage");
    EXPECT_EQ(SplitStrByLen(text, rest, c.n), c.result);
    EXPECT_STREQ(text, c.head);
    EXPECT_STREQ(rest, c.rest);

    std::string s = c.text;
    std::string r = "garbage";
    SplitStrByLen(s, r, c.n);
    EXPECT_EQ(s, c.head);
    EXPECT_EQ(r, c.rest);
}

// Returns 1 when something remains after the head and 0 when the head took everything; n of zero
// or below gives an empty head. A double-byte pair counts as one character, so "a" plus one pair
// is a head of 2.
INSTANTIATE_TEST_SUITE_P(
    Table, ByLenTest,
    ::testing::Values(ByLenCase{"abcdef", 2, "ab", "cdef", 1},
                      ByLenCase{"abc", 3, "abc", "", 0},  // exactly n characters
                      ByLenCase{"ab", 5, "ab", "", 0}, ByLenCase{"abc", 0, "", "abc", 1},
                      ByLenCase{"abc", -1, "", "abc", 1},
                      // two double-byte characters then ASCII: pairs count as one
                      ByLenCase{"\xD6\xD0\xCE\xC4xy", 2, "\xD6\xD0\xCE\xC4", "xy", 1},
                      ByLenCase{"a\xD6\xD0"
                                "b",
                                2, "a\xD6\xD0", "b", 1}));

TEST(Split, ToVecStringForm)
{
    struct Case {
        const char* text;
        const char* sep;
        std::vector<std::string> out;
    } cases[] = {
        {"a,,b,", ",", {"a", "", "b"}}, {"a,b", ",", {"a", "b"}},
        {",a", ",", {"", "a"}},         {"", ",", {""}},
        {"abc", "", {"abc"}},           {"ab", "abc", {"ab"}},
        {"a::b::", "::", {"a", "b"}},
    };
    // Each row starts with a stale entry to show the output is cleared. Leading and interior empty
    // pieces are kept but a trailing one is not; an empty separator or one longer than the text
    // gives the whole text, and empty text gives one empty piece.
    for (const Case& c : cases) {
        std::vector<std::string> out{"stale"};
        SplitStrToVec(c.text, c.sep, out);
        EXPECT_EQ(out, c.out) << c.text << " / " << c.sep;
    }
}

TEST(Split, ToVecCharFormKeepsNonEmptyPieces)
{
    char text[] = "a,,b,";
    // This form skips empty pieces and stores pointers into text itself, so the buffer must
    // outlive the vector; the initial null entry shows out is cleared.
    std::vector<char*> out{nullptr};
    SplitStrToVec(text, ",", out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_STREQ(out[0], "a");
    EXPECT_STREQ(out[1], "b");
    EXPECT_EQ(out[0], text);

    char multi[] = "x<>y<><>z";
    SplitStrToVec(multi, "<>", out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_STREQ(out[2], "z");

    char keep[] = "abc";
    // An empty separator yields no pieces and leaves the text unchanged.
    SplitStrToVec(keep, "", out);
    EXPECT_TRUE(out.empty());
    EXPECT_STREQ(keep, "abc");
}

TEST(Split, StrToStrArrayStopsAtMax)
{
    char text[] = "a,b,,c,d";
    char* out[3] = {nullptr, nullptr, nullptr};
    // Any distinctive non-null pointer serves as the guard; the third slot must keep it because
    // max is 2.
    char* guard = reinterpret_cast<char*>(&text);  // the slot after max must stay untouched
    out[2] = guard;
    int count = -1;
    // Empty pieces are skipped and splitting stops once max pointers are stored; the count comes
    // back through the last argument.
    str_to_str_array(text, ",", out, 2, &count);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(out[0], "a");
    EXPECT_STREQ(out[1], "b");
    EXPECT_EQ(out[2], guard);

    char text2[] = "a,b";
    // An empty separator or a max of 0 gives a count of 0; the last call still finds two pieces in
    // text2.
    str_to_str_array(text2, "", out, 3, &count);
    EXPECT_EQ(count, 0);
    str_to_str_array(text2, ",", out, 0, &count);
    EXPECT_EQ(count, 0);
    str_to_str_array(text2, ",", out, 3, &count);
    EXPECT_EQ(count, 2);
}

// ---------------------------------------------------------------- counting

TEST(Strings, WordCountUsesLeadByteStepping)
{
    struct Case {
        std::string text;
        int count;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xD6\xD0\xCE\xC4", 2},
        {"a\xD6\xD0"
         "b",
         3},
        {"ab\xD6", 3},  // a lone lead byte at the end counts once, no read past the end
    };
    // The std::string form returns int and the char* form unsigned, hence the cast; a lead byte
    // counts its pair as one character.
    for (const Case& c : cases) {
        EXPECT_EQ(WordCount(c.text), c.count) << c.text;
        EXPECT_EQ(WordCount(c.text.c_str()), static_cast<unsigned>(c.count)) << c.text;
    }
    // Null counts as zero characters.
    EXPECT_EQ(WordCount(static_cast<const char*>(nullptr)), 0u);
}

// ---------------------------------------------------- numbers, bytes, text

TEST(Conversions, NumbersToText)
{
    // IntToStr handles the sign and the largest 32-bit int; CharToHexStr prints the byte as
    // unsigned, upper case, always two digits.
    EXPECT_EQ(IntToStr(-123), "-123");
    EXPECT_EQ(IntToStr(2147483647), "2147483647");
    EXPECT_EQ(CharToHexStr(static_cast<char>(0xE9)), "E9");
    EXPECT_EQ(CharToHexStr('\n'), "0A");

    struct Case {
        const char* in;
        const char* toHex;
        const char* toDec;
    } cases[] = {
        {"255", "ff", "597"},  // "255" read as hex is 0x255 = 597
        {"-1", "ffffffff", "-1"},
        {"99999999999", "7fffffff", "2147483647"},  // clamped, no overflow
        {"abc", "0", "2748"},
        {"", "0", "0"},
    };
    for (const Case& c : cases) {
        char out[16];
        // The 'Z' fill makes a missing terminator fail the string check; the input is a writable
        // copy.
        std::memset(out, 'Z', sizeof out);
        std::vector<char> in(c.in, c.in + std::strlen(c.in) + 1);
        // AIntToHex reads decimal text and writes lower-case hex, with -1 as the 32-bit pattern
        // ffffffff; HexToAInt reads the same text as hex and writes decimal, so "abc" is
        // 10*256+11*16+12 = 2748. Out-of-range input clamps to 2147483647.
        AIntToHex(out, in.data());
        EXPECT_STREQ(out, c.toHex) << c.in;
        HexToAInt(out, in.data());
        EXPECT_STREQ(out, c.toDec) << c.in;
    }
}

TEST(Conversions, GetStartAndBase)
{
    struct Case {
        const char* text;
        std::size_t skipped;
        int base;
    } cases[] = {{" \t0x1F", 2, 16}, {"-0X10", 0, 16}, {"  12", 2, 10}, {"+0", 0, 10}, {"", 0, 10}};
    for (const Case& c : cases) {
        std::vector<char> buf(c.text, c.text + std::strlen(c.text) + 1);
        int base = -1;
        // Only leading blanks are skipped: the returned pointer still sits at any sign or 0x
        // prefix, as "-0X10" shows. base is 16 for a 0x or 0X prefix, even after a sign, and 10
        // otherwise, including for empty text.
        EXPECT_EQ(GetStartAndBase(buf.data(), base), buf.data() + c.skipped) << c.text;
        EXPECT_EQ(base, c.base) << c.text;
    }
}

TEST(Conversions, BytesToHex)
{
    const unsigned char data[] = {0x01, 0xAB, 0x00, 0xFF};
    char out[32];
    // Upper-case digits, two per byte; the return is the count of characters written.
    EXPECT_EQ(BytesToHexStr(out, data, 4), 8);
    EXPECT_STREQ(out, "01AB00FF");
    // The separator goes between bytes only, so 2 bytes give 5 characters; with 0 bytes this form
    // writes nothing, while the plain form writes an empty string.
    EXPECT_EQ(BytesToHexStrEx(out, data, 2, ':'), 5);
    EXPECT_STREQ(out, "01:AB");
    std::strcpy(out, "keep");
    EXPECT_EQ(BytesToHexStrEx(out, data, 0, ':'), 0);
    EXPECT_STREQ(out, "keep");
    EXPECT_EQ(BytesToHexStr(out, data, 0), 0);
    EXPECT_STREQ(out, "");
}

TEST(Conversions, BytesToBin)
{
    char out[64];
    ByteToBinStr(out, 0xA5, true);
    // With true a space splits the two nibbles; for several bytes every group of four bits is
    // separated.
    EXPECT_STREQ(out, "1010 0101");
    ByteToBinStr(out, 0xA5, false);
    EXPECT_STREQ(out, "10100101");

    const unsigned char data[] = {0xA5, 0x0F};
    BytesToBinStr(out, data, 2, false);
    EXPECT_STREQ(out, "1010010100001111");
    BytesToBinStr(out, data, 2, true);
    EXPECT_STREQ(out, "1010 0101 0000 1111");
    std::strcpy(out, "keep");
    BytesToBinStr(out, data, 0, true);
    EXPECT_STREQ(out, "keep");
}

TEST(Conversions, HexToBytes)
{
    unsigned char out[16];
    std::memset(out, 0xEE, sizeof out);
    // A third argument of 0 converts the whole string; digits are case-insensitive, and bytes past
    // the converted ones keep their 0xEE fill.
    EXPECT_EQ(HexStrToBytes(out, "01abFF", 0), 3);
    EXPECT_EQ(out[0], 0x01);
    EXPECT_EQ(out[1], 0xAB);
    EXPECT_EQ(out[2], 0xFF);
    EXPECT_EQ(out[3], 0xEE);

    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(HexStrToBytes(out, "123", 0), 1) << "an odd last digit is ignored";
    EXPECT_EQ(out[1], 0xEE);
    // A non-zero third argument limits how many hex digits are read, so 2 digits of "1234" give
    // one byte.
    EXPECT_EQ(HexStrToBytes(out, "1234", 2), 1);
    EXPECT_EQ(HexStrToBytes(out, "12", 10), 1) << "never reads past the terminator";

    std::memset(out, 0xEE, sizeof out);
    // The Ex form skips blanks, '-' and ':' between pairs.
    EXPECT_EQ(HexStrToBytesEx(out, " 01-ab:Cd"), 3);
    EXPECT_EQ(out[0], 0x01);
    EXPECT_EQ(out[1], 0xAB);
    EXPECT_EQ(out[2], 0xCD);
    EXPECT_EQ(HexStrToBytesEx(out, "12 3x45"), 1) << "a broken pair ends the conversion";
    EXPECT_EQ(HexStrToBytesEx(out, "1"), 0);
}

// ----------------------------------------------------- web and SQL texts

TEST(WebText, UrlEncodeDecode)
{
    // Only letters and digits pass unchanged; a space becomes '+', and every other byte, including
    // "-_.~" and an embedded zero byte, becomes '%' plus two upper-case hex digits.
    EXPECT_EQ(URLEncode("a b&c"), "a+b%26c");
    EXPECT_EQ(URLEncode("Az09-_.~"), "Az09%2D%5F%2E%7E");
    EXPECT_EQ(URLEncode(std::string("\xE9\x00", 2)), "%E9%00");

    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"a+b%26c", "a b&c"},   {"a%00b", "a"},
        {"%e9%E9", "\xE9\xE9"}, {"100%", "100%"},  // lone "%" at the end stays
        {"10%4", "10%4"},                          // "%" and one character at the end stay
        {"%zz1", "%zz1"},                          // non-hex digits: the "%" stays literal
        {"%%41", "%A"},
    };
    // Decoding accepts either case, ends the text at %00, and keeps any '%' that lacks two hex
    // digits after it; in "%%41" the first '%' stays and %41 gives 'A'.
    for (const Case& c : cases)
        EXPECT_EQ(URLDecode(c.in), c.out) << c.in;

    std::string all;
    // Bytes 1 to 255 round-trip; zero is left out because decoding stops at %00.
    for (int i = 1; i < 256; ++i)
        all += static_cast<char>(i);
    EXPECT_EQ(URLDecode(URLEncode(all)), all);
}

TEST(WebText, HtmlAndXmlEscapingOrder)
{
    struct Case {
        std::string (*fn)(const std::string&);
        const char* in;
        const char* out;
    } cases[] = {
        {StrToHtmlFormat, "a<b", "a&lt;b"},
        {StrToHtmlFormat, "a & b\n\"x\" 'y'>",
         "a&nbsp;&amp;&nbsp;b<br>&quot;x&quot;&nbsp;&apos;y&apos;&gt;"},
        {StrToHtmlFormat, "&lt;", "&amp;lt;"},
        {HtmlFormatToStr, "&amp;lt;", "&lt;"},
        {HtmlFormatToStr, "a&nbsp;b<br>&#34;&#39;&#x22;&#x27;&quot;&apos;&gt;&lt;",
         "a b\n\"'\"'\"'><"},
        {StrToXmlFormat, "a <b> & \"c\" 'd'\n", "a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos;\n"},
        {XmlFormatToStr, "&amp;gt; &nbsp; <br> &gt;", "&gt; &nbsp; <br> >"},
    };
    // StrToHtmlFormat escapes '&' first and HtmlFormatToStr undoes "&amp;" last, so "&lt;"
    // survives as text rather than turning into "<". The HTML forms also map spaces to &nbsp; and
    // newlines to <br> and decode numeric quote codes; the XML forms do neither.
    for (const Case& c : cases)
        EXPECT_EQ(c.fn(c.in), c.out) << c.in;

    const std::string text = "if (a < b && c > d) say \"it's\"\n";
    // Both pairs must restore a text holding every escaped character.
    EXPECT_EQ(HtmlFormatToStr(StrToHtmlFormat(text)), text);
    EXPECT_EQ(XmlFormatToStr(StrToXmlFormat(text)), text);
}

TEST(WebText, QuotedSql)
{
    // Single quotes are doubled and the text is wrapped in quotes; with true an empty text becomes
    // one quoted space, while "''" quotes the same as without the flag.
    EXPECT_EQ(GetQuotedStrForSQL("O'Brien", false), "'O''Brien'");
    EXPECT_EQ(GetQuotedStrForSQL("''", true), "''''''");
    EXPECT_EQ(GetQuotedStrForSQL("", false), "''");
    EXPECT_EQ(GetQuotedStrForSQL("", true), "' '");
}

// ------------------------------------------------ random text and UUIDs

TEST(Random, KindsDrawFromTheirSets)
{
    // kind selects the character set; 0 and the unknown 99 both fall back to the 94 printable
    // characters from '!' to '~'.
    struct Case {
        int kind;
        const char* pattern;
        std::size_t distinct;  // size of the set
    } cases[] = {{1, "[0-9]+", 10},    {2, "[A-Z]+", 26},       {3, "[a-z]+", 26},
                 {4, "[A-Za-z]+", 52}, {5, "[0-9A-Za-z]+", 62}, {0, "[!-~]+", 94},
                 {99, "[!-~]+", 94}};
    for (const Case& c : cases) {
        char buf[4001];
        // The 'Q' fill makes a missing terminator show up as a wrong length.
        std::memset(buf, 'Q', sizeof buf);
        GetRandStr(buf, 4000, c.kind);
        ASSERT_EQ(std::strlen(buf), 4000u) << "kind " << c.kind;
        EXPECT_TRUE(std::regex_match(buf, std::regex(c.pattern))) << "kind " << c.kind;
        // 4000 draws from at most 94 values reach every value.
        EXPECT_EQ(std::set<char>(buf, buf + 4000).size(), c.distinct) << "kind " << c.kind;
    }
}

TEST(Random, LengthsAndSuccessiveCalls)
{
    char buf[16];
    std::memset(buf, 'Q', sizeof buf);
    // Returns its buffer; buf[9] lies one past the terminator at index 8.
    EXPECT_EQ(GetRandStr(buf, 8, 1), buf);
    EXPECT_EQ(std::strlen(buf), 8u);
    EXPECT_TRUE(std::regex_match(buf, std::regex("[0-9]{8}")));
    EXPECT_EQ(buf[9], 'Q') << "writes len characters and the terminator only";

    // A zero or negative length writes just the terminator.
    GetRandStr(buf, 0, 5);
    EXPECT_STREQ(buf, "");
    GetRandStr(buf, -3, 5);
    EXPECT_STREQ(buf, "");

    // Two calls in the same second must not repeat the same text.
    char a[33];
    char b[33];
    GetRandStr(a, 32, 5);
    GetRandStr(b, 32, 5);
    EXPECT_STRNE(a, b);
}

TEST(Random, UuidIsVersion4)
{
    // Lower-case hex; the third group starts with 4 and the fourth with 8, 9, a or b, the version
    // 4 layout.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        // "stale" shows GetUUID replaces the string; all 100 values must differ.
        std::string uuid = "stale";
        GetUUID(uuid);
        ASSERT_EQ(uuid.size(), 36u);
        EXPECT_TRUE(std::regex_match(uuid, form)) << uuid;
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 100u);
}

// ---------------------------------------------------------- application path

TEST(AppPath, IsTheFolderOfThisExecutable)
{
    char path[4096];
    // The expected value is the directory of /proc/self/exe, without a trailing slash.
    ASSERT_TRUE(GetAppPath(path, sizeof path));
    char self[4096];
    // readlink adds no terminator, so one byte is kept free and set after the call.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    const std::string exe = self;
    EXPECT_EQ(std::string(path), exe.substr(0, exe.rfind('/')));
    // The test binary is expected to run from a path containing "tests".
    EXPECT_NE(std::string(path).find("tests"), std::string::npos);

    // A buffer too small is refused and left untouched.
    const std::size_t len = std::strlen(path);
    std::vector<char> small(len, 'Q');
    // A buffer of exactly len bytes leaves no room for the terminator; len + 1 is the smallest
    // size accepted, and a size of 0 is refused.
    EXPECT_FALSE(GetAppPath(small.data(), static_cast<int>(len)));
    EXPECT_EQ(small[0], 'Q');
    std::vector<char> exact(len + 1, 'Q');
    EXPECT_TRUE(GetAppPath(exact.data(), static_cast<int>(len + 1)));
    EXPECT_FALSE(GetAppPath(path, 0));
}
