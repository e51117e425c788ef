// Edition files and the edition in use: what a file holds survives writing and reading; a file
// that is not an edition, is cut short, damaged or of another format version is refused with
// its reason; a chosen edition is what start-up loads, and a refused one leaves the embedded
// edition in use.
#include "engine/CodeQueries.h"
#include "engine/Compression.h"
#include "engine/DataEngine.h"
#include "engine/Edition.h"
#include "engine/EngineGlobals.h"
#include "support/ReleaseFixture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The effective date of every edition written here, checked again after reading and loading.
const QDate kAprilFirst(2030, 4, 1);

// The span only borrows the vector, so the vector must outlive it. In RenamedEdition the data set
// is inflated before it is replaced.
std::span<const std::uint8_t> Span(const std::vector<std::uint8_t>& ABytes) {
    return ABytes;
}

// The sample data sets as an edition of 2031 whose tabular list renames A00.0, so that a test
// can tell its data from the embedded data.
TEditionContents RenamedEdition() {
    TEditionContents contents = EmbeddedContents(QStringLiteral("2031"), kAprilFirst);
    // A reference into the contents, so assigning the recompressed bytes below replaces the
    // tabular data set in place.
    auto& tabular = contents.DataSets[static_cast<int>(TDataSet::Tabular)];
    QByteArray text = QByteArray::fromStdString(InflateZlib(Span(tabular)));
    const QByteArray old = "Cholera due to Vibrio cholerae 01, biovar cholerae";
    // Guards the rename: if the sample text ever changed, replace would do nothing and the later
    // tests would compare the embedded description with itself.
    EXPECT_TRUE(text.contains(old));
    text.replace(old, "Cholera of the edition file");
    // Recompressed so the data set stays in the zlib form the edition file stores.
    tabular = DeflateZlib({reinterpret_cast<const std::uint8_t*>(text.constData()),
                           static_cast<std::size_t>(text.size())});
    return contents;
}

TEST(EditionFile, WhatIsWrittenIsReadBack) {
    TEditionContents written = RenamedEdition();
    // An extra source entry makes the source list non-trivial, so its round trip is actually
    // tested.
    written.Facts.Sources.append(
        QJsonObject{{QStringLiteral("file"), QStringLiteral("icd10cm_order_2031.txt")}});
    QString reason;
    const std::optional<TEditionContents> read =
        ReadEditionBytes(EditionFileBytes(written), reason);
    ASSERT_TRUE(read) << reason.toStdString();
    EXPECT_EQ(read->Facts.Year, QStringLiteral("2031"));
    EXPECT_EQ(read->Facts.EffectiveDate, kAprilFirst);
    EXPECT_EQ(read->Facts.Sources, written.Facts.Sources);
    EXPECT_EQ(read->Facts.PreparedBy, QStringLiteral("a test"));
    // Each data set listed by DataSetTable must come back byte for byte, including the renamed
    // tabular list.
    for (const TDataSetInfo& info : DataSetTable())
        EXPECT_EQ(read->DataSets[static_cast<int>(info.Id)],
                  written.DataSets[static_cast<int>(info.Id)])
            << info.ResourceName;
}

// The bytes of a good file, changed.
struct TRefusalCase {
    const char* What;
    std::function<QByteArray(QByteArray)> Change;
    const char* Reason; // the start of the reason given
};

// The argument is a copy, so the caller's good bytes stay untouched. Flipping only the low bit
// keeps the length the same, so the refusal comes from the checksum and not from the size.
QByteArray Flip(QByteArray ABytes, qsizetype AAt) {
    ABytes[AAt] = static_cast<char>(ABytes[AAt] ^ 0x01);
    return ABytes;
}

// Writes a 32-bit little-endian value at offset 16. The version tests rely on the format version
// being stored there.
QByteArray WithVersion(QByteArray ABytes, std::uint32_t AVersion) {
    qToLittleEndian(AVersion, ABytes.data() + 16);
    return ABytes;
}

// A file whose checksum matches a payload that lacks the short descriptions: written wrongly.
QByteArray WithoutShortDescriptions(const QByteArray&) {
    TEditionContents contents = EmbeddedContents(QStringLiteral("2023"), QDate(2022, 10, 1));
    contents.DataSets[static_cast<int>(TDataSet::ShortDesc)].clear();
    return EditionFileBytes(contents);
}

