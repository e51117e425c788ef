// tabulon-cli find on the embedded sample data set: ranked lines, the correction line, JSON,
// the limit, and the exit statuses. The index is kept in a temporary cache folder.
#include "cli/CliTestRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Fixture for find that sends the search index into a cache folder under the temporary root.
class FindCommand : public CliTest {
  protected:
    void SetUp() override {
        CliTest::SetUp();
        // Set after CliTest::SetUp, because FRoot must already exist for the cache path to lie
        // under it.
        qputenv("XDG_CACHE_HOME", (FRoot.path() + QStringLiteral("/cache")).toUtf8());
    }
    // Adds the subcommand name in front, so the cases list only find's own arguments.
    TCliResult Find(const QStringList& AArgs) {
        return Run(QStringList{QStringLiteral("find")} + AArgs);
    }
};

TEST_F(FindCommand, PrintsRankedCodesOnePerLine) {
    // A null FirstLine skips the first-line check. A Lines value of -1 skips the line-count check.
    struct TCase {
        QStringList Args;
        const char* FirstLine;
        int Lines;
    };
    // The --limit 1 case checks only the count: exactly one line, whichever code ranks first.
    const TCase cases[] = {
        // Through the index entry "Typhus -- see Typhoid".
        {{QStringLiteral("typhus")},
         "A01.00   * Typhoid fever, unspecified  [A01 Typhoid and paratyphoid fevers]",
         -1},
        // A code as typed: the code first; a header code has no "*".
        {{QStringLiteral("a000")},
         "A00.0    * Cholera due to Vibrio cholerae 01, biovar cholerae  [A00 Cholera]",
         1},
        {{QStringLiteral("A01")},
         "A01        Typhoid and paratyphoid fevers  [A01 Typhoid and paratyphoid fevers]",
         -1},
        {{QStringLiteral("--limit"), QStringLiteral("1"), QStringLiteral("cholera")}, nullptr, 1},
        // Words in any order, split over several arguments.
        {{QStringLiteral("fever"), QStringLiteral("typhoid")}, nullptr, -1},
    };
    // Every case must exit with 0, print at least one line and write nothing to standard error.
    for (const TCase& entry : cases) {
        const TCliResult result = Find(entry.Args);
        ASSERT_EQ(result.Status, 0) << Describe(entry.Args, result);
        // SkipEmptyParts drops the empty piece after the final newline, so lines counts only
        // result lines.
        const QStringList lines = result.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        if (entry.FirstLine) {
            EXPECT_EQ(lines.front(), QString::fromUtf8(entry.FirstLine))
                << Describe(entry.Args, result);
        }
        if (entry.Lines >= 0) {
            EXPECT_EQ(lines.size(), entry.Lines) << Describe(entry.Args, result);
        }
        EXPECT_EQ(result.Err, QString()) << Describe(entry.Args, result);
    }
}

TEST_F(FindCommand, SaysWhatItCorrected) {
    // With a misspelled word, the first line reports the corrected query and the second line holds
    // the first result.
    const TCliResult result = Find({QStringLiteral("typhod fever")});
    ASSERT_EQ(result.Status, 0) << Describe({QStringLiteral("typhod fever")}, result);
    const QStringList lines = result.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    // An em dash (U+2014) separates the corrected query from the query as typed.
    EXPECT_EQ(
        lines[0],
        QStringLiteral("Showing results for typhoid fever \u2014 search instead for typhod fever"));
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("A01.0"))) << lines[1].toStdString();
}

