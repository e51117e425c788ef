// The sorted short-description map: look-ups as a hash of the same lines would give them, the
// first text of a repeated code kept and the refused codes named in line order.
#include "engine/ShortDescMap.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using TLines = std::vector<std::pair<QString, QString>>;

// What a hash filled line by line, first text kept, holds.
QHash<QString, QString> HashOf(const TLines& ALines) {
    QHash<QString, QString> hash;
    for (const auto& [code, text] : ALines)
        if (!hash.contains(code))
            hash.insert(code, text);
    return hash;
}

// Codes come out of order, with one non-ASCII code, an empty text and a text holding a NUL, and
// every one must be found with its exact text.
TEST(ShortDescMap, LooksUpAsAHashOfTheSameLines) {
    const TLines lines = {
        {QStringLiteral("Z99.89"), QStringLiteral("Dependence on other enabling machines")},
        {QStringLiteral("A00.0"), QString::fromUtf8("Chol\xC3\xA9ra due to Vibrio cholerae")},
        {QStringLiteral("A00"), QStringLiteral("Cholera")},
        {QStringLiteral("S06.0X1A"), QString::fromUtf8("Concussion \xE2\x80\x99 LOC")},
        {QStringLiteral("B"), QString()},                                  // an empty text
        {QString::fromUtf8("\xE2\x80\x99X"), QStringLiteral("wide code")}, // sorts after ASCII
        {QStringLiteral("A00.1"), QStringLiteral("with") + QChar(0) + QStringLiteral("NUL")},
    };
    TShortDescMap map;
    for (const auto& [code, text] : lines)
        map.Append(code, text);
    // Append only stages a line; the code becomes visible to look-ups when Commit runs, which
    // returns the codes it refused, none here.
    EXPECT_FALSE(map.contains(QStringLiteral("A00"))); // not found before the commit
    EXPECT_TRUE(map.Commit().isEmpty());

    EXPECT_TRUE(map == HashOf(lines));
    EXPECT_EQ(map.size(), 7);
    for (const auto& [code, text] : lines) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_TRUE(map.contains(code));
        // The fallback is for absent codes only: "B" returns its empty text, not "fallback".
        EXPECT_EQ(map.value(code, QStringLiteral("fallback")), text);
        // Find gives an optional that holds the text, present even for the empty text of "B".
        ASSERT_TRUE(map.Find(code).has_value());
        EXPECT_EQ(*map.Find(code), text);
    }
    // Prefixes, a longer code, a lower-case variant, the empty code and neighbours in sort order
    // must all miss, so look-ups are exact and case-sensitive.
    const QString absent[] = {QStringLiteral("A0"),    QStringLiteral("A00.00"),
                              QStringLiteral("a00"),   QString(),
                              QStringLiteral("Z99.9"), QStringLiteral("0")};
    for (const QString& code : absent) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_FALSE(map.contains(code));
        EXPECT_EQ(map.value(code), QString());
        EXPECT_EQ(map.value(code, QStringLiteral("fallback")), QStringLiteral("fallback"));
        EXPECT_FALSE(map.Find(code).has_value());
    }
}

// A refused code comes back once for each repeated line, in line order, so C appears twice in the
// second case. Lines that repeat a code committed earlier are refused too, and either way the
// first text stays, as HashOf models.
TEST(ShortDescMap, ARepeatedCodeKeepsItsFirstTextAndIsNamedInLineOrder) {
    struct TCase {
        const char* Name;
        TLines Before; // committed first
        TLines Lines;
        QStringList Refused;
    } cases[] = {
        {"no repeats",
         {},
         {{QStringLiteral("B"), QStringLiteral("b")}, {QStringLiteral("A"), QStringLiteral("a")}},
         {}},
        {"a repeat within the lines",
         {},
         {{QStringLiteral("C"), QStringLiteral("first")},
          {QStringLiteral("A"), QStringLiteral("a")},
          {QStringLiteral("C"), QStringLiteral("second")},
          {QStringLiteral("B"), QStringLiteral("b")},
          {QStringLiteral("A"), QStringLiteral("again")},
          {QStringLiteral("C"), QStringLiteral("third")}},
         {QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("C")}},
        {"a code the map holds already",
         {{QStringLiteral("A"), QStringLiteral("old")}},
         {{QStringLiteral("B"), QStringLiteral("b")}, {QStringLiteral("A"), QStringLiteral("new")}},
         {QStringLiteral("A")}},
        // Lines in code order, as an order file has them, and lines that only nearly are.
        {"in code order",
         {},
         {{QStringLiteral("A00"), QStringLiteral("a")},
          {QStringLiteral("A00.0"), QStringLiteral("b")},
          {QStringLiteral("A01"), QStringLiteral("c")}},
         {}},
        {"in code order with the last code repeated",
         {},
         {{QStringLiteral("A"), QStringLiteral("a")},
          {QStringLiteral("B"), QStringLiteral("b")},
          {QStringLiteral("B"), QStringLiteral("again")}},
         {QStringLiteral("B")}},
        {"in code order but the last",
         {},
         {{QStringLiteral("A"), QStringLiteral("a")},
          {QStringLiteral("C"), QStringLiteral("c")},
          {QStringLiteral("B"), QStringLiteral("b")}},
         {}},
        {"in code order into a filled map",
         {{QStringLiteral("B"), QStringLiteral("old")}, {QStringLiteral("D"), QStringLiteral("d")}},
         {{QStringLiteral("A"), QStringLiteral("a")},
          {QStringLiteral("B"), QStringLiteral("new")},
          {QStringLiteral("C"), QStringLiteral("c")},
          {QStringLiteral("E"), QStringLiteral("e")}},
         {QStringLiteral("B")}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TShortDescMap map;
        for (const auto& [code, text] : c.Before)
            map.Append(code, text);
        // Before holds no repeats, so the refused list of this first Commit is left unchecked.
        map.Commit();
        for (const auto& [code, text] : c.Lines)
            map.Append(code, text);
        // The case whose last line breaks code order expects no refusals, so an order break alone
        // is not taken for a repeat.
        EXPECT_EQ(map.Commit(), c.Refused);
        // The model gets Before's lines first, so their texts win over later repeats, as they do
        // in the map.
        TLines all = c.Before;
        all.insert(all.end(), c.Lines.begin(), c.Lines.end());
        EXPECT_TRUE(map == HashOf(all));
    }
}

// Equality with a hash needs the same codes and the same size, with texts compared with case.
// Clear leaves the map empty and equal to an empty hash.
TEST(ShortDescMap, ClearEmptiesAndComparesWithHashesBothWays) {
    TShortDescMap map;
    map.Append(QStringLiteral("A00"), QStringLiteral("Cholera"));
    map.Commit();
    EXPECT_FALSE(map ==
                 (QHash<QString, QString>{{QStringLiteral("A00"), QStringLiteral("cholera")}}));
    EXPECT_FALSE(map ==
                 (QHash<QString, QString>{{QStringLiteral("A01"), QStringLiteral("Cholera")}}));
    EXPECT_FALSE(map == (QHash<QString, QString>{}));
    map.clear();
    EXPECT_TRUE(map.isEmpty());
    EXPECT_FALSE(map.contains(QStringLiteral("A00")));
    EXPECT_TRUE(map == (QHash<QString, QString>{}));
}

} // namespace
