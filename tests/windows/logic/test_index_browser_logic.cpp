// Searching, paging and code texts of the index and table windows, without a widget.
#include "windows/logic/IndexCodeText.h"
#include "windows/logic/IndexFixture.h"
#include "windows/logic/IndexSearch.h"
#include "windows/logic/Paging.h"

#include <gtest/gtest.h>

namespace {

// Keeps the terms' order, so list comparisons also check the order of the search results.
QStringList TitlesOf(const QList<const TTerm*>& ATerms) {
    QStringList titles;
    for (const TTerm* term : ATerms)
        titles << term->FTitle;
    return titles;
}

// Outer blanks, tabs, line breaks and control characters such as \x01 and \x1f are dropped, while
// blanks inside stay, so "aB c" gives "AB C". Only a to z are capitalised; digits, punctuation and
// "é" pass through unchanged.
TEST(SearchTextOf, TrimsBlanksAndControlsAndCapitalisesOnlyAsciiLetters) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"   ", ""},        {" ab", "AB"}, {"\tAb \r\n", "AB"},
        {"aB c", "AB C"}, {"2,4-d", "2,4-D"}, {"é", "é"},    {"\x01x\x1f", "X"},
    };
    for (const auto& [box, expected] : cases)
        EXPECT_EQ(SearchTextOf(QString::fromUtf8(box)), QString::fromUtf8(expected)) << box;
}

