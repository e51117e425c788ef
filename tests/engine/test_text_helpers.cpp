// The small text helpers shared by loaders and windows.
#include "engine/DelimitedText.h"
#include "engine/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(AddUniqueString, AppendsOnlyNewNonEmptyTexts) {
    // The comparison is case-sensitive: "abc" is added beside "ABC", while the empty text and the
    // exact repeat are not added.
    QStringList list{QStringLiteral("ABC")};
    AddUniqueString(list, QString());
    AddUniqueString(list, QStringLiteral("ABC"));
    AddUniqueString(list, QStringLiteral("abc"));
    EXPECT_EQ(list, (QStringList{QStringLiteral("ABC"), QStringLiteral("abc")}));
}

TEST(SameIgnoringDash, ReadsHyphensAsBlanks) {
    // A hyphen matches a blank but not its absence, and letter case must match.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"SKIN-GRAFT", "SKIN GRAFT", true},
        {"SKIN-GRAFT", "SKINGRAFT", false},
        {"A-B", "A B", true},
        {"A-B", "a b", false},
        {"", "", true},
        {"-", " ", true},
    };
    for (const auto& [a, b, same] : cases)
        EXPECT_EQ(SameIgnoringDash(QLatin1String(a), QLatin1String(b)), same) << a << " / " << b;
}

TEST(CapitalizeWords, CapitalizesWordStartsOnly) {
    // A word starts at the text's start or after a blank, tab or hyphen; a dot is no word
    // boundary, letters after a word's first stay as written, and a word whose first character is
    // a digit is left unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"osteo myelitis", "Osteo Myelitis"},
        {"due-to", "Due-To"},
        {"e.coli", "E.coli"},
        {"mcDonald", "McDonald"},
        {"DUE TO", "DUE TO"},
        {"x-ray", "X-Ray"},
        {"a\tb", "A\tB"},
        {"", ""},
        {"1st degree", "1st Degree"},
    };
    for (const auto& [in, out] : cases) {
        QString text = QString::fromLatin1(in);
        CapitalizeWords(text);
        EXPECT_EQ(text, QLatin1String(out)) << in;
    }
    QString accented = QString::fromUtf8("\u00e9clair");
    CapitalizeWords(accented); // only ASCII letters change
    EXPECT_EQ(accented, QString::fromUtf8("\u00e9clair"));
}

TEST(CountCodeChars, CountsDigitsAndCapitals) {
    int pos = -1;
    QChar first = QLatin1Char('?');
    // Only digits and capital letters count, so "a12b" gives two, and first gets the first of
    // them, '1'.
    EXPECT_EQ(CountCodeChars(QStringLiteral("a12b"), pos, first), 2);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(first, QLatin1Char('1'));
    EXPECT_EQ(CountCodeChars(QStringLiteral("abc"), pos, first), 0);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(first, QLatin1Char('1')); // unchanged when there is none
    // The dot is not counted: S, 0, 6, 0, X, 1 and A make seven.
    EXPECT_EQ(CountCodeChars(QStringLiteral("S06.0X1A"), pos, first), 7);
    EXPECT_EQ(first, QLatin1Char('S'));
}

TEST(SqueezeBlanks, CollapsesRunsWithoutTrimming) {
    // A run of blanks and tabs becomes one blank, at the start and end too, and those are kept
    // rather than trimmed.
    EXPECT_EQ(SqueezeBlanks(QStringLiteral("  a\t b")), QStringLiteral(" a b"));
    EXPECT_EQ(SqueezeBlanks(QStringLiteral("a \t")), QStringLiteral("a "));
    EXPECT_EQ(SqueezeBlanks(QString()), QString());
}

TEST(SplitDelimitedText, SplitsLikeTheRuleTexts) {
    // Items are trimmed, and a blank separates like the delimiter; empty items between or after
    // delimiters are kept; quotes group text and a doubled quote gives one, an unclosed quote
    // takes the rest, and empty text gives no items.
    const std::pair<const char*, QStringList> cases[] = {
        {"a;b", {QStringLiteral("a"), QStringLiteral("b")}},
        {" a ; b ", {QStringLiteral("a"), QStringLiteral("b")}},
        {"a b", {QStringLiteral("a"), QStringLiteral("b")}},
        {"a;;b", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"a;", {QStringLiteral("a"), QString()}},
        {"\"x y\";z", {QStringLiteral("x y"), QStringLiteral("z")}},
        {"\"say \"\"hi\"\"\"", {QStringLiteral("say \"hi\"")}},
        {"\"open", {QStringLiteral("open")}},
        {"", {}},
    };
    for (const auto& [text, items] : cases)
        EXPECT_EQ(SplitDelimitedText(QString::fromLatin1(text), QLatin1Char(';')), items) << text;
}

} // namespace
