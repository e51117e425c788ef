// The find index on a handful of hand-made documents: code queries, stemming, synonyms, the
// word being typed, spelling correction, grouping of seventh-character codes and ranking. Each
// case runs on an index in memory and on one written to a folder and opened again.
#include "find/FindIndex.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds one document. GroupKey defaults to the document's own code, so only documents given
// AGroup share a group with a leaf. CategoryTitle is derived from the category code: "E11" gives
// "Title of E11", which the hit test checks.
TFindDocument Doc(const char* ACode, const char* ADesc, const char* ACategory, bool AReportable,
                  std::vector<TFindText> AExtra = {}, const char* AGroup = nullptr) {
    TFindDocument document;
    document.Code = QString::fromUtf8(ACode);
    document.Description = QString::fromUtf8(ADesc);
    document.CategoryCode = QString::fromUtf8(ACategory);
    document.CategoryTitle = QStringLiteral("Title of ") + document.CategoryCode;
    document.GroupKey = QString::fromUtf8(AGroup ? AGroup : ACode);
    document.Reportable = AReportable;
    // Every document first carries its description at the description weight, with the description
    // as its only form. Extra texts follow in the order given.
    document.Texts.push_back({document.Description, FindWeightDescription, {document.Description}});
    for (TFindText& text : AExtra)
        document.Texts.push_back(std::move(text));
    return document;
}

// Nineteen documents: E11, E11.6 and the leaf S72.001 are not reportable. S72.001A, S72.001D and
// S72.001S are grouped under S72.001. Only J44.1 carries "COPD", through its inclusion texts.
std::vector<TFindDocument> Fixture() {
    return {
        Doc("E11", "Type 2 diabetes mellitus", "E11", false),
        Doc("E11.6", "Type 2 diabetes mellitus with other specified complications", "E11", false),
        Doc("E11.65", "Type 2 diabetes mellitus with hyperglycemia", "E11", true,
            {{QStringLiteral("Diabetes, type 2, with, hyperglycemia"), FindWeightIndexPath, {}}}),
        Doc("E11.9", "Type 2 diabetes mellitus without complications", "E11", true),
        Doc("E10.9", "Type 1 diabetes mellitus without complications", "E10", true),
        Doc("I50.9", "Heart failure, unspecified", "I50", true,
            {{QStringLiteral("Failure, heart, congestive"), FindWeightIndexPath, {}}}),
        Doc("I21.9", "Acute myocardial infarction, unspecified", "I21", true,
            {{QStringLiteral("Attack, attacks, heart"),
              FindWeightSee,
              {QStringLiteral("Attack heart")}}}),
        Doc("J18.9", "Pneumonia, unspecified organism", "J18", true),
        Doc("J15.9", "Unspecified bacterial pneumonia", "J15", true),
        Doc("C84.10", "Sézary disease, unspecified site", "C84", true),
        Doc("G30.9", "Alzheimer's disease, unspecified", "G30", true),
        Doc("S72.001", "Fracture of unspecified part of neck of right femur", "S72", false),
        Doc("S72.001A", "Fracture of unspecified part of neck of right femur, initial encounter",
            "S72", true, {}, "S72.001"),
        Doc("S72.001D", "Fracture of unspecified part of neck of right femur, subsequent encounter",
            "S72", true, {}, "S72.001"),
        Doc("S72.001S", "Fracture of unspecified part of neck of right femur, sequela", "S72", true,
            {}, "S72.001"),
        Doc("S82.001A", "Fracture of right patella, initial encounter", "S82", true),
        Doc("J44.1", "Chronic obstructive pulmonary disease with (acute) exacerbation", "J44", true,
            {{QStringLiteral("Decompensated COPD"), FindWeightInclusion, {}},
             {QStringLiteral("Decompensated COPD with (acute) exacerbation"),
              FindWeightInclusion,
              {}}}),
        Doc("J44.9", "Chronic obstructive pulmonary disease, unspecified", "J44", true),
        Doc("M79.651", "Pain in right thigh", "M79", true,
            {{QStringLiteral("Pain, femur"), FindWeightIndexPath, {}}}),
    };
}

