// tabulon-cli diff: what changed between two editions, on small order files written here and on
// the embedded sample data set; on the official files through the built program (skipped when
// they are absent or the program embeds the sample).
#include "cli/CliTestRun.h"
#include "cli/DiffCommand.h"
#include "engine/Compression.h"
#include "engine/Edition.h"
#include "support/ReleaseFixture.h"

#include "engine/BuildConfig.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

const char* const kNoChange =
    "Summary: 0 added, 0 deleted, 0 re-described, 0 now reportable, 0 no longer reportable\n";
const char* const kOneRedescribed =
    "Summary: 0 added, 0 deleted, 1 re-described, 0 now reportable, 0 no longer reportable\n";

// One order-file line: sequence, code without its point, flag, short and long description.
QString OrderLine(int ASequence, const char* ACode, bool AValid, const char* ADescription) {
    // Builds the fixed-width layout field by field: the sequence zero-padded to five digits, the
    // code left-aligned in seven columns (a negative width pads on the right), 1 or 0, the
    // description cut and padded to exactly 60 columns as the short form, then the whole
    // description as the long form, ending in CRLF. For example, OrderLine(2, "A000", true,
    // "Cholera classical") gives "00002 A000    1 ", then "Cholera classical" padded to 60
    // columns, a space and "Cholera classical\r\n".
    return QStringLiteral("%1 %2 %3 %4 %5\r\n")
        .arg(ASequence, 5, 10, QLatin1Char('0'))
        .arg(QString::fromLatin1(ACode), -7)
        .arg(AValid ? QLatin1Char('1') : QLatin1Char('0'))
        .arg(QString::fromLatin1(ADescription).left(60), -60)
        .arg(QString::fromLatin1(ADescription));
}