TEST(EditionFile, RefusesWhatIsNotAWholeUndamagedEdition) {
    const QByteArray good = EditionFileBytes(RenamedEdition());
    const qsizetype size = good.size();
    // The offsets follow the layout the reasons imply. Nine bytes end inside the mark, 40 inside
    // the header, byte 30 lies in the checksum and byte 70 in the facts. Changing every CRLF is
    // refused as not an edition, so the mark itself holds CRLF bytes.
    const TRefusalCase cases[] = {
        {"empty", [](QByteArray) { return QByteArray(); }, "is empty"},
        {"an XML file", [](QByteArray) { return QByteArray("<?xml version=\"1.0\"?>\n<a/>\n"); },
         "is not a Tabulon edition file"},
        {"a zip archive", [](QByteArray) { return QByteArray("PK\x03\x04\x14\x00\x00\x00", 8); },
         "is not a Tabulon edition file"},
        {"line ends changed", [](QByteArray A) { return A.replace("\r\n", "\n"); },
         "is not a Tabulon edition file"},
        {"cut inside the mark", [](QByteArray A) { return A.left(9); }, "is truncated"},
        {"cut inside the header", [](QByteArray A) { return A.left(40); }, "is truncated"},
        {"cut in the payload", [size](QByteArray A) { return A.left(size / 2); }, "is truncated"},
        {"one byte short", [size](QByteArray A) { return A.left(size - 1); }, "is truncated"},
        {"a byte added", [](QByteArray A) { return A + '\n'; }, "is damaged: 1 bytes follow"},
        {"a flipped byte in the facts", [](QByteArray A) { return Flip(A, 70); },
         "is damaged: its SHA-256"},
        {"a flipped byte in a data set", [size](QByteArray A) { return Flip(A, size - 100); },
         "is damaged: its SHA-256"},
        {"a flipped byte in the checksum", [](QByteArray A) { return Flip(A, 30); },
         "is damaged: its SHA-256"},
        {"format version 2", [](QByteArray A) { return WithVersion(A, 2); },
         "has format version 2; this program reads version 1"},
        {"format version 0", [](QByteArray A) { return WithVersion(A, 0); },
         "has format version 0"},
        {"a data set missing", WithoutShortDescriptions, "is malformed: the data set ShortDesc"},
    };
    for (const TRefusalCase& c : cases) {
        QString reason;
        // Each change gets its own copy of the good bytes, so one case's damage cannot leak into
        // the next.
        EXPECT_FALSE(ReadEditionBytes(c.Change(good), reason)) << c.What;
        EXPECT_TRUE(reason.startsWith(QLatin1String(c.Reason)))
            << c.What << ": " << reason.toStdString();
    }
}

// Whole files with a good checksum whose facts are not an edition's: refused with the reason.
TEST(EditionFile, RefusesFactsWithoutAYearOrDate) {
    // A null reason marks the one case that must be accepted. It shows the other cases are refused
    // for their year or date, not for the way they were written.
    const struct {
        const char* Year;
        QDate Effective;
        const char* Reason;
    } cases[] = {
        {"2024", QDate(2023, 10, 1), nullptr},
        {"224", QDate(2023, 10, 1), "is malformed: no four-digit year"},
        {"20a4", QDate(2023, 10, 1), "is malformed: no four-digit year"},
        // Digits of another script are no year of ours: it names folders and is read as a number.
        {"\u0662\u0660\u0662\u0664", QDate(2023, 10, 1), "is malformed: no four-digit year"},
        {"\uff12\uff10\uff12\uff14", QDate(2023, 10, 1), "is malformed: no four-digit year"},
        {"2024", QDate(), "is malformed: no valid effective date"},
    };
    for (const auto& c : cases) {
        const QString year = QString::fromUtf8(c.Year);
        QString reason;
        const std::optional<TEditionContents> read =
            ReadEditionBytes(EditionFileBytes(EmbeddedContents(year, c.Effective)), reason);
        // Acceptance must happen exactly when no reason is expected.
        EXPECT_EQ(read.has_value(), c.Reason == nullptr) << c.Year << ": " << reason.toStdString();
        if (c.Reason) {
            // Matched exactly, not by prefix, so no extra text may follow these reasons.
            EXPECT_EQ(reason, QLatin1String(c.Reason)) << c.Year;
        }
    }
}