// Runs each test on both kinds of index.
class FindIndexTest : public testing::TestWithParam<bool> {
  protected:
    // A false parameter builds the index in memory. True writes it under the temporary folder and
    // opens it again with the same key "k1", so every test also checks that the written form reads
    // back with the same results. A failed assertion ends SetUp, and the test body is then not
    // run.
    void SetUp() override {
        if (!GetParam()) {
            // Fixture() is called anew for each index, so both kinds are built from equal
            // documents.
            FIndex = TFindIndex::BuildInMemory(Fixture());
            return;
        }
        // The index sits in a subfolder of FFolder, which is removed when the fixture is
        // destroyed.
        const QString folder = FFolder.path() + QStringLiteral("/index");
        QString error;
        ASSERT_TRUE(TFindIndex::WriteFolder(Fixture(), folder, QStringLiteral("k1"), error))
            << error.toStdString();
        FIndex = TFindIndex::OpenFolder(folder, QStringLiteral("k1"), error);
        ASSERT_TRUE(FIndex) << error.toStdString();
    }

    // Returns the hit codes in rank order. ACorrect is passed on as Find's third argument, which
    // only the correction test sets to false.
    QStringList Codes(const QString& AQuery, int ALimit = 10, bool ACorrect = true) const {
        QStringList codes;
        for (const TFindHit& hit : FIndex->Find(AQuery, ALimit, ACorrect).Hits)
            codes << hit.Code;
        return codes;
    }

    // FFolder is declared before FIndex, so members are destroyed in reverse order and the opened
    // index goes before its folder is removed.
    QTemporaryDir FFolder;
    std::unique_ptr<TFindIndex> FIndex;
};

TEST_P(FindIndexTest, CodeQueriesListTheCodeFirstThenTheCodesBelowInCodeOrder) {
    // 19 is the fixture's document count, so each kind of index keeps every document.
    EXPECT_EQ(FIndex->DocumentCount(), 19);
    struct TCase {
        const char* Typed;
        const char* Expected; // codes in order, blank-separated
    };
    // Typed codes are trimmed, read without regard to case, and need no dot ("e119" gives E11.9).
    // A category or parent code lists itself first, then the codes below it in code order.
    const TCase cases[] = {
        {"E11.9", "E11.9"},
        {"e119", "E11.9"},
        {" e11.65 ", "E11.65"},
        {"E11", "E11 E11.6 E11.65 E11.9"},
        {"E11.6", "E11.6 E11.65"},
        {"s72.001a", "S72.001A"},
        // Seven-character codes below a leaf come as one result with the leaf.
        {"S72", "S72.001"},
    };
    for (const TCase& entry : cases) {
        const TFindResult result = FIndex->Find(QLatin1String(entry.Typed), 10);
        QStringList codes;
        for (const TFindHit& hit : result.Hits)
            codes << hit.Code;
        EXPECT_EQ(codes.join(QLatin1Char(' ')), QLatin1String(entry.Expected)) << entry.Typed;
        // The comparison comes first so that a mismatch is still reported. This assertion then
        // stops front() being read from an empty list.
        ASSERT_FALSE(result.Hits.isEmpty()) << entry.Typed;
        // ExactCode is expected for every case but "S72". The fixture has no S72 document, so
        // there the first hit is the leaf S72.001, which stands for its three grouped codes.
        EXPECT_EQ(result.Hits.front().ExactCode, entry.Typed != std::string("S72")) << entry.Typed;
    }
    // A code the index does not have is read as words.
    EXPECT_TRUE(Codes(QStringLiteral("Q99.9")).isEmpty());
}