// Fixture for diff runs through CliTest's Run; every file it writes goes into the directory FRoot.
class DiffCommand : public CliTest {
  protected:
    // Writes the text as Latin-1, the form the order lines are built in. A failed open is only an
    // EXPECT, so the test goes on and the path is returned either way.
    QString Write(const QString& AName, const QString& AText) {
        const QString path = FRoot.filePath(AName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(AText.toLatin1());
        return path;
    }
    // The old edition: A00 with two codes, A01.0 a reportable code that later gets codes below.
    QString Old() {
        // A00 carries flag 0 on both sides and so appears in no list. Every other line here has
        // flag 1, so a deletion is listed with the reportable mark.
        return Write(QStringLiteral("old.txt"),
                     OrderLine(1, "A00", false, "Cholera") +
                         OrderLine(2, "A000", true, "Cholera classical") +
                         OrderLine(3, "A009", true, "Cholera, unspecified") +
                         OrderLine(4, "A010", true, "Typhoid fever") +
                         OrderLine(5, "A02", true, "Salmonella"));
    }
    // The new one: A00.9 deleted, A00.1 added, A00.0 re-described, A01.0 a header with two
    // new codes, A02 unchanged.
    QString New() {
        // Besides the changes named above, A01.0's flag drops from 1 to 0, which is what puts it
        // in the no-longer-reportable list. The new wording of A00.0 differs only by a comma.
        return Write(QStringLiteral("new.txt"),
                     OrderLine(1, "A00", false, "Cholera") +
                         OrderLine(2, "A000", true, "Cholera, classical") +
                         OrderLine(3, "A001", true, "Cholera eltor") +
                         OrderLine(4, "A010", false, "Typhoid fever") +
                         OrderLine(5, "A0100", true, "Typhoid fever, unspecified") +
                         OrderLine(6, "A0101", true, "Typhoid meningitis") +
                         OrderLine(7, "A02", true, "Salmonella"));
    }
};

// Codes are printed with a point after the third character, so A0100 becomes A01.00. Each code
// sits in a nine-column field, followed by "* " when reportable or by two spaces otherwise.
// Re-described entries carry no mark and give the new wording on the next line after "->". An
// empty category still prints its header, as "Now reportable (0):" shows. The whole output is
// compared exactly, so any change of spacing fails here.
TEST_F(DiffCommand, ListsEveryKindOfChangeWithASummary) {
    const QString oldFile = Old(), newFile = New();
    const QStringList args = {QStringLiteral("diff"), oldFile, newFile};
    const TCliResult r = Run(args);
    EXPECT_EQ(r.Status, 0) << Describe(args, r);
    EXPECT_EQ(r.Err, QString());
    EXPECT_EQ(r.Out, QStringLiteral("From order file %1 to order file %2 (\"*\": reportable)\n")
                             .arg(oldFile, newFile) +
                         QStringLiteral("Added (3):\n"
                                        "  A00.1    * Cholera eltor\n"
                                        "  A01.00   * Typhoid fever, unspecified\n"
                                        "  A01.01   * Typhoid meningitis\n"
                                        "Deleted (1):\n"
                                        "  A00.9    * Cholera, unspecified\n"
                                        "Re-described (1):\n"
                                        "  A00.0    Cholera classical\n"
                                        "           -> Cholera, classical\n"
                                        "Now reportable (0):\n"
                                        "No longer reportable (1):\n"
                                        "  A01.0      Typhoid fever\n"
                                        "Summary: 3 added, 1 deleted, 1 re-described, 0 now "
                                        "reportable, 1 no longer reportable\n"))
        << Describe(args, r);

    // The other way round every change turns over.
    const TCliResult back = Run({QStringLiteral("diff"), newFile, oldFile});
    // Reversed, A00.9 is the one addition and A00.1, A01.00 and A01.01 are the three deletions.
    // A00.0 is still re-described, and A01.0, going from flag 0 to 1, becomes the single
    // now-reportable code. Deleted codes are not counted as no longer reportable.
    EXPECT_TRUE(back.Out.endsWith(QLatin1String(
        "Summary: 1 added, 3 deleted, 1 re-described, 1 now reportable, 0 no longer reportable\n")))
        << back.Out.toStdString();
}

TEST_F(DiffCommand, JsonHoldsTheSameLists) {
    const QStringList args = {QStringLiteral("diff"), QStringLiteral("--json"), Old(), New()};
    const TCliResult r = Run(args);
    ASSERT_EQ(r.Status, 0) << Describe(args, r);
    QJsonParseError error;
    // The parse error is captured so that output which is not JSON fails the next ASSERT, instead
    // of yielding an empty object whose lists would all read as empty.
    const QJsonObject o = QJsonDocument::fromJson(r.Out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.Out.toStdString();
    // Collects the "code" of each entry of one named array, in output order. An absent key reads
    // as an empty array and gives an empty list.
    const auto codes = [&o](const char* AName) {
        QStringList list;
        for (const QJsonValue& v : o.value(QLatin1String(AName)).toArray())
            list << v.toObject().value(QStringLiteral("code")).toString();
        return list;
    };
    // These are the same codes in the same order as the text output, with the point inserted.
    EXPECT_EQ(codes("added"), (QStringList{QStringLiteral("A00.1"), QStringLiteral("A01.00"),
                                           QStringLiteral("A01.01")}));
    EXPECT_EQ(codes("deleted"), QStringList{QStringLiteral("A00.9")});
    EXPECT_EQ(codes("redescribed"), QStringList{QStringLiteral("A00.0")});
    EXPECT_EQ(codes("nowReportable"), QStringList());
    EXPECT_EQ(codes("noLongerReportable"), QStringList{QStringLiteral("A01.0")});
    // A re-described entry carries both wordings: oldDescription from the first edition and
    // description from the second.
    const QJsonObject redescribed =
        o.value(QStringLiteral("redescribed")).toArray().first().toObject();
    EXPECT_EQ(redescribed.value(QStringLiteral("oldDescription")).toString(),
              QStringLiteral("Cholera classical"));
    EXPECT_EQ(redescribed.value(QStringLiteral("description")).toString(),
              QStringLiteral("Cholera, classical"));
    // A deleted entry keeps its reportable flag from the old edition, where A009 was flagged 1.
    EXPECT_EQ(o.value(QStringLiteral("deleted"))
                  .toArray()
                  .first()
                  .toObject()
                  .value(QStringLiteral("reportable")),
              QJsonValue(true));
    const QJsonObject summary = o.value(QStringLiteral("summary")).toObject();
    // toInt(-1) turns a missing or non-numeric count into -1, which matches none of these expected
    // counts, the zero included.
    const std::pair<const char*, int> counts[] = {{"added", 3},
                                                  {"deleted", 1},
                                                  {"redescribed", 1},
                                                  {"nowReportable", 0},
                                                  {"noLongerReportable", 1}};
    for (const auto& [name, count] : counts)
        EXPECT_EQ(summary.value(QLatin1String(name)).toInt(-1), count) << name;
}

// Accents are no change of wording (the order file writes Sezary where the tabular list writes
// Sézary); case and punctuation are.
TEST(DiffEditions, ComparesDescriptionsWithoutTheirAccents) {
    // Each case builds one-code editions by hand and calls DiffEditions directly, without reading
    // files. Both sides pass true beside the description, so only a difference in wording can
    // produce an entry.
    struct Case {
        const char* Old;
        const char* New;
        bool Changed;
    };
    const Case cases[] = {
        {"Sezary disease", "Sézary disease", false},
        {"Charcot's arthropathy", "Charcôt's arthropathy", false},
        {"Sezary disease", "sezary disease", true},
        {"Cholera classical", "Cholera, classical", true},
    };
    for (const Case& c : cases) {
        // Fresh editions for each case, so no code carries over between cases.
        TEditionCodes before, after;
        before.Order << QStringLiteral("C84.1");
        // fromUtf8 is used because the accented literals are written as UTF-8 bytes.
        before.Codes.insert(QStringLiteral("C84.1"), {QString::fromUtf8(c.Old), true});
        after.Order << QStringLiteral("C84.1");
        after.Codes.insert(QStringLiteral("C84.1"), {QString::fromUtf8(c.New), true});
        // The case-changed and comma cases must each give one re-described entry; the accent-only
        // cases must give none.
        EXPECT_EQ(DiffEditions(before, after).Redescribed.size(), c.Changed ? 1 : 0) << c.New;
    }
}

// "embedded" as a side names the edition built into the program instead of a file path.
TEST_F(DiffCommand, TheEmbeddedEditionAgainstAnOrderFile) {
    // The sample edition against itself: nothing changed.
    const TCliResult same =
        Run({QStringLiteral("diff"), QStringLiteral("embedded"), QStringLiteral("embedded")});
    EXPECT_EQ(same.Status, 0) << same.Err.toStdString();
    EXPECT_TRUE(same.Out.endsWith(QLatin1String(
        "Summary: 0 added, 0 deleted, 0 re-described, 0 now reportable, 0 no longer reportable\n")))
        << same.Out.toStdString();

    // An order file of three codes that the sample holds as they are, and one it lacks: every
    // other code of the sample is deleted, the one it lacks is added.
    const QString file =
        Write(QStringLiteral("order.txt"),
              OrderLine(1, "A00", false, "Cholera") +
                  OrderLine(2, "A000", true, "Cholera due to Vibrio cholerae 01, biovar cholerae") +
                  OrderLine(3, "A01", false, "Typhoid and paratyphoid fevers") +
                  OrderLine(4, "A003", true, "Cholera made up here"));
    const QStringList args = {QStringLiteral("diff"), QStringLiteral("--json"),
                              QStringLiteral("embedded"), file};
    const TCliResult r = Run(args);
    ASSERT_EQ(r.Status, 0) << Describe(args, r);
    const QJsonObject o = QJsonDocument::fromJson(r.Out.toUtf8()).object();
    // The JSON labels each side: the embedded edition by name and year, an order file by its path.
    EXPECT_EQ(o.value(QStringLiteral("old")).toString(), QStringLiteral("embedded ICD-10-CM 2023"));
    EXPECT_EQ(o.value(QStringLiteral("new")).toString(), QStringLiteral("order file ") + file);
    // Exactly one addition, because A00.3 is the only code of the file that the sample lacks.
    const QJsonArray added = o.value(QStringLiteral("added")).toArray();
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].toObject().value(QStringLiteral("code")).toString(),
              QStringLiteral("A00.3"));
    // An empty re-described list shows that the descriptions of the shared codes equal the
    // sample's exactly.
    EXPECT_TRUE(o.value(QStringLiteral("redescribed")).toArray().isEmpty());
    QStringList deleted;
    for (const QJsonValue& v : o.value(QStringLiteral("deleted")).toArray())
        deleted << v.toObject().value(QStringLiteral("code")).toString();
    // Spot checks rather than the full list: two sample codes absent from the file are deleted,
    // while the shared A00.0 and A01 are not.
    EXPECT_TRUE(deleted.contains(QStringLiteral("A00.9")));
    EXPECT_TRUE(deleted.contains(QStringLiteral("S06.0X1A")));
    EXPECT_FALSE(deleted.contains(QStringLiteral("A00.0")));
    EXPECT_FALSE(deleted.contains(QStringLiteral("A01")));
}

