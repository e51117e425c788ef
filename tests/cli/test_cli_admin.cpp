// tabulon-cli admin: the administrator tool's operations from the command line, on the embedded
// sample data set and small files, with their paths given or left to the defaults.
#include "cli/CliTestRun.h"
#include "engine/Compression.h"
#include "engine/EngineGlobals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fixture for the admin operations. Every run goes through the admin subcommand, and the file
// helpers work under FRoot, the base fixture's directory, so each test gets its own files.
class CliAdmin : public CliTest {
  protected:
    // Runs "tabulon-cli admin AArgs".
    TCliResult Run(QStringList AArgs) {
        // AArgs is taken by value, so prepending "admin" changes only this copy. Tests then list
        // just the operation and its arguments.
        AArgs.prepend(QStringLiteral("admin"));
        return CliTest::Run(AArgs);
    }
    // Only joins the name to the root directory and never checks that the file exists. That lets
    // the same helper name inputs, outputs a command has yet to create, and paths meant to be
    // missing.
    QString Path(const char* AName) const { return FRoot.filePath(QLatin1String(AName)); }
    // Creates or truncates the file and writes the bytes. A failed open is only a non-fatal
    // expectation, so the test goes on and its later checks fail instead.
    QString Write(const char* AName, const QByteArray& ABytes) const {
        QFile file(Path(AName));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ABytes);
        return file.fileName();
    }
    // Gives an empty array when the file cannot be opened. A missing output then compares as empty
    // rather than stopping the test, so a missing file and an empty one look the same here.
    QByteArray Read(const QString& APath) const {
        QFile file(APath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// order-files takes the order file and six output paths in a fixed order. The test reads back only
// "c", and "s" later on.
TEST_F(CliAdmin, DerivesTheOrderFilesIntoTheNamedPaths) {
    // Two records, one flagged 0 and one flagged 1. Only the flagged one is counted as valid and
    // reaches "c": A000 is written as A00.0, followed by its long description.
    const QString order = Write(
        "order.txt",
        "00001 A00     0 Cholera                                                      Cholera\r\n"
        "00002 A000    1 Cholera due to Vibrio cholerae 01, biovar cholerae           Cholera due "
        "to Vibrio cholerae 01, biovar cholerae\r\n");
    QStringList args{QStringLiteral("order-files"), order};
    for (const char* name : {"s", "l", "sf", "lf", "c", "cl"})
        args << Path(name);
    const TCliResult r = Run(args);
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    // Total counts both records; the valid count is the flagged one.
    EXPECT_EQ(r.Out, QStringLiteral("Total: 2, Valide Code: 1\n"));
    EXPECT_EQ(Read(Path("c")),
              QByteArray("A00.0     Cholera due to Vibrio cholerae 01, biovar cholerae\r\n"));

    // Snapshot of "s" from the good run, so the failed run below can be shown to leave it
    // untouched.
    const QByteArray before = Read(Path("s"));
    // Same seven-argument shape, but the input does not exist.
    const TCliResult missing = Run({QStringLiteral("order-files"), Path("none.txt"), Path("s"),
                                    Path("l"), Path("sf"), Path("lf"), Path("c"), Path("cl")});
    EXPECT_EQ(missing.Status, 2); // an unreadable input, as for every command
    EXPECT_TRUE(missing.Err.startsWith(QStringLiteral("tabulon-cli: cannot open")))
        << missing.Err.toStdString();
    // The failure is reported only on stderr.
    EXPECT_TRUE(missing.Out.isEmpty());
    EXPECT_EQ(Read(Path("s")), before); // the files of the earlier run stay as they were
}

// The keyword steps chain through files. prepare-kw writes the input of arrange-kw, and arrange-kw
// writes the inputs of extract-kw and distinct-kw, so the order of the runs matters.
TEST_F(CliAdmin, RunsTheKeywordFileWorkflow) {
    // The third line is refused and reported on stderr with its line number, yet the status stays
    // 0 and the other two lines are kept.
    const QString kw = Write("kw.txt", "A00 vibrio, cholera\r\nB01 Cholera fever\r\nA001 bad\r\n");
    TCliResult r = Run({QStringLiteral("prepare-kw"), kw});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Err,
              QStringLiteral("tabulon-cli: Invalid line 3 (error code definition): A001 bad\n"));
    // The output sits beside the input, named by appending "-New.txt" to the whole input name
    // (kw.txt-New.txt). Each kept line has its code padded to nine columns ("A00" plus six spaces)
    // and a trailing comma.
    const QString prepared = kw + QStringLiteral("-New.txt");
    EXPECT_EQ(Read(prepared),
              QByteArray("A00      vibrio, cholera,\r\nB01      Cholera fever,\r\n"));

    // With --multi-word-only, only B01's two-word "Cholera fever" is kept. A00's keywords,
    // "vibrio" and "cholera", are one word each.
    r = Run({QStringLiteral("arrange-kw"), QStringLiteral("--multi-word-only"), prepared,
             Path("arr.txt"), Path("dist.txt")});
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(Read(Path("arr.txt")), QByteArray("B01      Cholera fever,\r\n"));
    // This second run overwrites both outputs. The distinct list comes out in alphabetical order
    // with each word capitalized, and "cholera" from A00 appears once.
    r = Run({QStringLiteral("arrange-kw"), QStringLiteral("--capitalize"), prepared,
             Path("arr.txt"), Path("dist.txt")});
    EXPECT_EQ(Read(Path("dist.txt")), QByteArray("Cholera\r\nCholera Fever\r\nVibrio\r\n"));

    // extract-kw writes arr.txt plus "-Verify.txt". Each keyword is followed by its code on its
    // own line, indented nine spaces.
    r = Run({QStringLiteral("extract-kw"), Path("arr.txt"), Path("dist.txt")});
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(Read(Path("arr.txt") + QStringLiteral("-Verify.txt")),
              QByteArray("Cholera\r\n         A00\r\nCholera Fever\r\n         B01\r\nVibrio\r\n   "
                         "      A00\r\n"));

    // The counts by number of words are: 3 keywords in all, 2 of one word, 1 of two, none of three
    // or four.
    r = Run({QStringLiteral("distinct-kw"), Path("dist.txt")});
    EXPECT_EQ(r.Out, QStringLiteral("Total: 3, 1: 2, 2: 1, 3: 0, 4: 0\n"));
}

// zip turns each of the eight named sources in a folder into a stream and prints each written path
// on its own line.
TEST_F(CliAdmin, ZipsTheSourcesOfAFolder) {
    QDir(FRoot.path()).mkdir(QStringLiteral("src"));
    const QString folder = Path("src");
    for (const char* stem :
         {"icd10cm_index_%1.xml", "icd10cm_eindex_%1.xml", "icd10cm_drug_%1.xml",
          "icd10cm_neoplasm_%1.xml", "icd10cm_tabular_%1.xml", "CodeKeywords%1.txt",
          "SpecialKWs%1.txt", "ReportableCodesShort%1.txt"}) {
        // Each source holds its own path as content, so an inflated stream can be matched to the
        // file it came from.
        QFile file(folder + QLatin1Char('/') + QString::fromLatin1(stem).arg(DataYear));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(file.fileName().toUtf8());
    }
    const TCliResult r = Run({QStringLiteral("zip"), folder});
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    // SkipEmptyParts drops the empty piece after the final newline, leaving one entry per written
    // stream.
    const QStringList written = r.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(written.size(), 8);
    // The test relies on the streams being printed in the order of the list, so the last one
    // belongs to ReportableCodesShort.
    const QByteArray stream = Read(written.last());
    for (const QString& file : written)
        EXPECT_TRUE(Read(file).startsWith("\x78\xDA")) << file.toStdString();
    EXPECT_TRUE(stream.startsWith("\x78\xDA"));
    // Inflating the last stream must give back exactly the path stored in its source, which shows
    // that the content survives the round trip.
    EXPECT_EQ(InflateZlib(std::span(reinterpret_cast<const std::uint8_t*>(stream.constData()),
                                    static_cast<std::size_t>(stream.size()))),
              (folder + QStringLiteral("/ReportableCodesShort%1.txt").arg(DataYear)).toStdString());
}

TEST_F(CliAdmin, ReportsFailuresWithTheirStatus) {
    // A source missing part-way through the zip: the streams before it are written, status 1.
    QDir(FRoot.path()).mkdir(QStringLiteral("src"));
    const QString folder = Path("src");
    // Only the first source exists. zip writes its stream, then stops at the second source and
    // names it on stderr.
    QFile index(folder + QStringLiteral("/icd10cm_index_%1.xml").arg(DataYear));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("<index/>");
    index.close();
    TCliResult r = Run({QStringLiteral("zip"), folder});
    EXPECT_EQ(r.Status, 1);
    // The stream name is the source name with .xml replaced by .dzip.
    EXPECT_EQ(r.Out, folder + QStringLiteral("/icd10cm_index_%1.dzip\n").arg(DataYear));
    EXPECT_TRUE(r.Err.contains(QStringLiteral("icd10cm_eindex_%1.xml").arg(DataYear)))
        << r.Err.toStdString();

    // An order file that cannot be created: nothing is counted or written, status 2.
    r = Run(
        {QStringLiteral("stat"), QStringLiteral("--order-file"), Path("no/such/dir/order.txt")});
    // The order file's directory does not exist, so stat fails with status 2. The empty stdout
    // shows it stops before printing any counts.
    EXPECT_EQ(r.Status, 2);
    EXPECT_TRUE(r.Out.isEmpty()) << r.Out.toStdString();
    EXPECT_TRUE(r.Err.startsWith(QStringLiteral("tabulon-cli: cannot create")))
        << r.Err.toStdString();

    // Only a non-zero status is required here, together with no output file being left behind.
    r = Run({QStringLiteral("compress"), Path("none.txt"), Path("none.dzip")});
    EXPECT_NE(r.Status, 0);
    EXPECT_FALSE(QFile::exists(Path("none.dzip")));
}

TEST_F(CliAdmin, StatisticsAndCodeTextsOnTheEmbeddedData) {
    // stat writes the program's own order file from the embedded data. Of its three output lines,
    // the first two are checked by their labels.
    TCliResult r = Run({QStringLiteral("stat"), QStringLiteral("--order-file"), Path("order.txt")});
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    const QStringList out = r.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(out.size(), 3);
    EXPECT_TRUE(out[0].startsWith(QStringLiteral("DLines : ")));
    EXPECT_TRUE(out[1].startsWith(QStringLiteral("ChpNum : ")));
    EXPECT_FALSE(Read(Path("order.txt")).isEmpty());

    // code-text with --no-comma writes codes.txt and reports a count on stdout.
    r = Run({QStringLiteral("code-text"), QStringLiteral("--no-comma"), Path("codes.txt")});
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.startsWith(QStringLiteral("UnArrangedKW number: "))) << r.Out.toStdString();
    EXPECT_FALSE(Read(Path("codes.txt")).isEmpty());

    r = Run({QStringLiteral("all-codes"), Path("all.txt")});
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    // The reportable codes of the program's own order file, in the same order.
    QStringList fromOrder, fromAll;
    // Rebuilds the expected all-codes output from order.txt. A line with "1" at column 9 is
    // reportable, and cutting out columns 9 and 10 gives the form that all-codes writes.
    for (const QString& line : QString::fromUtf8(Read(Path("order.txt")))
                                   .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (line.mid(9, 1) == QLatin1String("1"))
            fromOrder << line.left(9) + line.mid(11);
    fromAll =
        QString::fromUtf8(Read(Path("all.txt"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_FALSE(fromAll.isEmpty());
    // Comparing the whole lists requires the same codes, the same order and nothing extra.
    EXPECT_EQ(fromAll, fromOrder);
}

// The empty operation stands for plain "admin --help". Each form must give status 0, nothing on
// stderr, and usage text naming "admin <operation>".
TEST_F(CliAdmin, HelpAfterAnOperationPrintsTheHelp) {
    for (const char* operation :
         {"", "stat", "order-files", "distinct-kw", "prepare-kw", "all-codes"})
        for (const char* form : {"--help", "-h"}) {
            // *operation is false only for the empty C string, which takes the branch without an
            // operation.
            const TCliResult r = *operation ? Run({QLatin1String(operation), QLatin1String(form)})
                                            : Run({QLatin1String(form)}); // admin --help
            EXPECT_EQ(r.Status, 0) << operation << ' ' << form << ": " << r.Err.toStdString();
            EXPECT_EQ(r.Err, QString()) << operation << ' ' << form;
            EXPECT_TRUE(r.Out.startsWith(QLatin1String("usage: tabulon-cli")))
                << operation << ' ' << form;
            // For the empty operation this only asks for "admin " to appear.
            EXPECT_TRUE(r.Out.contains(QLatin1String("admin ") + QLatin1String(operation)))
                << operation << ' ' << form;
        }
}

TEST_F(CliAdmin, RefusesUnknownCommandsOptionsAndArgumentCounts) {
    // In order: an unknown operation, an extra argument, an option arrange-kw does not take, too
    // few paths for arrange-kw, for order-files and for compress. Each must end with status 2 and
    // the tool's prefix on stderr.
    const QStringList bad[] = {
        {QStringLiteral("bogus")},
        {QStringLiteral("stat"), QStringLiteral("extra")},
        {QStringLiteral("arrange-kw"), QStringLiteral("--no-comma")},
        {QStringLiteral("arrange-kw"), QStringLiteral("only-one")},
        {QStringLiteral("order-files"), QStringLiteral("a"), QStringLiteral("b")},
        {QStringLiteral("compress"), QStringLiteral("a")},
    };
    for (const QStringList& args : bad) {
        const TCliResult r = Run(args);
        EXPECT_EQ(r.Status, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.Err.startsWith(QStringLiteral("tabulon-cli: "))) << r.Err.toStdString();
    }
}

} // namespace