class EditionInUse : public testing::Test {
  protected:
    // The ProgramData and AppData variables are pointed at folders under the temporary root, so
    // anything placed through them lands there and is removed with it.
    void SetUp() override {
        ASSERT_TRUE(FRoot.isValid());
        qputenv("ProgramData", FRoot.filePath(QStringLiteral("shared")).toUtf8());
        qputenv("AppData", FRoot.filePath(QStringLiteral("user")).toUtf8());
    }
    // Waits for the loaders first, then returns to the embedded edition. This way the next test
    // starts from the embedded edition, whatever this one chose.
    void TearDown() override {
        WaitForLoaders();
        UseEmbeddedEdition();
    }
    QString Write(const QString& AName, const QByteArray& ABytes) {
        const QString path = FRoot.filePath(AName);
        // A failed write is a non-fatal failure. The path is still returned, so the test carries
        // on and reports later checks too.
        EXPECT_TRUE(WriteBytes(path, ABytes));
        return path;
    }
    // DescribeCode's return value is ignored, so a code it cannot describe reads back as whatever
    // it left in the string.
    static QString DescriptionOf(const char* ACode) {
        QString description;
        DescribeCode(QLatin1String(ACode), description);
        return description;
    }
    QTemporaryDir FRoot;
};

TEST_F(EditionInUse, StartUpLoadsTheChosenEdition) {
    const QString file = Write(QStringLiteral("2031.edition"), EditionFileBytes(RenamedEdition()));
    QString error;
    // Choosing a file updates the file name, DataYear and the facts at once. The data sets
    // themselves only change when InitDataEngine runs.
    ASSERT_TRUE(UseEditionFile(file, error)) << error.toStdString();
    EXPECT_EQ(CurrentEditionFile(), file);
    EXPECT_EQ(DataYear, QStringLiteral("2031"));
    EXPECT_EQ(CurrentEditionFacts().EffectiveDate, kAprilFirst);

    InitDataEngine();
    WaitForLoaders();
    EXPECT_EQ(DescriptionOf("A00.0"), QStringLiteral("Cholera of the edition file"));
    // Accounts and settings stay where the program's own edition keeps them.
    EXPECT_TRUE(
        UserDataFolder.endsWith(QStringLiteral("/Orvella Tabulon %1/").arg(ProgramDataYear)))
        << UserDataFolder.toStdString();

    // Going back to the embedded edition clears the file name and restores ProgramDataYear. A
    // fresh InitDataEngine then brings back the original A00.0 text.
    UseEmbeddedEdition();
    EXPECT_EQ(CurrentEditionFile(), QString());
    EXPECT_EQ(DataYear, ProgramDataYear);
    InitDataEngine();
    WaitForLoaders();
    EXPECT_EQ(DescriptionOf("A00.0"),
              QStringLiteral("Cholera due to Vibrio cholerae 01, biovar cholerae"));
}

TEST_F(EditionInUse, ARefusedFileLeavesTheEmbeddedEditionInUse) {
    const QString good = Write(QStringLiteral("good.edition"), EditionFileBytes(RenamedEdition()));
    const QByteArray bytes = ReadBytes(good);
    const struct {
        QString File;
        const char* Reason;
    } cases[] = {
        {Write(QStringLiteral("cut.edition"), bytes.left(bytes.size() - 10)), "is truncated"},
        {Write(QStringLiteral("flipped.edition"), Flip(bytes, bytes.size() - 10)), "is damaged"},
        {Write(QStringLiteral("order.txt"), "A00     0 A00 Cholera\r\n"),
         "is not a Tabulon edition file"},
        {FRoot.filePath(QStringLiteral("absent.edition")), "cannot be read"},
        {FRoot.path(), "cannot be read"},
    };
    for (const auto& c : cases) {
        QString ok;
        // A good file is chosen before each refused one. The checks below then show that a refusal
        // falls back to the embedded edition, not to the file that was in use.
        ASSERT_TRUE(UseEditionFile(good, ok)) << ok.toStdString();
        QString error;
        EXPECT_FALSE(UseEditionFile(c.File, error));
        // The error must begin with the path followed by a space, so the user sees which file was
        // refused.
        EXPECT_EQ(error.left(c.File.size() + 1), c.File + QLatin1Char(' ')) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.Reason))) << error.toStdString();
        EXPECT_EQ(CurrentEditionFile(), QString()) << error.toStdString();
        EXPECT_EQ(DataYear, ProgramDataYear);
        EXPECT_EQ(CurrentEditionFacts().EffectiveDate, DefaultEffectiveDate(ProgramDataYear));
    }
    // The embedded data must load after all the refusals, with A00.0 back to its original text.
    InitDataEngine();
    WaitForLoaders();
    EXPECT_EQ(DescriptionOf("A00.0"),
              QStringLiteral("Cholera due to Vibrio cholerae 01, biovar cholerae"));
}

} // namespace
