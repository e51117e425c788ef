// The one-word text of the index terms: every QString comes back as it went in, whichever form
// (empty, inline, Latin-1 block, UTF-16 block) holds it, and equality agrees with QString's.
#include "engine/CompactText.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct TTextCase {
    const char* Name;
    QString Text;
};

std::vector<TTextCase> TextCases() {
    // Each call builds a fresh list of 15 cases. The names mark the inline/block boundary at seven
    // and eight characters. The NUL cases keep their NULs because QStringLiteral takes its length
    // from the literal, not from the first NUL. So "A\0B" has three characters.
    return {
        {"empty", QString()},
        {"one character", QStringLiteral("A")},
        {"seven characters, the longest inline", QStringLiteral("T36.0X1")},
        {"eight characters, the shortest block", QStringLiteral("S06.0X1A")},
        {"a title", QStringLiteral("Infection, infected, infective (opportunistic)")},
        {"an embedded NUL inline", QString(QStringLiteral("A\0B"))},
        {"an embedded NUL in a block",
         QStringLiteral("before") + QChar(0) + QStringLiteral("after the NUL")},
        {"a trailing NUL", QStringLiteral("A00.9") + QChar(0)},
        {"Latin-1 beyond ASCII inline", QString::fromUtf8("Chol\xC3\xA9ra")},
        {"the highest Latin-1 character", QString(QChar(0xFF))},
        {"beyond Latin-1, short", QString::fromUtf8("\xE2\x80\x99")},
        {"beyond Latin-1, long", QString::fromUtf8("Sj\xC3\xB6gren\xE2\x80\x99s syndrome")},
        {"outside the BMP", QString::fromUtf8("\xF0\x9F\x98\x80 smile")},
        {"a lone surrogate", QString(QChar(0xD800)) + QStringLiteral("x")},
        {"a long text", QString(5000, QLatin1Char('x'))},
    };
}

// For each case, the stored text must read back the same through ToString, the QString conversion,
// size, isEmpty and ==. It must still do so after a copy, an assignment, a move and an assignment
// from a QString.
TEST(CompactText, EveryTextRoundTripsThroughEveryCopyAndMove) {
    for (const TTextCase& c : TextCases()) {
        SCOPED_TRACE(c.Name);
        const TCompactText text(c.Text);
        EXPECT_EQ(text.ToString(), c.Text);
        EXPECT_EQ(QString(text), c.Text);
        // Size is compared in UTF-16 units, so the case outside the BMP counts its surrogate pair
        // as two.
        EXPECT_EQ(text.size(), c.Text.size());
        EXPECT_EQ(text.isEmpty(), c.Text.isEmpty());
        EXPECT_TRUE(text == c.Text);

        TCompactText copy(text);
        EXPECT_EQ(copy.ToString(), c.Text);
        // A default-constructed text is assigned over, so assignment onto the empty form is
        // covered as well as construction.
        TCompactText assigned;
        assigned = text;
        EXPECT_EQ(assigned.ToString(), c.Text);
        TCompactText moved(std::move(copy));
        EXPECT_EQ(moved.ToString(), c.Text);
        EXPECT_TRUE(copy.isEmpty()); // NOLINT: a moved-from text reads empty
        TCompactText fromQString;
        fromQString = c.Text;
        EXPECT_EQ(fromQString.ToString(), c.Text);
        // Assigning an empty QString is the last step, so it runs on whatever form the case left
        // behind, block or inline.
        fromQString = QString(); // replacing a block frees it and reads empty
        EXPECT_TRUE(fromQString.isEmpty());
        EXPECT_EQ(fromQString.ToString(), QString());
    }
}

// With 15 cases this checks 225 ordered pairs, three ways each. Both operand orders of the mixed
// comparison are tried, so an asymmetric operator== would show.
TEST(CompactText, EqualityAgreesWithQStringForEveryPair) {
    const std::vector<TTextCase> cases = TextCases();
    for (const TTextCase& a : cases)
        for (const TTextCase& b : cases) {
            SCOPED_TRACE(std::string(a.Name) + " / " + b.Name);
            const bool expected = a.Text == b.Text;
            EXPECT_EQ(TCompactText(a.Text) == TCompactText(b.Text), expected);
            EXPECT_EQ(TCompactText(a.Text) == b.Text, expected);
            EXPECT_EQ(b.Text == TCompactText(a.Text), expected);
        }
}

// These pairs share a long prefix or differ only by an extra trailing character, including a
// trailing NUL. An equality that stopped early or ignored length would call them equal.
TEST(CompactText, TextsThatDifferOnlyPastAPrefixOrInLengthAreUnequal) {
    const std::pair<QString, QString> pairs[] = {
        {QStringLiteral("A00"), QStringLiteral("A00.")},
        {QStringLiteral("A00.9"), QStringLiteral("A00.8")},
        {QStringLiteral("Infection, infected"), QStringLiteral("Infection, infecteD")},
        {QStringLiteral("abc"), QStringLiteral("abc") + QChar(0)},
        {QString::fromUtf8("\xC3\xA9"), QString::fromUtf8("\xC4\x93")}, // e acute vs e macron
    };
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(a.toStdString() + " / " + b.toStdString());
        EXPECT_FALSE(TCompactText(a) == TCompactText(b));
        EXPECT_FALSE(TCompactText(a) == b);
    }
}

// The spaces in the title are uneven on purpose, so simplified() has runs to collapse and ends to
// trim. left(500) asks for more than the length, and QString then returns the whole string.
// section with -1 takes the last comma-separated field.
TEST(CompactText, TheQStringMembersCallersUseGiveQStringsResults) {
    const QString title = QStringLiteral("  Fracture,   pathological, due to  ");
    const TCompactText text(title);
    EXPECT_EQ(text.left(10), title.left(10));
    EXPECT_EQ(text.left(500), title);
    EXPECT_EQ(text.section(QLatin1Char(','), 0, 0), title.section(QLatin1Char(','), 0, 0));
    EXPECT_EQ(text.section(QLatin1Char(','), -1), title.section(QLatin1Char(','), -1));
    EXPECT_EQ(text.simplified(), title.simplified());
    const QString joined = QStringLiteral("see ") + text; // reads as a QString in expressions
    EXPECT_EQ(joined, QStringLiteral("see ") + title);
}

} // namespace
