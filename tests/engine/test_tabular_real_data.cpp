// The FY2023 tabular list as published: it loads without a message into the tree the
// classification describes. Skipped when the official files are not available.
#include "engine/EngineGlobals.h"
#include "engine/TabularCounts.h"
#include "engine/TabularLoader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The official list is loaded once for the whole suite, and every test reads the tree and messages
// that this one load left.
class RealTabular : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // An empty result means the official file could not be read; gMessages then stays null and
        // each test skips.
        const std::string document = ReadOfficialFile(QStringLiteral("icd10cm_tabular_2023.xml"));
        if (document.empty())
            return;
        TMessageRecorder recorder;
        PutDataSet(TDataSet::Tabular, document);
        LoadTabular();
        // The messages are copied to the heap because the recorder ends with this function while
        // the tests need them later.
        gMessages = new QStringList(recorder.Messages());
    }
    void SetUp() override {
        if (!gMessages)
            GTEST_SKIP() << "official tabular list not found in " TABULON_TEST_DATA_DIR;
    }
    // Null until the suite-wide load has run, and it stays null when the file was missing.
    static inline QStringList* gMessages = nullptr;
};

TEST_F(RealTabular, LoadsWithoutAnyMessage) {
    EXPECT_EQ(ReadState(TabularLoadState), LoadDone);
    EXPECT_TRUE(gMessages->isEmpty()) << gMessages->join(QLatin1Char('\n')).toStdString();
}

TEST_F(RealTabular, HasThePublishedCounts) {
    // These are the totals the published list gives for its chapters, sections, categories and
    // codes.
    const TTabularCounts counts = CountTabular(*ChapterList);
    EXPECT_EQ(counts.Chapters, 22);
    EXPECT_EQ(counts.Sections, 296);
    EXPECT_EQ(counts.Categories, 1914);
    EXPECT_EQ(counts.Codes, 45869);
    EXPECT_EQ(ChapterList->front()->FInfo.FName,
              QStringLiteral("Certain infectious and parasitic diseases"));
    EXPECT_EQ(ChapterList->front()->FInfo.FScope, QStringLiteral("(A00-B99)"));
    EXPECT_FALSE(IntroductionData->FTitle.isEmpty());
    EXPECT_FALSE(IntroductionData->FInstructionList.empty());
}

// Counts problems instead of failing at the first one, so a single expectation reports how many
// codes break each rule.
struct TreeWalk {
    std::vector<const TCodeInfo*> VisualTables;
    std::set<const void*> Seen;
    int Violations = 0;
    int Duplicates = 0;

    void Visit(const TCodeInfo& ACode, const TSubChapter& ASection) {
        // A code reached twice would mean the same object sits in two lists of the tree.
        if (!Seen.insert(&ACode).second)
            ++Duplicates;
        // Level 0 must go with a missing parent and any deeper level with a parent, and each code
        // must point to the section it was found under.
        if ((ACode.FLevel == 0) != (ACode.FParent == nullptr) || ACode.FSubChapter != &ASection)
            ++Violations;
        int definitions = 0, tables = 0;
        for (const auto& item : ACode.FItemList) {
            definitions += dynamic_cast<const TSevenCharDef*>(item.get()) != nullptr;
            tables += dynamic_cast<const TVisualImpairment*>(item.get()) != nullptr;
        }
        // A code may hold at most one seventh-character definition and at most one visual
        // impairment table.
        if (definitions > 1 || tables > 1)
            ++Violations;
        if (tables)
            VisualTables.push_back(&ACode);
        for (const auto& sub : ACode.FSubCodeList) {
            if (sub->FParent != &ACode || sub->FLevel != ACode.FLevel + 1)
                ++Violations;
            Visit(*sub, ASection);
        }
    }
};

TEST_F(RealTabular, TreeInvariantsHoldEverywhere) {
    TreeWalk walk;
    for (const auto& chapter : *ChapterList)
        for (const auto& section : chapter->FSubList) {
            EXPECT_EQ(section->FChapter, chapter.get());
            for (const auto& category : section->FCodeList) {
                EXPECT_EQ(category->FLevel, 0) << category->FCode.toStdString();
                // Every top-level category code is three characters long, such as "A00".
                EXPECT_EQ(category->FCode.size(), 3) << category->FCode.toStdString();
                walk.Visit(*category, *section);
            }
        }
    EXPECT_EQ(walk.Violations, 0);
    EXPECT_EQ(walk.Duplicates, 0);

    // Exactly one code in the whole list holds a visual impairment table.
    ASSERT_EQ(walk.VisualTables.size(), 1u);
    const TCodeInfo& h548 = *walk.VisualTables[0];
    EXPECT_EQ(h548.FCode, QStringLiteral("H54.8"));
    const TVisualImpairment* table = nullptr;
    for (const auto& item : h548.FItemList)
        if (const auto* t = dynamic_cast<const TVisualImpairment*>(item.get()))
            table = t;
    ASSERT_NE(table, nullptr);
    // The FY2023 table: six numbered rows after the heading row; rows 1 to 3 have three full
    // ranges, row 4 three ranges of which two give only a maximum, rows 5 and 9 one range.
    struct Row {
        int Value;
        int Ranges;
    };
    const Row expected[] = {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 1}, {9, 1}};
    ASSERT_EQ(table->FVisCategoryList.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const TVisCategory& row = *table->FVisCategoryList[i];
        EXPECT_EQ(row.FValue, expected[i].Value);
        for (int slot = 0; slot < 3; ++slot) {
            const auto& range = row.VisRanges[static_cast<std::size_t>(slot)];
            // Ranges fill the slots from the front, so a row with one range has slot 0 filled and
            // slots 1 and 2 empty.
            EXPECT_EQ(range != nullptr, slot < expected[i].Ranges)
                << "row " << i << " slot " << slot;
            if (range) {
                EXPECT_FALSE(range->FVisMax.isEmpty());
            }
            // Only rows 1 to 3 are required to give a minimum as well as a maximum.
            if (range && expected[i].Value <= 3) {
                EXPECT_FALSE(range->FVisMin.isEmpty());
            }
        }
    }
    EXPECT_EQ(table->FVisCategoryList[0]->VisRanges[0]->FVisMax, QStringLiteral("6/18"));
    EXPECT_EQ(table->FVisCategoryList[0]->VisRanges[0]->FVisMin, QStringLiteral("6/60"));
}

TEST_F(RealTabular, AccentedTextArrivesAsUnicode) {
    // The published list writes Sézary with an accented e.
    bool found = false;
    // A std::function is used so that the lambda can call itself and reach codes at every depth.
    std::function<void(const TCodeInfo&)> visit = [&](const TCodeInfo& ACode) {
        // Once a match is found, the || skips the search for the remaining codes.
        found = found || ACode.FDesc.contains(QString::fromUtf8("S\u00e9zary"));
        for (const auto& sub : ACode.FSubCodeList)
            visit(*sub);
    };
    for (const auto& chapter : *ChapterList)
        for (const auto& section : chapter->FSubList)
            for (const auto& category : section->FCodeList)
                visit(*category);
    EXPECT_TRUE(found);
}

} // namespace