// Exit status 2 covers both wrong argument counts and editions that cannot be read.
TEST_F(DiffCommand, RefusesBadArgumentsAndUnreadableFiles) {
    // A one-line file too short to be an order line. For it only the leading "tabulon-cli: " of
    // the message is given, so the reason stays open.
    const QString empty = Write(QStringLiteral("empty.txt"), QStringLiteral("short\r\n"));
    // Never written, so reading it fails.
    const QString missing = FRoot.filePath(QStringLiteral("missing.txt"));
    const TCliFailureCase cases[] = {
        {{QStringLiteral("diff")}, 2, "tabulon-cli: diff takes two editions"},
        {{QStringLiteral("diff"), QStringLiteral("embedded")},
         2,
         "tabulon-cli: diff takes two editions"},
        {{QStringLiteral("diff"), QStringLiteral("embedded"), missing},
         2,
         "tabulon-cli: cannot read "},
        {{QStringLiteral("diff"), empty, QStringLiteral("embedded")}, 2, "tabulon-cli: "},
    };
    ExpectFailures(cases);
}

// Editions prepared here from the sample release: the sample itself (2023), and a 2024 release in
// which A00.0 has a new wording; beside them the sample's order file and damaged edition files.
class DiffEditionFiles : public DiffCommand {
  protected:
    // Order matters here: the 2024 release's tabular list is patched before prepare-edition runs
    // on it. As a result 2024.edition carries the new A00.0 wording, while 2023.edition keeps the
    // sample's.
    void SetUp() override {
        DiffCommand::SetUp();
        ASSERT_TRUE(WriteSampleRelease(Path("r2023")));
        ASSERT_TRUE(WriteSampleRelease(Path("r2024"), QStringLiteral("2024")));
        const QString tabular =
            Path("r2024") + QStringLiteral("/Table and Index/icd10cm_tabular_2024.xml");
        QByteArray bytes = ReadBytes(tabular);
        // Sets the tabular list's version tag to 2024, to agree with the release it sits in.
        bytes.replace("<version>2023</version>", "<version>2024</version>");
        bytes.replace("Cholera due to Vibrio cholerae 01, biovar cholerae",
                      "Cholera of the new release");
        ASSERT_TRUE(WriteBytes(tabular, bytes));
        // Prepares r2023 and r2024 into 2023.edition and 2024.edition in FRoot; any failure stops
        // the fixture.
        for (const char* year : {"2023", "2024"}) {
            const QStringList args = {QStringLiteral("admin"), QStringLiteral("prepare-edition"),
                                      Path("r") + QLatin1String(year), QStringLiteral("-o"),
                                      Path(year) + QStringLiteral(".edition")};
            const TCliResult prepared = Run(args);
            ASSERT_EQ(prepared.Status, 0) << Describe(args, prepared);
        }
    }
    // Switches back to the embedded edition after the base teardown, so a --edition used by one
    // test does not carry into the next.
    void TearDown() override {
        DiffCommand::TearDown();
        UseEmbeddedEdition();
    }
    QString Path(const char* AName) const { return FRoot.filePath(QLatin1String(AName)); }
    QString Edition(const char* AYear) const { return Path(AYear) + QStringLiteral(".edition"); }
    // The order file that came with the 2023 sample release, used as a plain order-file side.
    QString SampleOrder() const {
        return Path("r2023") + QStringLiteral("/icd10cm_order_2023.txt");
    }
};

