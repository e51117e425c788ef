// Rendering a page into its text and coloured runs.
#include "windows/logic/PageRenderer.h"
#include "windows/logic/WordBoundaries.h"

#include <gtest/gtest.h>

namespace {

// Each line's kind is the digit in its trailing comment; the blank line at index 3 exists only to
// pad the page.
const QStringList kLines = {
    QStringLiteral("S06 Intracranial injury"),               // 2
    QStringLiteral("    EXCLUDES 1: injury of the abdomen"), // 0
    QStringLiteral("      A - initial encounter abdomen"),   // 4
    QStringLiteral(""),                                      // 5 filler
    QStringLiteral("      S06.0X1 Concussion, abdomen."),    // 5
    QStringLiteral("  A00.9 Cholera includes ABDOMEN"),      // 3
    QStringLiteral("(A00-A09) Intestinal"),                  // 1
};
// One kind character per entry of kLines, in the same order, so kKinds[i] is the kind of
// kLines[i].
const QString kKinds = QStringLiteral("2045531");

// Keeps the runs of one exact colour, in the order the page lists them.
QList<TColourRun> RunsOf(const TRenderedPage& APage, TRgb AColour) {
    QList<TColourRun> runs;
    for (const TColourRun& run : APage.Runs)
        if (run.Colour == AColour)
            runs << run;
    return runs;
}

// Slices the page text at each run's start and length, so a run can be checked by the text it
// covers.
QStringList TextsOf(const TRenderedPage& APage, const QList<TColourRun>& ARuns) {
    QStringList texts;
    for (const TColourRun& run : ARuns)
        texts << APage.Text.mid(run.Start, run.Length);
    return texts;
}

TEST(RenderPage, ColoursLinesByKindInPaintingOrder) {
    // The pages hold 100 lines, so page 1 holds all seven lines; "S06.0X1" is the code to select,
    // and the two lists are the keywords and the type words.
    const TRenderedPage page =
        RenderPage(kLines, kKinds, 100, 1, QStringLiteral("S06.0X1"), {QStringLiteral("ABDOMEN")},
                   {QStringLiteral("INCLUDES"), QStringLiteral("EXCLUDES 1:")});
    // Every line, the last included, ends with a newline.
    EXPECT_EQ(page.Text, kLines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    ASSERT_FALSE(page.Runs.isEmpty());
    // The first run is grey over the whole text, and later runs paint over it.
    EXPECT_EQ(page.Runs.front(), (TColourRun{0, page.Text.size(), kTextGrey}));
    // Black for code and header lines, not for note ("0") or detail ("4") lines.
    EXPECT_EQ(TextsOf(page, RunsOf(page, kBlack)),
              (QStringList{kLines[0], kLines[4], kLines[5], kLines[6]}));
    EXPECT_EQ(TextsOf(page, RunsOf(page, kHeaderCodeRed)), QStringList{QStringLiteral("S06")});
    EXPECT_EQ(TextsOf(page, RunsOf(page, kSeventhCodeBlue)),
              QStringList{QStringLiteral("S06.0X1")});
    EXPECT_EQ(TextsOf(page, RunsOf(page, kFinalCodeGreen)), QStringList{QStringLiteral("A00.9")});
    // Keywords on detail lines and code lines, never on note lines; a full stop is no boundary.
    EXPECT_EQ(TextsOf(page, RunsOf(page, kKeywordFuchsia)),
              (QStringList{QStringLiteral("abdomen"), QStringLiteral("ABDOMEN")}));
    // Type words wherever they stand as whole words, in any case.
    EXPECT_EQ(TextsOf(page, RunsOf(page, kTypeWordPurple)),
              (QStringList{QStringLiteral("includes"), QStringLiteral("EXCLUDES 1:")}));
    // The selection spans exactly the code that was asked for.
    EXPECT_EQ(page.Text.mid(page.SelectedStart, page.SelectedLength), QStringLiteral("S06.0X1"));

    // Painting order: grey, black, codes, type words, keywords.
    qsizetype lastStage = 0;
    const QList<TRgb> stages = {kTextGrey, kBlack, kHeaderCodeRed, kTypeWordPurple,
                                kKeywordFuchsia};
    for (const TColourRun& run : page.Runs) {
        qsizetype stage = stages.indexOf(run.Colour);
        // Blue and green share the code stage with red, so the three code colours may come in any
        // order among themselves.
        if (run.Colour == kSeventhCodeBlue || run.Colour == kFinalCodeGreen)
            stage = 2;
        // The stage never goes down, so no run of an earlier stage follows a later one.
        EXPECT_GE(stage, lastStage);
        lastStage = stage;
    }
}

TEST(RenderPage, PagesAnchorsAndSelection) {
    // With three lines a page, page 2 covers indexes 3 to 5, so the text begins with the empty
    // filler line's newline.
    const TRenderedPage second = RenderPage(kLines, kKinds, 3, 2, QStringLiteral("A00.9"), {}, {});
    EXPECT_EQ(
        second.Text,
        QStringLiteral("\n      S06.0X1 Concussion, abdomen.\n  A00.9 Cholera includes ABDOMEN\n"));
    EXPECT_EQ(second.OriginalLine, 3); // anchors among lines 1..4: 2, 0, 4
    EXPECT_EQ(second.Text.mid(second.SelectedStart, second.SelectedLength),
              QStringLiteral("A00.9"));
    // "A00" is only a prefix of "A00.9" on that page, so nothing is selected.
    const TRenderedPage unknown = RenderPage(kLines, kKinds, 3, 2, QStringLiteral("A00"), {}, {});
    EXPECT_EQ(unknown.SelectedStart, -1); // whole token only
    // Page 9 lies past all seven lines and gives an empty text.
    const TRenderedPage past = RenderPage(kLines, kKinds, 3, 9, QString(), {}, {});
    EXPECT_TRUE(past.Text.isEmpty());
    EXPECT_EQ(past.OriginalLine, 0);
}

TEST(WordBoundaries, WholeWordRules) {
    // Each case holds the word, the text and whether the word is found in it as a whole word.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"ABDOMEN", "PAIN IN ABDOMEN", true},
        {"ABDOMEN", "(ABDOMEN)", true},
        {"ABDOMEN", "ABDOMEN.", false},
        {"ABDOMEN", "ABDOMINAL", false},
        {"ABDOMEN", "ABDOMENS ABDOMEN", true},
        {"X-RAY", "AN X-RAY", true},
        {"RAY", "X-RAY", true},
        {"ABDOMEN", "[ABDOMEN]", true},
        {"ABDOMEN", "ABDOMEN;", false},
        {"", "ANY", false},
    };
    for (const auto& [word, text, found] : cases)
        EXPECT_EQ(ContainsWord(QLatin1String(word), QLatin1String(text)), found)
            << word << " in " << text;
    QList<qsizetype> positions, lengths;
    // "Abdomen" at index 7 matches despite its case, while "Abdomen." at index 16 is no match
    // because the full stop follows it.
    FindWordPositions(QStringLiteral("gas in abdomen, Abdomen."),
                      {QStringLiteral("ABDOMEN"), QStringLiteral("GAS")}, positions, lengths);
    // Positions follow the order of the searched words rather than the text, so ABDOMEN (7) comes
    // before GAS (0).
    EXPECT_EQ(positions, (QList<qsizetype>{7, 0}));
    EXPECT_EQ(lengths, (QList<qsizetype>{7, 3}));
}

} // namespace
