// The batch builder of the keyword lists: it must leave exactly the lists that one AddKeywordRef
// and one FindCodeKeywords-or-append per keyword leave, from empty and from filled lists.
#include "engine/EngineGlobals.h"
#include "engine/KeywordListBuilder.h"
#include "engine/TextDataSets.h"

#include <gtest/gtest.h>

namespace {

// Both global lists are turned into strings so that the defaulted == can compare the two ways of
// building. It compares Refs and Codes element by element, so list order counts as well as
// content.
struct TSnapshot {
    QStringList Refs; // "form|upper|count" in list order
    QStringList Codes;
    bool operator==(const TSnapshot&) const = default;
};

// Each ref gives its keyword form, upper key and count joined with '|', and each code entry gives
// only its code, both in list order.
TSnapshot Snapshot() {
    TSnapshot snapshot;
    for (const auto& ref : *KeywordRefList)
        snapshot.Refs << ref->FKeyWord + QLatin1Char('|') + ref->FUpperKey + QLatin1Char('|') +
                             QString::number(ref->FRefCount);
    for (const auto& entry : *CodeKeywordsList)
        snapshot.Codes << entry->FCode;
    return snapshot;
}

// CreateGlobalContainers comes first so the list pointers exist before clear(). Emptying both
// lists gives every run the same starting point.
void ClearLists() {
    CreateGlobalContainers();
    CodeKeywordsList->clear();
    KeywordRefList->clear();
}

// Code "=" keywords: a code opens an entry, a keyword is counted.
using TSteps = std::vector<std::pair<QString, QString>>;

// The reference path. For each step, a non-empty code gets a new entry only when FindCodeKeywords
// does not find it, and then a non-empty keyword goes through AddKeywordRef. An empty half of a
// step, as in {"", "Épine"}, is skipped.
TSnapshot OneByOne(const TSteps& ASteps) {
    for (const auto& [code, keyword] : ASteps) {
        if (!code.isEmpty() && !FindCodeKeywords(code)) {
            auto entry = std::make_unique<TCodeKeywords>();
            entry->FCode = code;
            CodeKeywordsList->push_back(std::move(entry));
        }
        if (!keyword.isEmpty())
            AddKeywordRef(keyword);
    }
    return Snapshot();
}

// The same steps go to a TKeywordListBuilder, and Finish runs before the snapshot. The test
// requires exactly the lists that OneByOne leaves.
TSnapshot Batched(const TSteps& ASteps) {
    TKeywordListBuilder builder;
    for (const auto& [code, keyword] : ASteps) {
        if (!code.isEmpty())
            builder.CodeEntry(code);
        if (!keyword.isEmpty())
            builder.CountKeyword(keyword);
    }
    builder.Finish();
    return Snapshot();
}

// Decoding as UTF-8 makes literals such as "Épine", "straße" and "σχήμα" reach the code as the
// intended characters.
QString S(const char* AText) {
    return QString::fromUtf8(AText);
}

TEST(KeywordListBuilder, LeavesTheListsTheSingleCallsLeave) {
    const TSteps first = {{S("A00"), S("Fever")},
                          {S("A00"), S("fever")},
                          {S("B01"), S("Zinc")},
                          {S("A00"), S("Abscess")},
                          {S("C02"), S("FEVER")},
                          {S("B01"), S("zinc")},
                          {S(""), S("Épine")},
                          {S("C02"), S("épine")},
                          {S("D03"), S("x-ray")},
                          {S("D03"), S("X-RAY")},
                          {S("E04"), S("a b")},
                          {S("E04"), S("ab")},
                          // upper case beyond ASCII: longer (ß), title-case digraphs, Greek
                          {S("G06"), S("straße")},
                          {S("G06"), S("STRASSE")},
                          {S("G06"), S("ǆungla")},
                          {S("H07"), S("Ǆungla")},
                          {S("H07"), S("σχήμα")},
                          {S("H07"), S("ΣΧΉΜΑ")},
                          {S("I08"), S("Crohn's")},
                          {S("I08"), S("CROHN'S")},
                          {S("I08"), S("1-2")}};
    // second repeats the codes B01 and A00 and the keyword "fever", all already present after
    // first, and adds the new code F05. On filled lists the builder must therefore extend existing
    // entries and counts.
    const TSteps second = {{S("B01"), S("Cough")}, {S("F05"), S("fever")}, {S("A00"), S("Ache")}};
    for (const bool fromFilledLists : {false, true}) {
        SCOPED_TRACE(fromFilledLists ? "added to filled lists" : "from empty lists");
        // Both paths start from identical lists: empty ones, or ones filled with first through the
        // one-by-one path.
        ClearLists();
        if (fromFilledLists)
            OneByOne(first);
        const TSnapshot expected = OneByOne(fromFilledLists ? second : first);
        ClearLists();
        if (fromFilledLists)
            OneByOne(first);
        EXPECT_EQ(Batched(fromFilledLists ? second : first), expected);
    }
}

// With two entries for the same code already present, CodeEntry returns the first and adds none,
// as FindCodeKeywords would find the first.
TEST(KeywordListBuilder, FindsTheFirstEntryOfACodeListedTwice) {
    ClearLists();
    for (const char* code : {"A00", "A00"}) {
        auto entry = std::make_unique<TCodeKeywords>();
        entry->FCode = QLatin1String(code);
        CodeKeywordsList->push_back(std::move(entry));
    }
    TKeywordListBuilder builder;
    EXPECT_EQ(builder.CodeEntry(QStringLiteral("A00")), CodeKeywordsList->front().get());
    EXPECT_EQ(CodeKeywordsList->size(), 2u);
}

// The builder is destroyed without Finish, yet the refs come out sorted. Gamma first and Alpha
// last among the three puts Beta in the middle, which is descending order.
TEST(KeywordListBuilder, SortsWhenDestroyedWithoutFinish) {
    ClearLists();
    {
        TKeywordListBuilder builder;
        for (const char* keyword : {"Alpha", "Gamma", "Beta"})
            builder.CountKeyword(QLatin1String(keyword));
    }
    ASSERT_EQ(KeywordRefList->size(), 3u);
    EXPECT_EQ((*KeywordRefList)[0]->FKeyWord, QStringLiteral("Gamma"));
    EXPECT_EQ((*KeywordRefList)[2]->FKeyWord, QStringLiteral("Alpha"));
}

// A code's keywords stay sorted without regard to case and unique in any case, whether they come
// in order (as a keyword file lists them) or not.
TEST(CodeKeywords, KeepsKeywordsSortedAndUniqueWithoutRegardToCase) {
    // Each case gives the keywords added, the list that must remain, and how many AddKeyword calls
    // must return false.
    struct TCase {
        const char* Name;
        QStringList Added;
        QStringList Kept;
        int Refused;
    } cases[] = {
        {"in order",
         {S("Abscess"), S("biovar"), S("Cholera"), S("cholerae")},
         {S("Abscess"), S("biovar"), S("Cholera"), S("cholerae")},
         0},
        {"out of order",
         {S("Cholera"), S("biovar"), S("Zinc"), S("abscess")},
         {S("abscess"), S("biovar"), S("Cholera"), S("Zinc")},
         0},
        {"a repeat in another case, first form kept",
         {S("Fever"), S("Zinc"), S("FEVER"), S("zinc"), S("ZINC")},
         {S("Fever"), S("Zinc")},
         3},
        {"equal to the last in another case",
         {S("Abscess"), S("Fever"), S("fever")},
         {S("Abscess"), S("Fever")},
         1},
        {"empty list", {}, {}, 0},
    };
    // A fresh TCodeKeywords is used for each case. In the third case FEVER, zinc and ZINC return
    // false, giving 3, and the first forms Fever and Zinc are kept.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCodeKeywords entry;
        int refused = 0;
        for (const QString& keyword : c.Added)
            refused += entry.AddKeyword(keyword) ? 0 : 1;
        EXPECT_EQ(entry.FKeywords, c.Kept);
        EXPECT_EQ(refused, c.Refused);
    }
}

} // namespace