// What the search made of the query goes to standard error, and into the JSON as hints: a
// rule-out is not a diagnosis; an abbreviation nothing knows is searched as typed.
TEST_F(FindCommand, SaysWhatItMadeOfTheQuery) {
    // The words after "r/o" are not searched as a diagnosis. No A00 line appears, and typhoid
    // still comes first.
    const TCliResult ruledOut = Find({QStringLiteral("typhoid r/o cholera")});
    ASSERT_EQ(ruledOut.Status, 0) << ruledOut.Err.toStdString();
    EXPECT_TRUE(ruledOut.Err.contains(QStringLiteral("not a diagnosis")))
        << ruledOut.Err.toStdString();
    EXPECT_FALSE(ruledOut.Out.contains(QStringLiteral("A00"))) << ruledOut.Out.toStdString();
    EXPECT_TRUE(ruledOut.Out.startsWith(QLatin1String("A01"))) << ruledOut.Out.toStdString();

    // An unknown abbreviation finds nothing, so the exit status is 1. The JSON is still written,
    // with exactly one hint and no correctedQuery member.
    const TCliResult unknown = Find({QStringLiteral("--json"), QStringLiteral("XQZV")});
    EXPECT_EQ(unknown.Status, 1);
    const QJsonObject object = QJsonDocument::fromJson(unknown.Out.toUtf8()).object();
    const QJsonArray hints = object.value(QStringLiteral("hints")).toArray();
    ASSERT_EQ(hints.size(), 1) << unknown.Out.toStdString();
    EXPECT_TRUE(hints[0].toString().startsWith(QLatin1String("No abbreviation known for")));
    EXPECT_FALSE(object.contains(QStringLiteral("correctedQuery")));
}

TEST_F(FindCommand, JsonHoldsTheSameResults) {
    // Uses the --limit=2 form with an equals sign, unlike the separate argument used in the other
    // tests.
    const TCliResult result =
        Find({QStringLiteral("--json"), QStringLiteral("--limit=2"), QStringLiteral("typhod")});
    ASSERT_EQ(result.Status, 0) << result.Err.toStdString();
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(result.Out.toUtf8(), &error).object();
    // The parse error is checked first, so output that is not JSON fails here rather than through
    // empty fields.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << result.Out.toStdString();
    EXPECT_EQ(object.value(QStringLiteral("query")).toString(), QStringLiteral("typhod"));
    EXPECT_EQ(object.value(QStringLiteral("correctedQuery")).toString(), QStringLiteral("typhoid"));
    const QJsonArray results = object.value(QStringLiteral("results")).toArray();
    ASSERT_EQ(results.size(), 2);
    const QJsonObject first = results[0].toObject();
    EXPECT_TRUE(first.value(QStringLiteral("code")).toString().startsWith(QLatin1String("A01")));
    EXPECT_EQ(first.value(QStringLiteral("category")).toString(), QStringLiteral("A01"));
    EXPECT_EQ(first.value(QStringLiteral("categoryTitle")).toString(),
              QStringLiteral("Typhoid and paratyphoid fevers"));
    // Only the type of reportable is checked, not its value.
    EXPECT_TRUE(first.value(QStringLiteral("reportable")).isBool());
    EXPECT_FALSE(first.value(QStringLiteral("description")).toString().isEmpty());
}

TEST_F(FindCommand, FailsClearly) {
    struct TCase {
        QStringList Args;
        // Message must be a prefix of standard error, and standard output must stay empty.
        int Status;
        const char* Message;
    };
    // Usage errors exit with 2 and an empty result with 1. For a non-numeric --limit only the
    // "tabulon-cli: " prefix is checked.
    const TCase cases[] = {
        {{}, 2, "tabulon-cli: find needs a query"},
        {{QStringLiteral("--json")}, 2, "tabulon-cli: find needs a query"},
        {{QStringLiteral("--limit"), QStringLiteral("x"), QStringLiteral("cholera")},
         2,
         "tabulon-cli: "},
        {{QStringLiteral("--limit"), QStringLiteral("0"), QStringLiteral("cholera")},
         2,
         "tabulon-cli: --limit must be 1 or more"},
        {{QStringLiteral("xyzzyq")}, 1, "tabulon-cli: no code found for xyzzyq"},
    };
    for (const TCase& entry : cases) {
        const TCliResult result = Find(entry.Args);
        EXPECT_EQ(result.Status, entry.Status) << Describe(entry.Args, result);
        // startsWith lets the message carry more text after the expected prefix.
        EXPECT_TRUE(result.Err.startsWith(QLatin1String(entry.Message)))
            << Describe(entry.Args, result);
        EXPECT_EQ(result.Out, QString()) << Describe(entry.Args, result);
    }
}

} // namespace