TEST_F(DiffEditionFiles, EachSideIsAnEditionFileTheEmbeddedEditionOrAnOrderFile) {
    const QString e2023 = Edition("2023"), e2024 = Edition("2024");
    const QString embedded = QStringLiteral("embedded");
    const QString edition = QStringLiteral("--edition");
    // Each case gives the two sides, the expected "From ... to ..." text and the summary. An
    // edition-file side is labelled with its year in parentheses.
    const struct {
        QStringList Args;
        QString From;
        const char* Summary;
    } cases[] = {
        {{e2023, embedded},
         QStringLiteral("edition file %1 (2023) to embedded ICD-10-CM 2023").arg(e2023),
         kNoChange},
        {{embedded, e2024},
         QStringLiteral("embedded ICD-10-CM 2023 to edition file %1 (2024)").arg(e2024),
         kOneRedescribed},
        {{e2023, e2024},
         QStringLiteral("edition file %1 (2023) to edition file %2 (2024)").arg(e2023, e2024),
         kOneRedescribed},
        {{SampleOrder(), e2023},
         QStringLiteral("order file %1 to edition file %2 (2023)").arg(SampleOrder(), e2023),
         kNoChange},
        {{e2024, SampleOrder()},
         QStringLiteral("edition file %1 (2024) to order file %2").arg(e2024, SampleOrder()),
         kOneRedescribed},
        // While an edition file is in use, "embedded" still means the program's own edition.
        {{edition, e2024, embedded, e2024},
         QStringLiteral("embedded ICD-10-CM 2023 to edition file %1 (2024)").arg(e2024),
         kOneRedescribed},
        {{edition, e2024, embedded, e2023},
         QStringLiteral("embedded ICD-10-CM 2023 to edition file %1 (2023)").arg(e2023),
         kNoChange},
    };
    for (const auto& c : cases) {
        QStringList args = c.Args;
        // diff goes after a leading program option. For example, {--edition, e2024, embedded,
        // e2024} becomes {--edition, e2024, diff, embedded, e2024}; every other case simply gets
        // diff in front.
        args.insert(args.first() == edition ? 2 : 0, QStringLiteral("diff"));
        const TCliResult r = Run(args);
        EXPECT_EQ(r.Status, 0) << Describe(args, r);
        EXPECT_EQ(r.Err, QString()) << Describe(args, r);
        EXPECT_TRUE(r.Out.startsWith(QStringLiteral("From ") + c.From +
                                     QStringLiteral(" (\"*\": reportable)\n")))
            << Describe(args, r);
        EXPECT_TRUE(r.Out.endsWith(QLatin1String(c.Summary))) << Describe(args, r);
        // When one re-described entry is expected, it must be A00.0, the code reworded in SetUp.
        if (QLatin1String(c.Summary) == QLatin1String(kOneRedescribed)) {
            EXPECT_TRUE(r.Out.contains(QStringLiteral("Re-described (1):\n  A00.0    ")))
                << Describe(args, r);
        }
    }
}

