// User accounts: file names, password lines of every form, listing, login and saving.
#include "engine/AccountNames.h"
#include "engine/Accounts.h"
#include "engine/PasswordHash.h"
#include "engine/TextLines.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>

namespace {

// Fixtures made once with libsodium (crypto_pwhash_str) for the password "secret".
const QString kArgon2idSecret =
    QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$3a3fChF4Femtt/"
                   "yd1D92iQ$bkEttRBLyOLnIfVEyQsuh9BnKMFap/KGha91mibyRHs");
// The same password hashed with two passes. Under MinimumPasswordCost (one pass) this line is
// refused as Wrong; under {2, 8192} it is Right.
const QString kArgon2idSecretTwoPasses =
    QStringLiteral("$argon2id$v=19$m=8,t=2,p=1$NxXzEShWh5o0z3RNsbFBbA$rxBvywfbuWro3d/"
                   "zZ5FW1THho0wSwLszru+E1HwdDxA");
// Memory parameter m=16, that is 16384 bytes, so this line is Right only with a cost of {1, 16384}
// and refused under the minimum cost.
const QString kArgon2idSecret16KiB =
    QStringLiteral("$argon2id$v=19$m=16,t=1,p=1$Hw/"
                   "n1OieLsD3FFEKSrT9wA$B4AReV7+h1eW3DtD13qKhFWK6yUXirXtBjgzgr7M6NM");
// An Argon2i line rather than Argon2id. It is matched as Wrong even with the cost that produced
// it, {3, 8192}, so only the id variant is accepted.
const QString kArgon2iSecret = QStringLiteral(
    "$argon2i$v=19$m=8,t=3,p=1$NYKfWP5iwGBL0uD9HAnhUg$Yhtn39YnZsOztoMthPtZTr4OyyKo2M7QpMmRnXPlVzg");
// Lines the previous version wrote (120 000 iterations) for "secret" and for "café €".
const QString kPbkdf2Secret = QStringLiteral("$pbkdf2-sha256$120000$cgVC4cj1tvTd3w02VjvcUA==$"
                                             "grS71vJDvAY+lTpZmfYxh5KWsbivoL/5nSp4rqhWfXA=");
// A non-ASCII password in the PBKDF2 form. It must match as RightOutdated when typed as "café €".
const QString kPbkdf2CafeEuro = QStringLiteral("$pbkdf2-sha256$120000$RODaqOghpJaHT9cNRoLbKw==$"
                                               "tZquuRbGpkEe/LoiPsuzGTlmxkA89EFg9c5CXmKgXW4=");
// The reversed Base64 form of earlier versions.
const QString kReversedSecret = QStringLiteral("0VmcjV2c");          // "secret"
// The same word in two byte forms, because matching of the reversed form tries both the UTF-8 and
// the Windows-1252 bytes of the typed password: both rows expect RightOutdated.
const QString kReversedCafeUtf8 = QStringLiteral("=k6wmF2Y");        // "café", UTF-8
const QString kReversedCafeWindows1252 = QStringLiteral("==Q6mF2Y"); // "café", Windows-1252
const QString kReversedEuroWindows1252 = QStringLiteral("==wbyVHg"); // "€uro", Windows-1252
// The é is written as an escape, so the test does not depend on the encoding of the source file.
const QString kCafe = QStringLiteral("caf\u00e9");

// A PBKDF2 line from a published PBKDF2-HMAC-SHA256 vector (RFC 7914, section 11).
QString Pbkdf2Line(int AIterations, const QByteArray& ASalt, const QByteArray& AKeyHex) {
    // Builds "$pbkdf2-sha256$<iterations>$<salt>$<key>". The salt is Base64 of the given bytes;
    // the key arrives as hex and is converted to bytes, then Base64, so key lengths can be read
    // off the hex.
    return QStringLiteral("$pbkdf2-sha256$") + QString::number(AIterations) + QLatin1Char('$') +
           QString::fromLatin1(ASalt.toBase64()) + QLatin1Char('$') +
           QString::fromLatin1(QByteArray::fromHex(AKeyHex).toBase64());
}
// 128 hex digits make a 64-byte key, the largest key length accepted: the malformed-line test
// refuses the same line with a 65-byte key.
const QString kRfcVector1 =
    Pbkdf2Line(1, "salt",
               "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
               "49cd97936af7ea2b4ee1ec2678d733b1642a3196d83316cbc6d740511fe13caf"); // "passwd"
// 80000 iterations is accepted as RightOutdated, while 999999999 in the malformed-line test is
// refused. So the iteration ceiling lies between the two.
const QString kRfcVector80000 =
    Pbkdf2Line(80000, "NaCl",
               "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
               "a1d07ce61278a3992079e02179c2e3c19b647918fa22f64c44d0349acb68e4bf"); // "Password"