// The title is cut to the search text's length and compared with only its a to z upper-cased. So
// "abscess" matches "ABS", an empty search matches every title, and a search longer than the title
// never matches.
TEST(TitleStartsWith, ComparesTheTitleCutToTheSearchLength) {
    struct TCase {
        const char* Title;
        const char* Search;
        bool Match;
    } const cases[] = {
        {"Abscess", "", true},     {"Abscess", "AB", true},
        {"abscess", "ABS", true},  {"Abscess", "ABSCESSES", false},
        {"Abscess", "BS", false},  {"Fall, falling", "FALL,", true},
        {"éclampsia", "é", true}, // only a-z are folded: é and É stay apart
        {"Éclampsia", "é", false}, {"éclampsia", "E", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TitleStartsWith(QString::fromUtf8(c.Title), QString::fromUtf8(c.Search)), c.Match)
            << c.Title << " / " << c.Search;
}

// Builds a fresh drug list for each test: groups "#", "A" and "B" in that order, eight main terms,
// and two titles ("Butter (A)" and "abacus") filed under a letter they do not begin with.
class MainTermSearch : public testing::Test {
  protected:
    void SetUp() override {
        TAlphaLetter& hash = AddLetter(FDrugs, QStringLiteral("#"));
        AddMain(hash, QStringLiteral("2,4-D (dichlorophen-oxyacetic acid) "));
        AddMain(hash, QStringLiteral("2-propanol"));
        AddMain(hash, QStringLiteral("4-Aminophenol"));
        TAlphaLetter& a = AddLetter(FDrugs, QStringLiteral("A"));
        AddMain(a, QStringLiteral("Abacavir"));
        AddMain(a, QStringLiteral("Acetaminophen"));
        // A title under a letter it does not begin with is only found through that letter.
        AddMain(a, QStringLiteral("Butter (A)"));
        TAlphaLetter& b = AddLetter(FDrugs, QStringLiteral("B"));
        AddMain(b, QStringLiteral("Baclofen"));
        AddMain(b, QStringLiteral("abacus"));
    }
    TAlphaLetterList FDrugs;
};

TEST_F(MainTermSearch, EmptyTextListsEveryMainTermInLetterOrder) {
    // Eight is every main term of the three groups, and the first comes from "#", the first group;
    // a null list gives nothing.
    EXPECT_EQ(SearchMainTerms(&FDrugs, {}, TLetterRule::Exact).size(), 8);
    EXPECT_EQ(TitlesOf(SearchMainTerms(&FDrugs, {}, TLetterRule::Exact)).first(),
              QStringLiteral("2,4-D (dichlorophen-oxyacetic acid) "));
    EXPECT_TRUE(SearchMainTerms(nullptr, {}, TLetterRule::Exact).isEmpty());
}

// The search text's first character picks the first group whose letter matches under the rule, and
// only that group's titles are compared. So "AB" finds Abacavir, but neither Acetaminophen nor
// "abacus" under B.
TEST_F(MainTermSearch, OnlyTheFirstMatchingLetterIsSearched) {
    struct TCase {
        const char* Search;
        TLetterRule Rule;
        QStringList Titles;
    } const cases[] = {
        {"A", TLetterRule::Exact, {QStringLiteral("Abacavir"), QStringLiteral("Acetaminophen")}},
        {"AB", TLetterRule::Exact, {QStringLiteral("Abacavir")}}, // not "abacus" under B
        {"B", TLetterRule::Exact, {QStringLiteral("Baclofen")}},  // not "Butter" under A
        {"2,4",
         TLetterRule::DigitsInHash,
         {QStringLiteral("2,4-D (dichlorophen-oxyacetic acid) ")}},
        {"4", TLetterRule::DigitsInHash, {QStringLiteral("4-Aminophenol")}},
        {"2", TLetterRule::Exact, {}},        // the index rule knows no "#" group
        {"0", TLetterRule::DigitsInHash, {}}, // 0 is not one of the digits of "#"
        {"#", TLetterRule::Exact, {}},        // the group's own title matches no title
        {"Q", TLetterRule::Exact, {}},
        {"AZ", TLetterRule::Exact, {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TitlesOf(SearchMainTerms(&FDrugs, QString::fromUtf8(c.Search), c.Rule)), c.Titles)
            << c.Search;
}

// Only the table rule lets "#" stand for a digit, and then only 1 to 9. Letters compare
// case-sensitively, so "N" does not take 'n'.
TEST(LetterMatches, HashTakesDigitsOneToNineOnlyUnderTheTableRule) {
    for (char digit = '1'; digit <= '9'; ++digit)
        EXPECT_TRUE(
            LetterMatches(QStringLiteral("#"), QLatin1Char(digit), TLetterRule::DigitsInHash));
    EXPECT_FALSE(LetterMatches(QStringLiteral("#"), QLatin1Char('0'), TLetterRule::DigitsInHash));
    EXPECT_FALSE(LetterMatches(QStringLiteral("#"), QLatin1Char('5'), TLetterRule::Exact));
    EXPECT_FALSE(LetterMatches(QStringLiteral("A"), QLatin1Char('5'), TLetterRule::DigitsInHash));
    EXPECT_TRUE(LetterMatches(QStringLiteral("N"), QLatin1Char('N'), TLetterRule::Exact));
    EXPECT_FALSE(LetterMatches(QStringLiteral("N"), QLatin1Char('n'), TLetterRule::Exact));
}

// An empty text lists the three direct sub-terms but not "neck" below "femur", and "F" finds
// "femur" and "Fibula" whatever their case. The trail runs from the main term down to the term
// itself, so a main term's trail holds only that term.
TEST(SubTermSearch, FiltersTheSubTermsAndTrailRunsFromTheMainTerm) {
    TAlphaLetterList list;
    TTerm& main = AddMain(AddLetter(list, QStringLiteral("F")), QStringLiteral("Fracture"));
    TTerm& femur = AddSub(main, QStringLiteral("femur"));
    AddSub(main, QStringLiteral("Fibula"));
    AddSub(main, QStringLiteral("hip"));
    TTerm& neck = AddSub(femur, QStringLiteral("neck"));
    EXPECT_EQ(SearchSubTerms(main, {}).size(), 3);
    EXPECT_EQ(TitlesOf(SearchSubTerms(main, QStringLiteral("F"))),
              (QStringList{QStringLiteral("femur"), QStringLiteral("Fibula")}));
    EXPECT_TRUE(SearchSubTerms(neck, {}).isEmpty());
    EXPECT_EQ(
        TitlesOf(TrailOf(neck)),
        (QStringList{QStringLiteral("Fracture"), QStringLiteral("femur"), QStringLiteral("neck")}));
    EXPECT_EQ(TrailOf(main).size(), 1);
}

// PageCount rounds up: 21 rows at 20 a page take 2 pages, and 0 rows take none. ClampPage keeps a
// page between 1 and the count, and with a count of 0 it still gives page 1.
TEST(Paging, CountsAndClampsPages) {
    EXPECT_EQ(PageCount(0, 20), 0);
    EXPECT_EQ(PageCount(1, 20), 1);
    EXPECT_EQ(PageCount(20, 20), 1);
    EXPECT_EQ(PageCount(21, 20), 2);
    EXPECT_EQ(ClampPage(5, 2), 2);
    EXPECT_EQ(ClampPage(3, 0), 1);
    EXPECT_EQ(ClampPage(0, 4), 1);
    EXPECT_EQ(ClampPage(3, 4), 3);
}

// Each expected height is one more than the rounded figure in its comment. That figure is the
// point size times the dots per inch over 72: 14 at 96 dpi is 18.67, rounded to 19, plus one gives
// 20.
TEST(Paging, RowHeightRoundsHalvesToEven) {
    EXPECT_EQ(RowHeightPx(14, 96), 20);  // 18.67 -> 19
    EXPECT_EQ(RowHeightPx(14, 120), 24); // 23.33 -> 23
    EXPECT_EQ(RowHeightPx(15, 72), 16);
    EXPECT_EQ(RowHeightPx(6, 54), 5); // 4.5 -> 4
    EXPECT_EQ(RowHeightPx(3, 60), 3); // 2.5 -> 2
    EXPECT_EQ(RowHeightPx(7, 54), 6); // 5.25 -> 5
}

// The rows that fit are the height over the row height, cut down: 542 / 20 gives 27 rows and a
// page of 25, two fewer. 219 / 20 is 10.95, only 10 rows, so the old 17 is kept; a height of 0
// keeps it as well.
TEST(Paging, PageSizeFollowsTheHeightOnlyWhenMoreThanTenRowsFit) {
    EXPECT_EQ(LinesPerPageFor(542, 20, 20), 25);
    EXPECT_EQ(LinesPerPageFor(219, 20, 17), 17); // 10 rows keep the old size
    EXPECT_EQ(LinesPerPageFor(239, 20, 17), 9);  // 11 rows: two fewer
    EXPECT_EQ(LinesPerPageFor(0, 20, 17), 17);
}

// PositionOf counts 1-based from the first row: (3 - 1) * 20 + 5 + 1 = 46. At 25 a page, 46 lies
// on page 2 after 25 rows, so its 0-based index there is 46 - 25 - 1 = 20. A row of -1 counts as
// row 0, giving (2 - 1) * 20 + 0 + 1 = 21.
TEST(Paging, ResizeKeepsThePositionOfTheSelectedRow) {
    // Row 5 of page 3 at 20 a page is position 46; at 25 a page it is row 21 of page 2.
    const int position = PositionOf(3, 20, 5);
    EXPECT_EQ(position, 46);
    EXPECT_EQ(PageOfPosition(position, 25), 2);
    EXPECT_EQ(IndexOnPage(position, 25), 20);
    // A last row of a page stays the last row.
    EXPECT_EQ(IndexOnPage(50, 25), 24);
    EXPECT_EQ(PageOfPosition(50, 25), 2);
    // Nothing selected: the first row of the page.
    EXPECT_EQ(PositionOf(2, 20, -1), 21);
    EXPECT_EQ(PageOfPosition(0, 25), 1);
}

// Accepted texts are an upper-case code or category, optionally ending in "-", "." or ".-", and
// that ending is cut off. Rejected are lower case, a two-character category ("A1"), more than four
// characters after the full stop, a doubled dash, a dash after too short a category or inside the
// text, and plain words.
TEST(IndexCodeText, BuildsTheViewersCodeTextOrNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"S72.00-", "S72.00"},  {"A00", "A00"},  {"N20", "N20"},           {"C79.8-", "C79.8"},
        {"T51.3X1", "T51.3X1"}, {"A01.", "A01"}, {"S06.0X1A", "S06.0X1A"}, {"A40-", "A40"},
        {"O42-", "O42"}, // categories written with a dash only
        {"A00.-", "A00"},
    };
    for (const auto& [text, code] : cases) {
        const std::optional<QString> result = IndexCodeText(QString::fromLatin1(text));
        ASSERT_TRUE(result.has_value()) << text;
        EXPECT_EQ(*result, QString::fromLatin1(code)) << text;
    }
    for (const char* text : {"", "-", "--", "a00", "s72.00-", "A1", "A01.00000", "A40--", "A4-",
                             "SCFE", "A40-1", "Neoplasm", "Poisoning, Assault"})
        EXPECT_FALSE(IndexCodeText(QString::fromLatin1(text)).has_value()) << text;
}

// Each field selector reads one field of the term; AddMain's third argument sets the term's own
// code, which Code reads back.
TEST(IndexCodeText, PicksTheFieldOfEachCommand) {
    TAlphaLetterList list;
    TTerm& term = AddMain(AddLetter(list, QStringLiteral("D")), QStringLiteral("Dementia"),
                          QStringLiteral("F03.90"));
    term.FManifest = QStringLiteral("F02.80");
    term.FSeeCat = QStringLiteral("G30");
    term.FSubCat = QStringLiteral("G30.1");
    EXPECT_EQ(TermFieldText(term, TTermField::Code), QStringLiteral("F03.90"));
    EXPECT_EQ(TermFieldText(term, TTermField::Manifest), QStringLiteral("F02.80"));
    EXPECT_EQ(TermFieldText(term, TTermField::SeeCategory), QStringLiteral("G30"));
    EXPECT_EQ(TermFieldText(term, TTermField::SeeSubcategory), QStringLiteral("G30.1"));
}

// Row 0 is never a code cell; in data rows, only columns 2 to 7, both included, are.
TEST(IsCodeCell, OnlyColumnsTwoToSevenOfDataRows) {
    for (int row = 0; row <= 2; ++row)
        for (int column = 0; column <= 8; ++column)
            EXPECT_EQ(IsCodeCell(row, column), row >= 1 && column >= 2 && column <= 7)
                << row << "," << column;
}

} // namespace