// Beside the readable old and new labels, oldSource and newSource give kind, file and year. The
// comparisons use whole objects, so an extra or a missing key also fails.
TEST_F(DiffEditionFiles, JsonNamesWhatEachSideIs) {
    const QStringList args = {QStringLiteral("diff"), QStringLiteral("--json"), SampleOrder(),
                              Edition("2024")};
    const TCliResult r = Run(args);
    ASSERT_EQ(r.Status, 0) << Describe(args, r);
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(r.Out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.Out.toStdString();
    EXPECT_EQ(o.value(QStringLiteral("old")).toString(),
              QStringLiteral("order file ") + SampleOrder());
    EXPECT_EQ(o.value(QStringLiteral("new")).toString(),
              QStringLiteral("edition file %1 (2024)").arg(Edition("2024")));
    // An order file has no year, so year is null.
    EXPECT_EQ(o.value(QStringLiteral("oldSource")).toObject(),
              (QJsonObject{{QStringLiteral("kind"), QStringLiteral("orderFile")},
                           {QStringLiteral("file"), SampleOrder()},
                           {QStringLiteral("year"), QJsonValue()}}));
    EXPECT_EQ(o.value(QStringLiteral("newSource")).toObject(),
              (QJsonObject{{QStringLiteral("kind"), QStringLiteral("editionFile")},
                           {QStringLiteral("file"), Edition("2024")},
                           {QStringLiteral("year"), QStringLiteral("2024")}}));
    // The patched wording of the 2024 edition reaches the JSON as the new description.
    const QJsonArray redescribed = o.value(QStringLiteral("redescribed")).toArray();
    ASSERT_EQ(redescribed.size(), 1) << r.Out.toStdString();
    EXPECT_EQ(redescribed[0].toObject().value(QStringLiteral("description")).toString(),
              QStringLiteral("Cholera of the new release"));

    const TCliResult embedded = Run({QStringLiteral("diff"), QStringLiteral("--json"),
                                     QStringLiteral("embedded"), Edition("2023")});
    ASSERT_EQ(embedded.Status, 0) << embedded.Err.toStdString();
    // The embedded side has no file but still reports its year.
    EXPECT_EQ(QJsonDocument::fromJson(embedded.Out.toUtf8())
                  .object()
                  .value(QStringLiteral("oldSource"))
                  .toObject(),
              (QJsonObject{{QStringLiteral("kind"), QStringLiteral("embedded")},
                           {QStringLiteral("file"), QJsonValue()},
                           {QStringLiteral("year"), QStringLiteral("2023")}}));
}

// A file that begins with the edition mark is an edition file: when it is damaged the reader's
// reason is said and diff fails, instead of reading it as an order file.
TEST_F(DiffEditionFiles, RefusesDamagedEditionFiles) {
    // Each damaged variant is derived from the good 2023 edition and changes one thing.
    const QByteArray good = ReadBytes(Edition("2023"));
    QByteArray flipped = good, version = good;
    // Flipping the low bit of the seventh byte from the end alters the contents but keeps the
    // length, so the checksum check is what rejects the file.
    flipped[good.size() - 7] = static_cast<char>(flipped[good.size() - 7] ^ 0x01);
    // Byte 16 is set to 2; the expected message reads this as format version 2.
    version[16] = 2;
    // Whole and with a good checksum, but its tabular list is no XML: it fails to load.
    TEditionContents broken = EmbeddedContents(QStringLiteral("2023"), QDate(2022, 10, 1));
    const QByteArray notXml("not a tabular list");
    // EditionFileBytes then seals these contents into a whole file, so the non-XML tabular data
    // set is the only fault left.
    broken.DataSets[static_cast<int>(TDataSet::Tabular)] =
        DeflateZlib({reinterpret_cast<const std::uint8_t*>(notXml.constData()),
                     static_cast<std::size_t>(notXml.size())});
    // Read faults (truncation, checksum, version) exit with 2 and give a message prefix. The
    // broken edition reads whole but fails to load, so it exits with 1 and its message is checked
    // in full. The 9-byte case keeps only the start of the file, which is still taken as an
    // edition file and measured against the 60-byte header.
    const struct {
        const char* Name;
        QByteArray Bytes;
        int Status;
        QString Message;
    } cases[] = {
        {"cut.edition", good.left(good.size() / 2), 2, QStringLiteral("is truncated: ")},
        {"mark.edition", good.left(9), 2,
         QStringLiteral("is truncated: 9 bytes, shorter than the 60-byte header")},
        {"flipped.edition", flipped, 2,
         QStringLiteral("is damaged: its SHA-256 checksum does not match its contents")},
        {"version.edition", version, 2,
         QStringLiteral("has format version 2; this program reads version 1")},
        {"broken.edition", EditionFileBytes(broken), 1, QString()},
    };
    for (const auto& c : cases) {
        const QString file = Path(c.Name);
        ASSERT_TRUE(WriteBytes(file, c.Bytes));
        // An empty Message selects the load-failure line, checked with its newline; otherwise the
        // file and the reason form the expected start of stderr.
        const QString expected = c.Message.isEmpty()
                                     ? QStringLiteral("tabulon-cli: the tabular list of the "
                                                      "edition file %1 (2023) failed to load\n")
                                           .arg(file)
                                     : QStringLiteral("tabulon-cli: %1 %2").arg(file, c.Message);
        // Each file is tried as the old side in text mode and as the new side in JSON mode.
        // Neither run may print anything on stdout, so no partial report or JSON appears.
        for (const QStringList& args :
             {QStringList{QStringLiteral("diff"), file, QStringLiteral("embedded")},
              QStringList{QStringLiteral("diff"), QStringLiteral("--json"), Edition("2023"),
                          file}}) {
            const TCliResult r = Run(args);
            EXPECT_EQ(r.Status, c.Status) << Describe(args, r);
            EXPECT_TRUE(r.Err.startsWith(expected)) << Describe(args, r);
            EXPECT_EQ(r.Out, QString()) << Describe(args, r);
        }
    }
}

// Through the built program with the official data: the embedded edition is the FY2023 order
// file exactly, and FY2020 -> FY2023 gives the counts found independently from the two files.
TEST(DiffRealData, OrderFilesAndTheEmbeddedEdition) {
    // Runs the built executable as a separate process. With the sample data embedded, the counts
    // below would not hold.
    if (!TABULON_EMBEDS_OFFICIAL_DATA)
        GTEST_SKIP() << "tabulon-cli embeds the sample data set";
    const QString order2023 = QStringLiteral(TABULON_TEST_DATA_DIR "/icd10cm_order_2023.txt");
    const QString order2020 =
        QStringLiteral(TABULON_TEST_DATA_DIR "/../icd10cm-2020/icd10cm_order_2020.txt");
    // The official order files are looked for at fixed paths from the test data directory; when
    // either is absent, the test is skipped rather than failed.
    if (!QFile::exists(order2023) || !QFile::exists(order2020))
        GTEST_SKIP() << "no FY2020 and FY2023 order files beside " TABULON_TEST_DATA_DIR;
    struct Case {
        QString Old, New;
        const char* Summary;
    };
    const Case cases[] = {
        {QStringLiteral("embedded"), order2023,
         "Summary: 0 added, 0 deleted, 0 re-described, 0 now reportable, 0 no longer reportable"},
        {order2020, order2023,
         "Summary: 2282 added, 302 deleted, 123 re-described, 0 now reportable, 91 no longer "
         "reportable"},
    };
    for (const Case& c : cases) {
        QProcess cli;
        cli.start(QStringLiteral(TABULON_CLI_PATH), {QStringLiteral("diff"), c.Old, c.New});
        // Waits up to 120 seconds. waitForFinished returns false on a timeout or when the program
        // never started, and errorString says which.
        ASSERT_TRUE(cli.waitForFinished(120000)) << cli.errorString().toStdString();
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        EXPECT_EQ(cli.exitCode(), 0) << err.toStdString();
        // Empty parts are dropped so the trailing newline leaves no empty last line. The summary
        // is then the last line, compared without its newline.
        const QStringList lines = QString::fromUtf8(cli.readAllStandardOutput())
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty()) << err.toStdString();
        EXPECT_EQ(lines.last(), QString::fromUtf8(c.Summary));
    }
}

} // namespace