// A key of two blocks, the second cut short, and a password longer than a SHA-256 block (the
// HMAC key is hashed first); both as OpenSSL's PBKDF2 derives them.
const QString kTwoBlockVector =
    Pbkdf2Line(4096, "saltSALTsaltSALTsaltSALTsaltSALTsalt",
               "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
// 64 hex digits make a 32-byte key for a password of 100 'a' characters; the row with 99 'a'
// characters must be Wrong.
const QString kLongPasswordVector =
    Pbkdf2Line(2, "salt", "00e7d9ddc91232d3e4b69a26ae61fb5a1026faf02264f32f2dab0d64f1ceeb64");

// The line ALine with its parameter part ("m=8,t=1,p=1") replaced by AParameters.
QString WithParameters(const QString& ALine, const QString& AParameters) {
    // A line begins with '$', so part 0 is empty, part 1 is the scheme, part 2 is "v=19" and part
    // 3 is the parameter list.
    QStringList parts = ALine.split(QLatin1Char('$'));
    parts[3] = AParameters;
    // Only the parameters change; the salt and key stay those of "secret". This way each Wrong
    // below comes from the parameter checks alone.
    return parts.join(QLatin1Char('$'));
}

// Hashing the same password twice yields different lines that both verify. The prefix pins the
// scheme and version to the cost given.
TEST(PasswordLine, HashIsArgon2idSaltedAndVerifies) {
    // MinimumPasswordCost produces the "m=8,t=1,p=1" prefix checked below.
    const QString first = HashPassword(QStringLiteral("secret"), MinimumPasswordCost);
    const QString second = HashPassword(QStringLiteral("secret"), MinimumPasswordCost);
    EXPECT_TRUE(first.startsWith(QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$")))
        << first.toStdString();
    // The line must not carry the password in clear text.
    EXPECT_FALSE(first.contains(QStringLiteral("secret")));
    EXPECT_NE(first, second); // a salt of its own each time
    // A trailing blank or a changed case is Wrong for both lines, so neither trimming nor case
    // folding applies to the typed password.
    for (const QString& line : {first, second}) {
        EXPECT_EQ(MatchPassword(line, QStringLiteral("secret"), MinimumPasswordCost),
                  TPasswordMatch::Right);
        EXPECT_EQ(MatchPassword(line, QStringLiteral("secret "), MinimumPasswordCost),
                  TPasswordMatch::Wrong);
        EXPECT_EQ(MatchPassword(line, QStringLiteral("Secret"), MinimumPasswordCost),
                  TPasswordMatch::Wrong);
    }
    // Other limits than asked for are written as given.
    EXPECT_TRUE(HashPassword(QStringLiteral("secret"), {2, 16384})
                    .startsWith(QStringLiteral("$argon2id$v=19$m=16,t=2,p=1$")));
    // Non-ASCII passwords are hashed from their UTF-8 bytes.
    EXPECT_EQ(MatchPassword(HashPassword(kCafe, MinimumPasswordCost), kCafe, MinimumPasswordCost),
              TPasswordMatch::Right);
}

// Costs for which the hash cannot be computed throw TPasswordHashError instead of returning a
// line: here a memory size of the largest size_t, and zero passes.
TEST(PasswordLine, HashThatCannotBeComputedThrows) {
    EXPECT_THROW(HashPassword(QStringLiteral("pw"), {1, static_cast<std::size_t>(-1)}),
                 TPasswordHashError);
    EXPECT_THROW(HashPassword(QStringLiteral("pw"), {0, MinimumPasswordCost.MemoryBytes}),
                 TPasswordHashError);
}

// One parametrised match row. Cost defaults to MinimumPasswordCost, so most rows give only the
// stored line, the typed password and the expected result.
struct TMatchCase {
    const char* Name;
    QString Stored;
    QString Typed;
    TPasswordMatch Expected;
    // The limits in use while matching. A right password on a line weaker than these is
    // RightOutdated; a line asking more than these is refused as Wrong.
    TPasswordCost Cost = MinimumPasswordCost;
};

// Lets googletest print a row by its Name instead of dumping the structure's bytes.
void PrintTo(const TMatchCase& ACase, std::ostream* AOut) {
    *AOut << ACase.Name;
}

class PasswordMatches : public testing::TestWithParam<TMatchCase> {};

// Runs one row through MatchPassword and streams the stored line on failure.
TEST_P(PasswordMatches, TellRightOutdatedAndWrongApart) {
    const TMatchCase& c = GetParam();
    EXPECT_EQ(MatchPassword(c.Stored, c.Typed, c.Cost), c.Expected) << c.Stored.toStdString();
}

using enum TPasswordMatch;
// Each row's Name becomes the test name, so every Name must be unique and a valid identifier. The
// Argon2id rows trace the cost rule: kArgon2idSecret (t=1, m=8) is Right under the minimum cost,
// RightOutdated under {2, 8192} or {1, 16384}, and its two-pass twin is Wrong under the minimum
// cost. PBKDF2 and reversed lines are never better than RightOutdated.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordMatches,
    testing::Values(
        // Argon2id: right with the limits in use, outdated with others, refused above them.
        TMatchCase{"Argon2id", kArgon2idSecret, QStringLiteral("secret"), Right},
        TMatchCase{"Argon2idWrong", kArgon2idSecret, QStringLiteral("Secret"), Wrong},
        TMatchCase{"Argon2idEmptyPassword", kArgon2idSecret, QString(), Wrong},
        TMatchCase{"Argon2idFewerPasses",
                   kArgon2idSecret,
                   QStringLiteral("secret"),
                   RightOutdated,
                   {2, 8192}},
        TMatchCase{"Argon2idLessMemory",
                   kArgon2idSecret,
                   QStringLiteral("secret"),
                   RightOutdated,
                   {1, 16384}},
        TMatchCase{"Argon2idTwoPassesInUse",
                   kArgon2idSecretTwoPasses,
                   QStringLiteral("secret"),
                   Right,
                   {2, 8192}},
        TMatchCase{"Argon2idMorePassesThanInUse", kArgon2idSecretTwoPasses,
                   QStringLiteral("secret"), Wrong},
        TMatchCase{"Argon2idMoreMemoryThanInUse", kArgon2idSecret16KiB, QStringLiteral("secret"),
                   Wrong},
        TMatchCase{"Argon2id16KiBInUse",
                   kArgon2idSecret16KiB,
                   QStringLiteral("secret"),
                   Right,
                   {1, 16384}},
        // Absurd limits are refused before hashing: hashed, these would run for hours or ask for
        // terabytes. The program's own limits do not let them through either.
        TMatchCase{"AbsurdPasses",
                   WithParameters(kArgon2idSecret, QStringLiteral("m=8,t=4294967295,p=1")),
                   QStringLiteral("secret"), Wrong, ProgramPasswordCost},
        TMatchCase{"AbsurdMemory",
                   WithParameters(kArgon2idSecret, QStringLiteral("m=4294967295,t=1,p=1")),
                   QStringLiteral("secret"), Wrong, ProgramPasswordCost},
        TMatchCase{"MemoryBeyondTenDigits",
                   WithParameters(kArgon2idSecret, QStringLiteral("m=99999999999,t=1,p=1")),
                   QStringLiteral("secret"), Wrong, ProgramPasswordCost},
        // Malformed or foreign Argon2 lines.
        TMatchCase{"TwoLanes", WithParameters(kArgon2idSecret, QStringLiteral("m=8,t=1,p=2")),
                   QStringLiteral("secret"), Wrong},
        TMatchCase{"LeadingZero", WithParameters(kArgon2idSecret, QStringLiteral("m=08,t=1,p=1")),
                   QStringLiteral("secret"), Wrong},
        TMatchCase{"OlderVersion",
                   QString(kArgon2idSecret).replace(QStringLiteral("v=19"), QStringLiteral("v=16")),
                   QStringLiteral("secret"), Wrong},
        TMatchCase{"TamperedKey", kArgon2idSecret.chopped(1) + QLatin1Char('t'),
                   QStringLiteral("secret"), Wrong},
        TMatchCase{"MissingKey",
                   kArgon2idSecret.left(kArgon2idSecret.lastIndexOf(QLatin1Char('$'))),
                   QStringLiteral("secret"), Wrong},
        TMatchCase{"Argon2i", kArgon2iSecret, QStringLiteral("secret"), Wrong, {3, 8192}},
        TMatchCase{"UnknownScheme", QStringLiteral("$scrypt$ln=1$abc$def"),
                   QStringLiteral("secret"), Wrong},
        // PBKDF2 lines: the published vectors and lines the previous version wrote.
        TMatchCase{"Pbkdf2Vector1", kRfcVector1, QStringLiteral("passwd"), RightOutdated},
        TMatchCase{"Pbkdf2Vector1Wrong", kRfcVector1, QStringLiteral("Passwd"), Wrong},
        TMatchCase{"Pbkdf2Vector80000", kRfcVector80000, QStringLiteral("Password"), RightOutdated},
        TMatchCase{"Pbkdf2TwoBlocks", kTwoBlockVector, QStringLiteral("passwordPASSWORDpassword"),
                   RightOutdated},
        TMatchCase{"Pbkdf2LongPassword", kLongPasswordVector, QString(100, QLatin1Char('a')),
                   RightOutdated},
        TMatchCase{"Pbkdf2LongPasswordWrong", kLongPasswordVector, QString(99, QLatin1Char('a')),
                   Wrong},
        TMatchCase{"Pbkdf2Previous", kPbkdf2Secret, QStringLiteral("secret"), RightOutdated},
        TMatchCase{"Pbkdf2PreviousWrong", kPbkdf2Secret, QStringLiteral("secret "), Wrong},
        TMatchCase{"Pbkdf2PreviousNonAscii", kPbkdf2CafeEuro, QStringLiteral("caf\u00e9 \u20ac"),
                   RightOutdated},
        // Reversed Base64: UTF-8 and Windows-1252 bytes of the typed password.
        TMatchCase{"ReversedAscii", kReversedSecret, QStringLiteral("secret"), RightOutdated},
        TMatchCase{"ReversedAsciiWrong", kReversedSecret, QStringLiteral(" secret"), Wrong},
        TMatchCase{"ReversedUtf8", kReversedCafeUtf8, kCafe, RightOutdated},
        TMatchCase{"ReversedWindows1252", kReversedCafeWindows1252, kCafe, RightOutdated},
        TMatchCase{"ReversedWindows1252Wrong", kReversedCafeWindows1252, QStringLiteral("cafe"),
                   Wrong},
        TMatchCase{"ReversedWindows1252Euro", kReversedEuroWindows1252, QStringLiteral("\u20acuro"),
                   RightOutdated},
        // U+0080 is byte 0x80 in Latin-1 but has no place in Windows-1252.
        TMatchCase{"ReversedLatin1IsNotWindows1252", kReversedEuroWindows1252,
                   QStringLiteral("\u0080uro"), Wrong},
        TMatchCase{"EmptyLineEmptyPassword", QString(), QString(), Wrong},
        TMatchCase{"EmptyLine", QString(), QStringLiteral("secret"), Wrong}),
    [](const testing::TestParamInfo<TMatchCase>& AInfo) { return std::string(AInfo.param.Name); });

// Malformed lines are built from the pieces of kRfcVector1. They cover missing fields, a
// non-numeric, zero or excessive iteration count, an undecodable salt, an empty key, a sixth field
// and a 65-byte key; each must be Wrong for the right password.
TEST(PasswordLine, MalformedPbkdf2LinesNeverMatch) {
    const QStringList parts =
        kRfcVector1.split(QLatin1Char('$')); // "", "pbkdf2-sha256", n, salt, key
    // Five parts, because the leading '$' yields an empty first part.
    ASSERT_EQ(parts.size(), 5);
    const QString bad[] = {
        QStringLiteral("$pbkdf2-sha256$"), QStringLiteral("$pbkdf2-sha256$1$") + parts[3],
        QStringLiteral("$pbkdf2-sha256$abc$") + parts[3] + QLatin1Char('$') + parts[4],
        QStringLiteral("$pbkdf2-sha256$0$") + parts[3] + QLatin1Char('$') + parts[4],
        // Refused before hashing: hashed, it would run for many minutes.
        QStringLiteral("$pbkdf2-sha256$999999999$") + parts[3] + QLatin1Char('$') + parts[4],
        QStringLiteral("$pbkdf2-sha256$1$!!$") + parts[4],
        QStringLiteral("$pbkdf2-sha256$1$") + parts[3] + QStringLiteral("$"),
        QStringLiteral("$pbkdf2-sha256$1$") + parts[3] + QLatin1Char('$') + parts[4] +
            QStringLiteral("$extra"),
        QStringLiteral("$pbkdf2-sha256$1$") + parts[3] + QLatin1Char('$') +
            QString::fromLatin1(QByteArray(65, 'k').toBase64()), // a key longer than 64 bytes
    };
    // The unaltered line matches first, so every Wrong below comes from the alteration and not
    // from the password.
    ASSERT_EQ(MatchPassword(kRfcVector1, QStringLiteral("passwd")), TPasswordMatch::RightOutdated);
    for (const QString& line : bad)
        EXPECT_EQ(MatchPassword(line, QStringLiteral("passwd")), TPasswordMatch::Wrong)
            << line.toStdString();
}

// LegacyEncodePassword takes bytes, encodes them as Base64 and reverses the result. "abc" encodes
// to "YWJj", reversed "jJWY"; "a" gives "YQ==", reversed "==QY", so any padding ends up at the
// front.
TEST(PasswordLine, OlderFormIsReversedBase64) {
    EXPECT_EQ(LegacyEncodePassword("abc"), QStringLiteral("jJWY"));
    EXPECT_EQ(LegacyEncodePassword("a"), QStringLiteral("==QY"));
    // "caf\xe9" is the one-byte form of café, so it must equal the Windows-1252 fixture.
    EXPECT_EQ(LegacyEncodePassword("caf\xe9"), kReversedCafeWindows1252);
    // A reversed line never starts with '$', which keeps it apart from the hashed schemes.
    EXPECT_FALSE(LegacyEncodePassword("abc").startsWith(QLatin1Char('$')));
}

// Windows1252Bytes returns an optional value. An empty string gives an empty byte array that is
// present, and characters from U+00A0 to U+00FF map to the byte of the same value.
TEST(PasswordLine, Windows1252BytesFollowTheCodePage) {
    EXPECT_EQ(Windows1252Bytes(QString()), QByteArray());
    EXPECT_EQ(Windows1252Bytes(QStringLiteral("A~\u00a0\u00e9\u00ff")),
              QByteArray("A~\xa0\xe9\xff"));
    // Every character of the bytes 0x80 to 0x9F that the code page defines.
    const QString high = QStringLiteral(
        "\u20ac\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u017d"
        "\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u017e\u0178");
    // 27 characters go in and 27 bytes come out. Of the 32 bytes 0x80 to 0x9F, the five the code
    // page leaves undefined (81, 8D, 8F, 90, 9D) are absent from the hex.
    EXPECT_EQ(Windows1252Bytes(high)->toHex(),
              QByteArray("8082838485868788898a8b8c8e919293949596979899"
                         "9a9b9c9e9f"));
    // Characters outside the code page: no Windows-1252 form at all.
    for (const QString& text :
         {QStringLiteral("\u0080"), QStringLiteral("\u0081"), QStringLiteral("a\u0100"),
          QStringLiteral("\u5f20"), QStringLiteral("\U0001F600")})
        EXPECT_FALSE(Windows1252Bytes(text)) << text.toStdString();
}

struct TNameCase {
    const char* Name;
    QString UserName;
    QString FileName; // empty: only the round trip and the folder rules are checked
};

class AccountFileNames : public testing::TestWithParam<TNameCase> {};

// Whatever the user name, the file name ends in ".fvxml", holds no '/' or newline and does not
// begin with '.'. Decoding its stem must give back the exact name.
TEST_P(AccountFileNames, StayInTheFolderAndReadBack) {
    const TNameCase& c = GetParam();
    const QString fileName = AccountFileName(c.UserName);
    if (!c.FileName.isEmpty()) {
        EXPECT_EQ(fileName, c.FileName);
    }
    EXPECT_TRUE(fileName.endsWith(QStringLiteral(".fvxml")));
    EXPECT_FALSE(fileName.contains(QLatin1Char('/')));
    EXPECT_FALSE(fileName.contains(QLatin1Char('\n')));
    EXPECT_FALSE(fileName.startsWith(QLatin1Char('.')));
    // chopped(6) removes ".fvxml", which is six characters long.
    EXPECT_EQ(DecodeAccountFileStem(fileName.chopped(6)), c.UserName);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountFileNames,
    testing::Values(
        TNameCase{"Abc", QStringLiteral("abc"), QStringLiteral("YWJj.fvxml")},
        TNameCase{"OneCharacter", QStringLiteral("a"), QStringLiteral("YQ==.fvxml")},
        TNameCase{"PlusKeepsTheOldForm", QStringLiteral(">>>"), QStringLiteral("Pj4+.fvxml")},
        TNameCase{"SlashTakesTheSafeForm", QStringLiteral("???"), QStringLiteral("Pz8_.fvxml")},
        TNameCase{"ParentFolder", QStringLiteral("../x"), QStringLiteral("Li4veA==.fvxml")},
        TNameCase{"Slash", QStringLiteral("/"), QStringLiteral("Lw==.fvxml")},
        TNameCase{"Blanks", QStringLiteral("  "), QStringLiteral("ICA=.fvxml")},
        TNameCase{"HundredCharacters", QString(100, QLatin1Char('n')), QString()},
        TNameCase{"LongerThanOneBase64Line", QString(58, QLatin1Char('?')), QString()},
        TNameCase{"NonAscii", QStringLiteral("J\u00fcrgen \u5f20\u4e09 \U0001F600"), QString()},
        // A name that begins with U+FEFF keeps it (found by fuzzing: the decoder took it for a
        // byte-order mark and listed the account under another name).
        TNameCase{"LeadingByteOrderMark", QStringLiteral("\ufeff\ufeffbob"), QString()},
        TNameCase{"OnlyAByteOrderMark", QStringLiteral("\ufeff"), QStringLiteral("77u_.fvxml")}),
    [](const testing::TestParamInfo<TNameCase>& AInfo) { return std::string(AInfo.param.Name); });

// The decoder skips characters outside its alphabet, here CR LF, and accepts both '/' and '_'. The
// single byte 0xE4 is not valid UTF-8 and comes back as U+00E4.
TEST(AccountFileNames, DecoderSkipsForeignCharacters) {
    EXPECT_EQ(DecodeAccountFileStem(QStringLiteral("YW\r\nJj")), QStringLiteral("abc"));
    EXPECT_EQ(DecodeAccountFileStem(QStringLiteral("Pz8/")), QStringLiteral("???"));
    EXPECT_EQ(DecodeAccountFileStem(QStringLiteral("Pz8_")), QStringLiteral("???"));
    EXPECT_EQ(DecodeAccountFileStem(QStringLiteral("5A==")), QStringLiteral("\u00e4")); // not UTF-8
}

// The limit is on the encoded file name. 186 bytes give 248 Base64 characters plus six for
// ".fvxml", 254 in all; 187 bytes give 252 + 6 = 258. One hundred CJK characters are 300 UTF-8
// bytes, far over the limit.
TEST(AccountFileNames, TooLongNamesAreToldApart) {
    EXPECT_TRUE(AccountFileNameFits(QString(186, QLatin1Char('n'))));
    EXPECT_FALSE(AccountFileNameFits(QString(187, QLatin1Char('n'))));
    EXPECT_FALSE(AccountFileNameFits(QString(100, QChar(0x5f20)))); // 300 bytes of UTF-8
}

// Each test gets an empty temporary folder of its own. FFolder ends in '/' because account paths
// are built by plain concatenation, FFolder + file name.
class AccountFiles : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FFolder = FDir.path() + QLatin1Char('/');
    }
    // Writes bytes unchanged so that tests can plant malformed or older account files.
    void WriteRaw(const QString& AName, const QByteArray& ABytes) {
        QFile file(FFolder + AName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ABytes);
    }
    // Returns an empty array when the file cannot be opened, so a missing file and an empty one
    // compare alike.
    QByteArray ReadRaw(const QString& AName) {
        QFile file(FFolder + AName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The user names decoded from the listed file names, in the list's order.
    QStringList Listed() {
        TAccountList list;
        TFavoriteKW::GetFavoriteList(FFolder, list);
        QStringList names;
        for (const auto& account : list)
            names << account->FUserName;
        return names;
    }
    QTemporaryDir FDir;
    QString FFolder;
};

// Only regular files whose suffix is ".fvxml" in any case and whose stem is not empty are listed.
// Folders and other files are skipped. The order ignores case: "abc" precedes "Ben", although 'B'
// sorts before 'a' by code.
TEST_F(AccountFiles, ListsAccountFilesOnlySortedByName) {
    WriteRaw(QStringLiteral("YWJj.fvxml"), "x\r\n"); // abc
    WriteRaw(QStringLiteral("QmVu.FVXML"), "x\r\n"); // Ben
    WriteRaw(QStringLiteral("Pz8_.fvxml"), "x\r\n"); // ???
    WriteRaw(QStringLiteral("notes.txt"), "x\r\n");
    WriteRaw(QStringLiteral(".fvxml"), "x\r\n");                    // no name at all
    ASSERT_TRUE(QDir(FFolder).mkdir(QStringLiteral("YQ==.fvxml"))); // a folder, not an account
    EXPECT_EQ(Listed(),
              (QStringList{QStringLiteral("???"), QStringLiteral("abc"), QStringLiteral("Ben")}));
    TAccountList list;
    TFavoriteKW::GetFavoriteList(FFolder, list);
    ASSERT_EQ(list.size(), 3u);
    // FFileName is the full path. list[1] is "abc", the second name in sorted order.
    EXPECT_EQ(list[1]->FFileName, FFolder + QStringLiteral("YWJj.fvxml"));
    // Listing reads no contents, so the favourite lines stay empty until a login.
    EXPECT_TRUE(list[1]->FFavoriteCodes.isEmpty()); // not read yet
}

TEST_F(AccountFiles, MissingFolderListsNothing) {
    TAccountList list;
    TFavoriteKW::GetFavoriteList(FFolder + QStringLiteral("missing/"), list);
    EXPECT_TRUE(list.empty());
}

// A new account writes nothing until SaveKWs. The saved file is exactly one CR LF line, the
// Argon2id hash of the minimum cost. The file is unreadable by group and others, and the folder
// ends with only this file, hidden ones included.
TEST_F(AccountFiles, NewAccountHoldsOnlyItsHashedPasswordOwnerOnly) {
    TFavoriteKW account(QStringLiteral("abc"), QStringLiteral("secret"), FFolder,
                        MinimumPasswordCost);
    EXPECT_EQ(account.FFileName, FFolder + QStringLiteral("YWJj.fvxml"));
    EXPECT_FALSE(QFileInfo::exists(account.FFileName)); // nothing written before SaveKWs
    account.SaveKWs();
    const QByteArray bytes = ReadRaw(QStringLiteral("YWJj.fvxml"));
    EXPECT_TRUE(bytes.startsWith("$argon2id$v=19$m=8,t=1,p=1$"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 1);
    // The plain Base64 of the password must not appear anywhere in the file.
    EXPECT_FALSE(bytes.contains(QByteArray("secret").toBase64()));
    const auto permissions = QFileInfo(account.FFileName).permissions();
    EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    EXPECT_EQ(QDir(FFolder).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // After the save, the object holds no clear-text password.
    EXPECT_TRUE(account.FPassword.isEmpty());
}

// A saved account is reopened by path. Every wrong password is refused and leaves no lines held;
// the right one loads the file's single line, the password line.
TEST_F(AccountFiles, LoginChecksTheTypedPasswordExactly) {
    TFavoriteKW(QStringLiteral("abc"), QStringLiteral("secret"), FFolder, MinimumPasswordCost)
        .SaveKWs();
    TFavoriteKW account(QStringLiteral("abc"), FFolder + QStringLiteral("YWJj.fvxml"));
    for (const char* wrong : {"Secret", " secret", "secret ", "secre", ""}) {
        EXPECT_FALSE(account.LoadKWs(QString::fromLatin1(wrong), MinimumPasswordCost)) << wrong;
        EXPECT_TRUE(account.FFavoriteCodes.isEmpty()); // dropped, read again next time
    }
    EXPECT_TRUE(account.LoadKWs(QStringLiteral("secret"), MinimumPasswordCost));
    EXPECT_EQ(account.FFavoriteCodes.size(), 1);
}

// After a successful login, later LoadKWs calls check against the lines held, without the file. A
// wrong password drops those lines, so the next call must read the file again, which is now gone
// and throws TAccountFileError.
TEST_F(AccountFiles, SecondLoginComparesWithTheLinesHeld) {
    WriteRaw(
        QStringLiteral("YWJj.fvxml"),
        (HashPassword(QStringLiteral("pw"), MinimumPasswordCost) + QStringLiteral("\r\nA01.1\r\n"))
            .toUtf8());
    TFavoriteKW account(QStringLiteral("abc"), FFolder + QStringLiteral("YWJj.fvxml"));
    ASSERT_TRUE(account.LoadKWs(QStringLiteral("pw"), MinimumPasswordCost));
    // Index 0 of the held lines is the password line; the first favourite code is at index 1.
    EXPECT_EQ(account.FFavoriteCodes.value(1), QStringLiteral("A01.1"));
    ASSERT_TRUE(QFile::remove(account.FFileName));
    // No read of the vanished file.
    EXPECT_TRUE(account.LoadKWs(QStringLiteral("pw"), MinimumPasswordCost));
    EXPECT_FALSE(account.LoadKWs(QStringLiteral("other"), MinimumPasswordCost));
    // Now it must read.
    EXPECT_THROW(account.LoadKWs(QStringLiteral("pw"), MinimumPasswordCost), TAccountFileError);
}

// An empty file has no password line, so every password is refused, the empty one included.
TEST_F(AccountFiles, EmptyFileRefusesEveryPassword) {
    WriteRaw(QStringLiteral("YWJj.fvxml"), QByteArray());
    TFavoriteKW account(QStringLiteral("abc"), FFolder + QStringLiteral("YWJj.fvxml"));
    EXPECT_FALSE(account.LoadKWs(QStringLiteral("x")));
    EXPECT_FALSE(account.LoadKWs(QString()));
}

// An account file: APasswordLine, then two favourite codes.
QByteArray FileOf(const QString& APasswordLine) {
    // The password line comes first, then the codes S06.0X1A and A01.1, each ended by CR LF and
    // encoded as UTF-8.
    return (APasswordLine + QStringLiteral("\r\nS06.0X1A\r\nA01.1\r\n")).toUtf8();
}

// One login row. Accepted is the expected LoadKWs result; Rewritten tells whether the file's bytes
// must change. Cost is the limits in use, both for a new account and for the login.
struct TLoginCase {
    const char* Name;
    std::optional<QByteArray> File; // as found; nothing: made as a new account for "secret"
    QString Typed;
    bool Accepted;
    bool Rewritten; // the password line replaced, the favourite codes kept
    TPasswordCost Cost = MinimumPasswordCost;
};

void PrintTo(const TLoginCase& ACase, std::ostream* AOut) {
    *AOut << ACase.Name;
}

class AccountLogins : public AccountFiles, public testing::WithParamInterface<TLoginCase> {};

// Compares the file byte for byte before and after the login. An upgraded line may replace only
// the first line; any other outcome leaves the file untouched.
TEST_P(AccountLogins, LeaveACurrentLineOrTheFileAsItWas) {
    const TLoginCase& c = GetParam();
    const QString name = QStringLiteral("YWJj.fvxml");
    // Without a planted file, a fresh account is saved with the row's own cost. Its line is
    // therefore current, and a right login never rewrites it.
    if (c.File)
        WriteRaw(name, *c.File);
    else
        TFavoriteKW(QStringLiteral("abc"), QStringLiteral("secret"), FFolder, c.Cost).SaveKWs();
    const QByteArray before = ReadRaw(name);
    ASSERT_FALSE(before.isEmpty());

    TFavoriteKW account(QStringLiteral("abc"), FFolder + name);
    ASSERT_EQ(account.LoadKWs(c.Typed, c.Cost), c.Accepted);
    const QByteArray after = ReadRaw(name);
    if (c.Rewritten) {
        EXPECT_NE(after, before);
        // mid(1) drops the password line, so everything except the first line must survive the
        // rewrite unchanged.
        EXPECT_EQ(DecodeTextLines(after).mid(1), DecodeTextLines(before).mid(1));
        // The held lines follow the rewritten file, including its new password line.
        EXPECT_EQ(account.FFavoriteCodes, DecodeTextLines(after));
    } else {
        EXPECT_EQ(after, before); // byte for byte
    }
    if (!c.Accepted) {
        EXPECT_TRUE(account.FFavoriteCodes.isEmpty());
        return;
    }
    // An accepted login leaves a current Argon2id line: the earlier form is gone, and the next
    // login goes through the new line without writing again.
    const QString line = DecodeTextLines(after).value(0);
    // The expected prefix takes m from MemoryBytes/1024 and t from Passes: {2, 8192} expects
    // "m=8,t=2,p=1".
    EXPECT_TRUE(line.startsWith(QStringLiteral("$argon2id$v=19$m=%1,t=%2,p=1$")
                                    .arg(c.Cost.MemoryBytes / 1024)
                                    .arg(c.Cost.Passes)))
        << line.toStdString();
    EXPECT_EQ(MatchPassword(line, c.Typed, c.Cost), TPasswordMatch::Right);
    // A fresh object reads the file again. The right password passes, a changed one fails, and the
    // bytes stay as they are, so the upgraded line matches as Right and triggers no further write.
    TFavoriteKW again(QStringLiteral("abc"), FFolder + name);
    EXPECT_TRUE(again.LoadKWs(c.Typed, c.Cost));
    EXPECT_FALSE(again.LoadKWs(c.Typed + QLatin1Char('x'), c.Cost));
    EXPECT_EQ(ReadRaw(name), after);
}

// WeakerArgon2idLine stores t=1 under a cost of {2, 8192} and is upgraded. AboveTheLimitsInUse
// stores t=2 under the minimum cost and is refused as it stands. Blanks and a tab around a
// reversed line are ignored, but a blank before the typed password is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccountLogins,
    testing::Values(
        TLoginCase{"NewAccount", std::nullopt, QStringLiteral("secret"), true, false},
        TLoginCase{"NewAccountWrongPassword", std::nullopt, QStringLiteral("Secret"), false, false},
        TLoginCase{"CurrentLine", FileOf(kArgon2idSecret), QStringLiteral("secret"), true, false},
        TLoginCase{"CurrentLineWrongPassword", FileOf(kArgon2idSecret), QStringLiteral("secret "),
                   false, false},
        TLoginCase{"WeakerArgon2idLine",
                   FileOf(kArgon2idSecret),
                   QStringLiteral("secret"),
                   true,
                   true,
                   {2, 8192}},
        TLoginCase{"WeakerArgon2idLineWrongPassword",
                   FileOf(kArgon2idSecret),
                   QStringLiteral("Secret"),
                   false,
                   false,
                   {2, 8192}},
        TLoginCase{"Pbkdf2Line", FileOf(kPbkdf2Secret), QStringLiteral("secret"), true, true},
        TLoginCase{"Pbkdf2LineWrongPassword", FileOf(kPbkdf2Secret), QStringLiteral("Secret"),
                   false, false},
        // With the blanks and control characters a file may carry around the line.
        TLoginCase{"ReversedBase64Ascii",
                   FileOf(QStringLiteral("  ") + kReversedSecret + QLatin1Char('\t')),
                   QStringLiteral("secret"), true, true},
        TLoginCase{"ReversedBase64AsciiPaddedPassword",
                   FileOf(QStringLiteral("  ") + kReversedSecret + QLatin1Char('\t')),
                   QStringLiteral(" secret"), false, false},
        TLoginCase{"ReversedBase64Windows1252", FileOf(kReversedCafeWindows1252), kCafe, true,
                   true},
        TLoginCase{"ReversedBase64Windows1252WrongPassword", FileOf(kReversedCafeWindows1252),
                   QStringLiteral("cafe"), false, false},
        TLoginCase{"ReversedBase64Utf8", FileOf(kReversedCafeUtf8), kCafe, true, true},
        // Refused before any hashing, with the program's own limits in use.
        TLoginCase{"AbsurdPasses",
                   FileOf(WithParameters(kArgon2idSecret, QStringLiteral("m=8,t=4294967295,p=1"))),
                   QStringLiteral("secret"), false, false, ProgramPasswordCost},
        TLoginCase{"AbsurdMemory",
                   FileOf(WithParameters(kArgon2idSecret, QStringLiteral("m=4294967295,t=1,p=1"))),
                   QStringLiteral("secret"), false, false, ProgramPasswordCost},
        TLoginCase{"AboveTheLimitsInUse", FileOf(kArgon2idSecretTwoPasses),
                   QStringLiteral("secret"), false, false}),
    [](const testing::TestParamInfo<TLoginCase>& AInfo) { return std::string(AInfo.param.Name); });

// When the hash cannot be computed, the constructor throws TAccountFileError and the folder stays
// empty.
TEST_F(AccountFiles, PasswordThatCannotBeHashedMakesNoAccount) {
    EXPECT_THROW(TFavoriteKW(QStringLiteral("abc"), QStringLiteral("pw"), FFolder,
                             {1, static_cast<std::size_t>(-1)}),
                 TAccountFileError);
    EXPECT_TRUE(QDir(FFolder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A reversed line with a right password logs in even though its Argon2id replacement cannot be
// computed. The file stays byte for byte as it was, and the held first line is still the reversed
// one.
TEST_F(AccountFiles, RewriteThatCannotBeHashedKeepsTheLineAndLogsIn) {
    WriteRaw(QStringLiteral("YWJj.fvxml"), FileOf(kReversedSecret));
    TFavoriteKW account(QStringLiteral("abc"), FFolder + QStringLiteral("YWJj.fvxml"));
    EXPECT_TRUE(account.LoadKWs(QStringLiteral("secret"), {1, static_cast<std::size_t>(-1)}));
    EXPECT_EQ(ReadRaw(QStringLiteral("YWJj.fvxml")), FileOf(kReversedSecret));
    EXPECT_EQ(account.FFavoriteCodes.value(0), kReversedSecret); // the held lines match the file
}

// SaveKWs creates every missing folder of the path, several levels deep and including one whose
// name starts with '.'. The saved file then logs in from a fresh object.
TEST_F(AccountFiles, SaveMakesAMissingFolderPath) {
    TFavoriteKW account(QStringLiteral("abc"), QStringLiteral("pw"),
                        FFolder + QStringLiteral("fresh/.local/share/Orvella Tabulon/"),
                        MinimumPasswordCost);
    account.SaveKWs();
    TFavoriteKW again(QStringLiteral("abc"), account.FFileName);
    EXPECT_TRUE(again.LoadKWs(QStringLiteral("pw"), MinimumPasswordCost));
}

// A plain file named "gone" occupies the folder's path, so the folder cannot be created. The save
// must throw an error naming that folder and leave the other account file alone.
TEST_F(AccountFiles, SaveWhereNoFolderCanBeMadeThrowsNamingItAndTouchesNothing) {
    WriteRaw(QStringLiteral("YWJj.fvxml"), "keep\r\n");
    WriteRaw(QStringLiteral("gone"), "a file where the folder should be");
    TFavoriteKW account(QStringLiteral("abc"), QStringLiteral("pw"),
                        FFolder + QStringLiteral("gone/"), MinimumPasswordCost);
    // A try block rather than EXPECT_THROW, so that the error text can be inspected.
    try {
        account.SaveKWs();
        ADD_FAILURE() << "saved";
    } catch (const TAccountFileError& error) {
        EXPECT_NE(std::string(error.what()).find((FFolder + QStringLiteral("gone/")).toStdString()),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(ReadRaw(QStringLiteral("YWJj.fvxml")), QByteArray("keep\r\n"));
}

// A full disk: a new account leaves no file behind; the upgrade of an older password line at
// login cannot be written, and the login still succeeds with the file as it was.
TEST_F(AccountFiles, AFullDiskLeavesEveryAccountFileAsItWas) {
    // 2000 extra lines of 7 bytes add 14000 bytes, well over the 4096-byte limit set next, so any
    // rewrite of this file would fail.
    const QByteArray older = FileOf(kReversedSecret) + QByteArray("A00.0\r\n").repeated(2000);
    WriteRaw(QStringLiteral("YWJj.fvxml"), older);
    TFileSizeLimit limit(4096);
    // Set must succeed. From here on, the test expects file writes larger than 4096 bytes to fail.
    ASSERT_TRUE(limit.Set());
    TFavoriteKW fresh(QStringLiteral("new"), QStringLiteral("pw"), FFolder, MinimumPasswordCost);
    // 2000 codes of 7 bytes each push the new account's file past the limit.
    fresh.FFavoriteCodes << QStringList(2000, QStringLiteral("B01.1"));
    EXPECT_THROW(fresh.SaveKWs(), TAccountFileError);
    TFavoriteKW account(QStringLiteral("abc"), FFolder + QStringLiteral("YWJj.fvxml"));
    EXPECT_TRUE(account.LoadKWs(QStringLiteral("secret"), MinimumPasswordCost));
    EXPECT_EQ(ReadRaw(QStringLiteral("YWJj.fvxml")), older);
    // Only the older file remains, so the failed save left neither a partial file nor a temporary
    // one.
    EXPECT_EQ(QDir(FFolder).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("YWJj.fvxml")});
}

// Truncated or garbled account files at start: every one is listed, none logs in, none is
// changed, and the sound account beside them logs in.
TEST_F(AccountFiles, TruncatedOrGarbledFilesRefuseLoginsAndStayAsTheyAre) {
    // A sound file hashed at run time sits beside four broken ones: cut inside the password line,
    // binary, UTF-16 cut inside a unit, and empty.
    const QByteArray sound = FileOf(HashPassword(QStringLiteral("secret"), MinimumPasswordCost));
    const QByteArray broken[] = {
        sound.left(sound.size() / 2),                         // cut in the password line
        QByteArray("\x00\x9f\xff\xfe$argon2id$\r\n\x01", 17), // binary
        QByteArray("\xff\xfe$\0a\0", 6),                      // UTF-16 cut in a unit
        QByteArray(),                                         // empty
    };
    // Files are named through AccountFileName, so listing maps them back to "sound" and "broken0"
    // to "broken3". The index into names then matches the index into broken.
    WriteRaw(AccountFileName(QStringLiteral("sound")), sound);
    QStringList names;
    for (int i = 0; i < static_cast<int>(std::size(broken)); ++i) {
        names << QStringLiteral("broken%1").arg(i);
        WriteRaw(AccountFileName(names.last()), broken[i]);
    }
    TAccountList list;
    TFavoriteKW::GetFavoriteList(FFolder, list);
    ASSERT_EQ(list.size(), std::size(broken) + 1);
    for (const auto& account : list) {
        const qsizetype index = names.indexOf(account->FUserName);
        // A name missing from names is the sound account, which must log in.
        if (index < 0) {
            EXPECT_TRUE(account->LoadKWs(QStringLiteral("secret"), MinimumPasswordCost));
            continue;
        }
        EXPECT_FALSE(account->LoadKWs(QStringLiteral("secret"), MinimumPasswordCost)) << index;
        EXPECT_FALSE(account->LoadKWs(QString(), MinimumPasswordCost)) << index;
        // A refused login never rewrites a broken file.
        EXPECT_EQ(ReadRaw(AccountFileName(account->FUserName)), broken[index]) << index;
    }
}

// Each awkward name yields one file directly inside the folder. "../x" must produce no x.fvxml in
// the parent folder.
TEST_F(AccountFiles, AwkwardNamesMakeOneFileEachAndLogInAfterARestart) {
    const QStringList names{QStringLiteral("../x"), QStringLiteral("/"),
                            QString(100, QLatin1Char('n')), QStringLiteral("???"),
                            QStringLiteral("J\u00fcrgen \u5f20\u4e09")};
    for (const QString& name : names) {
        // Each password includes its user name, so every account has its own password and a login
        // with another's would fail.
        TFavoriteKW account(name, QStringLiteral("pw ") + name, FFolder, MinimumPasswordCost);
        account.SaveKWs();
        EXPECT_EQ(QFileInfo(account.FFileName).absolutePath(),
                  QFileInfo(FDir.path()).absoluteFilePath());
    }
    EXPECT_EQ(QDir(FFolder).entryList(QDir::Files | QDir::Hidden).size(), names.size());
    EXPECT_FALSE(QFileInfo::exists(FDir.filePath(QStringLiteral("../x.fvxml"))));

    // A fresh listing decodes each file name back to its user name, and each account logs in with
    // its own password.
    TAccountList restarted;
    TFavoriteKW::GetFavoriteList(FFolder, restarted);
    ASSERT_EQ(static_cast<qsizetype>(restarted.size()), names.size());
    for (const auto& account : restarted) {
        EXPECT_TRUE(names.contains(account->FUserName)) << account->FUserName.toStdString();
        EXPECT_TRUE(
            account->LoadKWs(QStringLiteral("pw ") + account->FUserName, MinimumPasswordCost));
    }
}

// Favourite codes: added and removed one at a time, each saved at once behind the password line,
// which stays exactly as the file had it.
TEST_F(AccountFiles, FavouritesAreSavedAtOnceAndReadBackAfterARestart) {
    // Each step adds or removes one code. Adding a code already held returns false, surrounding
    // blanks are trimmed, unknown codes are kept in the order added, and removing an absent code
    // returns false.
    TFavoriteKW created(QStringLiteral("abc"), QStringLiteral("secret"), FFolder,
                        MinimumPasswordCost);
    created.SaveKWs();
    // After SaveKWs, the first held line is the password line that every later save must keep.
    const QString passwordLine = created.FFavoriteCodes.first();
    const QString name = QStringLiteral("YWJj.fvxml");
    const struct {
        bool Add;
        const char* Code;
        bool Changed;
        QStringList Codes; // afterwards, in the file and held
    } steps[] = {
        {true, "E11.65", true, {QStringLiteral("E11.65")}},
        {true, "A01.02", true, {QStringLiteral("E11.65"), QStringLiteral("A01.02")}},
        {true,
         "E11.65",
         false,
         {QStringLiteral("E11.65"), QStringLiteral("A01.02")}}, // there already
        {true,
         " S72.001A ",
         true,
         {QStringLiteral("E11.65"), QStringLiteral("A01.02"), QStringLiteral("S72.001A")}},
        {true,
         "Q99.ZZZZ",
         true,
         {QStringLiteral("E11.65"), QStringLiteral("A01.02"), QStringLiteral("S72.001A"),
          QStringLiteral("Q99.ZZZZ")}}, // no code of any edition: kept
        {false,
         "A01.02",
         true,
         {QStringLiteral("E11.65"), QStringLiteral("S72.001A"), QStringLiteral("Q99.ZZZZ")}},
        {false,
         "A01.02",
         false,
         {QStringLiteral("E11.65"), QStringLiteral("S72.001A"), QStringLiteral("Q99.ZZZZ")}},
    };
    for (const auto& step : steps) {
        const QString code = QLatin1String(step.Code);
        const QByteArray before = ReadRaw(name);
        // Changed is the return value of AddFavoriteCode or RemoveFavoriteCode.
        EXPECT_EQ(step.Add ? created.AddFavoriteCode(code) : created.RemoveFavoriteCode(code),
                  step.Changed)
            << step.Code;
        EXPECT_EQ(created.FavoriteCodes(), step.Codes) << step.Code;
        // After every step the file is the password line followed by the expected codes, so each
        // change is written at once.
        EXPECT_EQ(ReadTextLines(created.FFileName), QStringList{passwordLine} + step.Codes)
            << step.Code;
        if (!step.Changed) {
            // A step that changes nothing leaves the bytes identical, so no rewrite happens.
            EXPECT_EQ(ReadRaw(name), before) << step.Code;
        }
    }
    const auto permissions = QFileInfo(created.FFileName).permissions();
    EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Another run reads them after its login.
    TAccountList restarted;
    TFavoriteKW::GetFavoriteList(FFolder, restarted);
    ASSERT_EQ(restarted.size(), 1u);
    // A listed account reads no codes before its login.
    EXPECT_TRUE(restarted.front()->FavoriteCodes().isEmpty()); // not read before the login
    ASSERT_TRUE(restarted.front()->LoadKWs(QStringLiteral("secret"), MinimumPasswordCost));
    // The last step's expected codes are what the new run must read back.
    EXPECT_EQ(restarted.front()->FavoriteCodes(), steps[std::size(steps) - 1].Codes);
}

// A file of an earlier version (password line only, or with blank lines) gains codes behind its
// own password line, byte for byte; a line another run wrote after this login is kept too.
TEST_F(AccountFiles, SavingFavouritesKeepsThePasswordLineOfTheFile) {
    // The file holds only a password line. The first AddFavoriteCode appends the code after that
    // exact line.
    const QString name = QStringLiteral("YWJj.fvxml");
    WriteRaw(name, (kArgon2idSecret + QStringLiteral("\r\n")).toUtf8());
    TFavoriteKW account(QStringLiteral("abc"), FFolder + name);
    ASSERT_TRUE(account.LoadKWs(QStringLiteral("secret"), MinimumPasswordCost));
    EXPECT_TRUE(account.FavoriteCodes().isEmpty());
    ASSERT_TRUE(account.AddFavoriteCode(QStringLiteral("A00.0")));
    EXPECT_EQ(ReadRaw(name), (kArgon2idSecret + QStringLiteral("\r\nA00.0\r\n")).toUtf8());

    // Another run logs in and rewrites the line (say, with other limits); this run's next save
    // keeps that line, not the one it read at its login.
    WriteRaw(name, (kArgon2idSecretTwoPasses + QStringLiteral("\r\nA00.0\r\n")).toUtf8());
    // The save takes the password line now in the file, written by another run, over the one read
    // at login, and the held first line follows it.
    ASSERT_TRUE(account.AddFavoriteCode(QStringLiteral("A01.1")));
    EXPECT_EQ(ReadRaw(name),
              (kArgon2idSecretTwoPasses + QStringLiteral("\r\nA00.0\r\nA01.1\r\n")).toUtf8());
    EXPECT_EQ(account.FFavoriteCodes.first(), kArgon2idSecretTwoPasses);

    // Blank lines between the codes of an older file are no codes; the codes all stay.
    WriteRaw(name, FileOf(kArgon2idSecret).replace("\r\nA01.1", "\r\n\r\n  A01.1  "));
    // A blank line and padded codes in the file load as trimmed codes without the blank. A save
    // then rewrites the file without them.
    TFavoriteKW older(QStringLiteral("abc"), FFolder + name);
    ASSERT_TRUE(older.LoadKWs(QStringLiteral("secret"), MinimumPasswordCost));
    EXPECT_EQ(older.FavoriteCodes(),
              (QStringList{QStringLiteral("S06.0X1A"), QStringLiteral("A01.1")}));
    ASSERT_TRUE(older.RemoveFavoriteCode(QStringLiteral("S06.0X1A")));
    EXPECT_EQ(ReadRaw(name), (kArgon2idSecret + QStringLiteral("\r\nA01.1\r\n")).toUtf8());
}

// A listed account that never logged in cannot add or remove codes: both throw TAccountFileError,
// and the file keeps its single line.
TEST_F(AccountFiles, FavouritesNeedALoginAndAWritableFolder) {
    TFavoriteKW(QStringLiteral("abc"), QStringLiteral("secret"), FFolder, MinimumPasswordCost)
        .SaveKWs();
    TFavoriteKW listed(QStringLiteral("abc"), FFolder + QStringLiteral("YWJj.fvxml"));
    EXPECT_THROW(listed.AddFavoriteCode(QStringLiteral("A00.0")), TAccountFileError);
    EXPECT_THROW(listed.RemoveFavoriteCode(QStringLiteral("A00.0")), TAccountFileError);
    EXPECT_EQ(ReadTextLines(listed.FFileName)->size(), 1);

    // The folder gone: nothing saved, and the codes held stay as they were.
    QTemporaryDir other;
    // An account whose folder does not exist fails to save the added code. Its held lines stay as
    // they were, the password line only.
    TFavoriteKW account(QStringLiteral("abc"), QStringLiteral("secret"),
                        other.path() + QStringLiteral("/gone/"), MinimumPasswordCost);
    EXPECT_THROW(account.AddFavoriteCode(QStringLiteral("A00.0")), TAccountFileError);
    EXPECT_TRUE(account.FavoriteCodes().isEmpty());
    EXPECT_EQ(account.FFavoriteCodes.size(), 1);
}

} // namespace