TEST_P(FindIndexTest, HitsCarryTheCodesDescriptionCategoryAndReportableMark) {
    // "hyperglycemia" appears only in E11.65's description and index path, so exactly one hit is
    // expected.
    const TFindResult result = FIndex->Find(QStringLiteral("hyperglycemia"), 10);
    ASSERT_EQ(result.Hits.size(), 1);
    const TFindHit& hit = result.Hits.front();
    EXPECT_EQ(hit.Code, QStringLiteral("E11.65"));
    EXPECT_EQ(hit.Description, QStringLiteral("Type 2 diabetes mellitus with hyperglycemia"));
    EXPECT_EQ(hit.CategoryCode, QStringLiteral("E11"));
    EXPECT_EQ(hit.CategoryTitle, QStringLiteral("Title of E11"));
    EXPECT_TRUE(hit.Reportable);
    // With a limit of 1, the query "E11" returns only E11 itself, which the fixture marks as not
    // reportable.
    EXPECT_FALSE(FIndex->Find(QStringLiteral("E11"), 1).Hits.front().Reportable);
}

TEST_P(FindIndexTest, WordsAreMatchedWhateverTheirFormOrderOrAccents) {
    struct TCase {
        const char* Query;
        const char* First; // the code expected first
    };
    const TCase cases[] = {
        {"type 2 diabetes hyperglycemia", "E11.65"}, // numbers are words
        {"diabetes, type 2, with hyperglycemia", "E11.65"},
        {"type 1 diabetes", "E10.9"},
        {"pneumonias", "J18.9"}, // plural
        {"sezary", "C84.10"},    // accent-free
        {"Sézary disease", "C84.10"},
        {"alzheimer", "G30.9"}, // possessive-free
        {"alzheimers disease", "G30.9"},
        {"HEART ATTACK", "I21.9"},        // through an index entry's see reference
        {"patella fracture", "S82.001A"}, // word order
    };
    // Each query must rank its code first. The failure message lists every code found, to show
    // what outranked it.
    for (const TCase& entry : cases) {
        const QStringList codes = Codes(QString::fromUtf8(entry.Query));
        ASSERT_FALSE(codes.isEmpty()) << entry.Query;
        EXPECT_EQ(codes.front(), QLatin1String(entry.First))
            << entry.Query << ": " << codes.join(QLatin1Char(' ')).toStdString();
    }
}

// Neither "chf" nor "MI" appears in any fixture text, so these hits can only come from
// abbreviations the index expands. value(0) gives an empty string when nothing is found, so the
// check fails instead of reading past the list.
TEST_P(FindIndexTest, AbbreviationsFindWhatTheyStandFor) {
    EXPECT_EQ(Codes(QStringLiteral("chf")).value(0), QStringLiteral("I50.9"));
    EXPECT_EQ(Codes(QStringLiteral("MI")).value(0), QStringLiteral("I21.9"));
}

TEST_P(FindIndexTest, TheUnspecifiedCodeComesFirstWhenTheQueryNamesNothingMore) {
    // J44.1 carries "COPD" itself and would rank first on its words alone.
    EXPECT_EQ(Codes(QStringLiteral("copd")).mid(0, 2).join(QLatin1Char(' ')),
              QStringLiteral("J44.9 J44.1"));
    // The full words appear in both J44 descriptions; J44.9 still ranks first.
    EXPECT_EQ(Codes(QStringLiteral("chronic obstructive pulmonary disease")).value(0),
              QStringLiteral("J44.9"));
    // A query that names the exacerbation keeps the specific code first.
    EXPECT_EQ(Codes(QStringLiteral("copd exacerbation")).value(0), QStringLiteral("J44.1"));
}

// The last word without a trailing blank is matched as a prefix: "pneumo" reaches "pneumonia", and
// "hyperg" reaches "hyperglycemia".
TEST_P(FindIndexTest, TheLastWordIsMatchedAsABeginningWhileItIsTyped) {
    EXPECT_TRUE(Codes(QStringLiteral("pneumo")).contains(QStringLiteral("J18.9")));
    EXPECT_EQ(Codes(QStringLiteral("type 2 diabetes hyperg")).value(0), QStringLiteral("E11.65"));
    // A blank after it says the word is complete.
    EXPECT_TRUE(Codes(QStringLiteral("pneumo ")).isEmpty());
}

