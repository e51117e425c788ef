// An edition file prepared from the official release, zipped as it is published, answers as the
// edition built into tabulon-cli: the same output, errors and exit status for a check of every
// valid code and for look-ups in the tabular list, the indexes and the keywords. Runs the built
// tabulon-cli, which embeds the official data; skipped without the official files.
#include "engine/BuildConfig.h"
#include "engine/admin/OrderFile.h"
#include "support/ReleaseFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The folder that holds the official release files. The test skips, rather than fails, when any of
// the six files it needs is missing there.
const QString kDataDir = QStringLiteral(TABULON_TEST_DATA_DIR);
// Year put into each file name: a year Y gives names such as icd10cm_tabular_Y.xml and
// icd10cm_order_Y.txt.
const QString kYear = QStringLiteral(TABULON_DATA_YEAR);

// Result of one tabulon-cli run. Status stays -1 when the process did not end normally, so a crash
// never matches a real exit code.
struct TRun {
    int Status = -1;
    QByteArray Out, Err;
};

class EditionRealData : public testing::Test {
  protected:
    void SetUp() override {
        // When the build embeds only the sample data, its answers could not equal those of an
        // edition prepared from the official files, so the test cannot apply.
        if (!TABULON_EMBEDS_OFFICIAL_DATA)
            GTEST_SKIP() << "tabulon-cli embeds the sample data set";
        // FRoot holds the zips, the prepared edition and valid.txt, so every Path call depends on
        // it being valid.
        ASSERT_TRUE(FRoot.isValid());
    }
    // The default timeout is 180000 ms (three minutes), because the check command runs over every
    // valid code in the official list.
    TRun Cli(const QStringList& AArgs, int ATimeoutMs = 180000) {
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // ProgramData, AppData and XDG_CACHE_HOME all point into FRoot, so both runs read and
        // write only there and start from the same state.
        environment.insert(QStringLiteral("ProgramData"), FRoot.path());
        environment.insert(QStringLiteral("AppData"), FRoot.path());
        environment.insert(QStringLiteral("XDG_CACHE_HOME"),
                           FRoot.filePath(QStringLiteral("cache")));
        cli.setProcessEnvironment(environment);
        cli.start(QStringLiteral(TABULON_CLI_PATH), AArgs);
        TRun run;
        // A timeout only records a failure; the run still returns whatever output was read.
        EXPECT_TRUE(cli.waitForFinished(ATimeoutMs)) << cli.errorString().toStdString();
        // exitCode is used only after a normal exit; any other ending gives -1.
        run.Status = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
        run.Out = cli.readAllStandardOutput();
        run.Err = cli.readAllStandardError();
        return run;
    }
    // Path("x") gives the full path of x inside FRoot.
    QString Path(const char* AName) const { return FRoot.filePath(QLatin1String(AName)); }
    QTemporaryDir FRoot;
};

TEST_F(EditionRealData, AnswersAsTheEmbeddedEdition) {
    QStringList tables;
    // Five table files: the tabular list, the disease index, the external-cause index, the drug
    // table and the neoplasm table.
    for (const char* kind : {"tabular", "index", "eindex", "drug", "neoplasm"})
        tables << QStringLiteral("icd10cm_%1_%2.xml").arg(QLatin1String(kind), kYear);
    const QString order = QStringLiteral("icd10cm_order_%1.txt").arg(kYear);
    for (const QString& file : tables + QStringList{order})
        if (!QFile::exists(kDataDir + QLatin1Char('/') + file))
            GTEST_SKIP() << "no " << file.toStdString() << " in " << kDataDir.toStdString();

    QString error;
    // Tables and order go into two separate zips, the two inputs that prepare-edition takes.
    ASSERT_TRUE(ZipFiles(kDataDir, tables, Path("tables.zip"), error)) << error.toStdString();
    ASSERT_TRUE(ZipFiles(kDataDir, {order}, Path("order.zip"), error)) << error.toStdString();
    const TRun prepared =
        Cli({QStringLiteral("admin"), QStringLiteral("prepare-edition"), Path("tables.zip"),
             Path("order.zip"), QStringLiteral("-o"), Path("official.edition")});
    ASSERT_EQ(prepared.Status, 0) << prepared.Err.toStdString();
    // The summary must name the edition and the year. The effective date that follows is not
    // checked.
    EXPECT_TRUE(prepared.Out.contains(
        QStringLiteral("Edition: ICD-10-CM %1, effective ").arg(kYear).toUtf8()))
        << prepared.Out.toStdString();

    QHash<QString, QString> valid;
    // The keys of valid become the codes written to valid.txt and counted in the check summary.
    ASSERT_TRUE(ReadOrderFileCodes(kDataDir + QLatin1Char('/') + order, true, valid, &error))
        << error.toStdString();
    QStringList codes = valid.keys();
    // Sorting makes valid.txt the same on every run. Each code gets its own line, and the last
    // line also ends with a newline.
    std::sort(codes.begin(), codes.end());
    ASSERT_TRUE(WriteBytes(Path("valid.txt"),
                           (codes.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()));

    // Each command runs twice: once on the embedded data, once with --edition. The two code
    // look-ups are a full code with a seventh character and a three-character code.
    const QStringList commands[] = {
        {QStringLiteral("check"), Path("valid.txt")},
        {QStringLiteral("code"), QStringLiteral("S72.001A")},
        {QStringLiteral("code"), QStringLiteral("E11")},
        {QStringLiteral("index"), QStringLiteral("disease"), QStringLiteral("Fracture")},
        {QStringLiteral("index"), QStringLiteral("drug"), QStringLiteral("Methamphetamine")},
        {QStringLiteral("index"), QStringLiteral("neoplasm"), QStringLiteral("lung")},
        {QStringLiteral("keywords"), QStringLiteral("diabetes")},
    };
    for (const QStringList& command : commands) {
        const TRun embedded = Cli(command);
        const TRun edition =
            Cli(QStringList{QStringLiteral("--edition"), Path("official.edition")} + command);
        const std::string what = command.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(edition.Status, embedded.Status) << what;
        // Outputs are compared as bytes. EXPECT_TRUE keeps a long check output out of the failure
        // message.
        EXPECT_TRUE(edition.Out == embedded.Out) << what << ": the outputs differ";
        EXPECT_EQ(edition.Err.toStdString(), embedded.Err.toStdString()) << what;
        // Two empty outputs would compare equal, so the embedded output must not be empty.
        EXPECT_FALSE(embedded.Out.isEmpty()) << what;
        // For check, every valid code must count as reportable. For example, N codes must give
        // "Checked N codes: N reportable, 0 headers, 0 unknown".
        if (command.first() == QLatin1String("check")) {
            EXPECT_TRUE(edition.Out.endsWith(
                QStringLiteral("Checked %1 codes: %1 reportable, 0 headers, 0 unknown\n")
                    .arg(codes.size())
                    .toUtf8()));
        }
    }
}

} // namespace