// The trailing blank makes "pnuemonia" a complete word, so it is corrected rather than matched as
// a prefix. Corrected holds the corrected query with the blank dropped.
TEST_P(FindIndexTest, UnknownWordsAreCorrectedAndKnownWordsAreNot) {
    const TFindResult corrected = FIndex->Find(QStringLiteral("pnuemonia "), 10);
    EXPECT_EQ(corrected.Corrected, QStringLiteral("pneumonia"));
    ASSERT_FALSE(corrected.Hits.isEmpty());
    EXPECT_EQ(corrected.Hits.front().Code, QStringLiteral("J18.9"));

    // Only the unknown word is replaced. J15.9 ranks first because it has both "bacterial" and
    // "pneumonia".
    const TFindResult mixed = FIndex->Find(QStringLiteral("bacterial pnuemonia "), 10);
    EXPECT_EQ(mixed.Corrected, QStringLiteral("bacterial pneumonia"));
    EXPECT_EQ(mixed.Hits.value(0).Code, QStringLiteral("J15.9"));

    // A known word leaves Corrected empty.
    EXPECT_TRUE(FIndex->Find(QStringLiteral("pneumonia "), 10).Corrected.isEmpty());
    // Searching instead for what was typed: no correction, nothing found.
    const TFindResult asTyped = FIndex->Find(QStringLiteral("pnuemonia "), 10, false);
    EXPECT_TRUE(asTyped.Corrected.isEmpty());
    EXPECT_TRUE(asTyped.Hits.isEmpty());
}

TEST_P(FindIndexTest, SeventhCharacterCodesOfOneLeafAreOneResult) {
    // The leaf S72.001 and its three seventh-character codes all match these words. They must come
    // back as exactly one hit whose Collapsed count is at least 1.
    const TFindResult result = FIndex->Find(QStringLiteral("fracture neck right femur"), 10);
    int fromLeaf = 0;
    for (const TFindHit& hit : result.Hits)
        if (hit.Code.startsWith(QLatin1String("S72.001"))) {
            ++fromLeaf;
            EXPECT_GE(hit.Collapsed, 1);
        }
    EXPECT_EQ(fromLeaf, 1);
}

TEST_P(FindIndexTest, CodesWithEveryWordComeBeforeCodesWithSome) {
    // The S72.001 group has both words. S82.001A has only "fracture", and M79.651 reaches "femur"
    // only through its index path "Pain, femur".
    const QStringList codes = Codes(QStringLiteral("fracture femur"));
    ASSERT_GE(codes.size(), 3);
    EXPECT_TRUE(codes[0].startsWith(QLatin1String("S72.001")))
        << codes.join(QLatin1Char(' ')).toStdString();
    // Codes with only one of the words follow.
    EXPECT_TRUE(codes.contains(QStringLiteral("S82.001A")));
    EXPECT_TRUE(codes.contains(QStringLiteral("M79.651")));
}

TEST_P(FindIndexTest, QueriesWithoutMeaningFindNothing) {
    // The queries are: empty, blanks only, only connective words, an unknown word with no close
    // spelling, and punctuation only.
    for (const char* query : {"", "   ", "of the", "xyzzyq", ",,,"})
        EXPECT_TRUE(Codes(QLatin1String(query)).isEmpty()) << query;
    // "diabetes" matches five fixture documents, so a limit of 2 must cut the list to two.
    EXPECT_EQ(Codes(QStringLiteral("diabetes"), 2).size(), 2); // the limit holds
}

// testing::Bool() runs each test with false, then true. The name generator labels those runs
// InMemory and OnDisk.
INSTANTIATE_TEST_SUITE_P(InMemoryAndOnDisk, FindIndexTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& AInfo) {
                             return AInfo.param ? std::string("OnDisk") : std::string("InMemory");
                         });

} // namespace
