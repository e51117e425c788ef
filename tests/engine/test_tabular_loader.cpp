// The tabular loader on small hand-written documents: what each element becomes, what is
// reported, and how failures and stop requests end the walk.
#include "engine/DataEngine.h"
#include "engine/EngineGlobals.h"
#include "engine/LoaderMessages.h"
#include "engine/TabularLoader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Dereferences the owned chapter at that position of the global ChapterList; callers check the
// list size first wherever the index might not exist, as FailureInTheWalkKeepsThePartialTree does
// before reading chapter 1.
const TChapter& Chapter(int AIndex) {
    return *ChapterList->at(static_cast<std::size_t>(AIndex));
}

// Loads a document made of the given chapters and returns the final state.
int Load(const std::string& AChapters) {
    // The loader runs on the calling thread here, so the state read right after it has already
    // left LoadRunning. TabularDocument turns the chapter markup into the document that is put in
    // place, unlike ReadsTheIntroduction, which puts a whole document itself.
    PutDataSet(TDataSet::Tabular, TabularDocument(AChapters));
    LoadTabular();
    return ReadState(TabularLoadState);
}

// Gives null both when the index is past the end and when the item there is of another class.
// EXPECT_NE(ItemAs<TCodeFirst>(list, 4), nullptr) therefore checks at once that a fifth item
// exists and that it is a code-first list.
template <class T> const T* ItemAs(const TOwningList<TItemBase>& AItems, std::size_t AIndex) {
    return AIndex < AItems.size() ? dynamic_cast<const T*>(AItems[AIndex].get()) : nullptr;
}

// One chapter with one section and one category, S06, whose subtree reaches three levels below it.
// Placeholder values "TRUE" and "yes" test which spellings count as true, the extensions cover a
// missing char and a two-part exception, and the note inside the definition must be passed over.
// Later tests reuse this text as a known good document.
const char* kChapterWithCodes = R"(
<chapter>
  <name>19</name>
  <desc>Injury (S00-T88)</desc>
  <sectionIndex><sectionRef first="S00" last="S09" id="S00-S09">Head</sectionRef></sectionIndex>
  <section id="S00-S09">
    <desc>Injuries to the head (S00-S09)</desc>
    <codeFirst><note>first section note</note></codeFirst>
    <diag>
      <name>S06</name>
      <desc>Intracranial injury</desc>
      <sevenChrNote><note>Add a 7th character.</note></sevenChrNote>
      <sevenChrDef>
        <extension char="A">initial encounter</extension>
        <extension char="D" exception="6:7;6:8">subsequent encounter</extension>
        <extension>no character</extension>
        <note>a note inside the definition is ignored</note>
      </sevenChrDef>
      <excludes1><note>one</note></excludes1>
      <excludes1><note>two</note><note>three</note></excludes1>
      <codeFirst><note>code first under a code</note></codeFirst>
      <diag placeholder="TRUE">
        <name>S06.0X</name>
        <desc>Concussion</desc>
        <diag placeholder="yes">
          <name>S06.0X1</name>
          <desc>Concussion with loss of consciousness</desc>
          <diag><name>S06.0X1Z</name><desc>deeper than any real code</desc></diag>
        </diag>
      </diag>
    </diag>
  </section>
</chapter>)";

// gtest builds a fresh fixture for each test, so each test's recorder holds only the messages
// raised during that test.
class TabularLoader : public testing::Test {
  protected:
    TMessageRecorder FMessages;
};

// Levels count from 0 at the category and rise by one per sub-code, and every code links back to
// its section and parent.
TEST_F(TabularLoader, BuildsTheTreeWithLevelsParentsAndItems) {
    ASSERT_EQ(Load(kChapterWithCodes), LoadDone);
    // On failure the joined messages are printed, showing what the loader reported.
    EXPECT_TRUE(FMessages.Messages().isEmpty())
        << FMessages.Messages().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(ChapterList->size(), 1u);
    const TChapter& chapter = Chapter(0);
    // "Injury (S00-T88)" splits into the name "Injury" and the scope "(S00-T88)"; the space before
    // the parenthesis belongs to neither.
    EXPECT_EQ(chapter.FInfo.FName, QStringLiteral("Injury"));
    EXPECT_EQ(chapter.FInfo.FScope, QStringLiteral("(S00-T88)"));
    ASSERT_EQ(chapter.FSubList.size(), 1u);
    const TSubChapter& section = *chapter.FSubList[0];
    EXPECT_EQ(section.FChapter, &chapter);
    EXPECT_EQ(section.FInfo.FName, QStringLiteral("Injuries to the head"));
    // Under a section a code-first list is kept as an item, whereas under a chapter it is reported
    // and skipped, as ReportsUnknownElementsOnceEachAndSkipsThem shows.
    EXPECT_NE(ItemAs<TCodeFirst>(section.FInfo.FItemList, 0), nullptr);

    ASSERT_EQ(section.FCodeList.size(), 1u);
    const TCodeInfo& s06 = *section.FCodeList[0];
    EXPECT_EQ(s06.FCode, QStringLiteral("S06"));
    // The category at the top of a section has level 0 and no parent.
    EXPECT_EQ(s06.FLevel, 0);
    EXPECT_EQ(s06.FParent, nullptr);
    EXPECT_FALSE(s06.FPlaceHolder);

    // Items in document order; two lists of the same class are both kept.
    ASSERT_EQ(s06.FItemList.size(), 5u);
    EXPECT_NE(ItemAs<TSevenCharNote>(s06.FItemList, 0), nullptr);
    const auto* definition = ItemAs<TSevenCharDef>(s06.FItemList, 1);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(ItemAs<TExcludes1>(s06.FItemList, 2)->FNoteList, QStringList{QStringLiteral("one")});
    EXPECT_EQ(ItemAs<TExcludes1>(s06.FItemList, 3)->FNoteList,
              (QStringList{QStringLiteral("two"), QStringLiteral("three")}));
    EXPECT_NE(ItemAs<TCodeFirst>(s06.FItemList, 4), nullptr);

    // The note inside sevenChrDef adds no fourth entry and no message, since the message list was
    // checked empty above.
    ASSERT_EQ(definition->FDefList.size(), 3u);
    EXPECT_EQ(definition->FDefList[0]->FChar, QStringLiteral("A"));
    EXPECT_EQ(definition->FDefList[0]->FDesc, QStringLiteral("initial encounter"));
    EXPECT_TRUE(definition->FDefList[0]->FDefExceptionList.empty());
    // The exception text is split at the semicolon, giving two entries.
    EXPECT_EQ(definition->FDefList[1]->FDefExceptionList.size(), 2u); // 6:7;6:8
    EXPECT_EQ(definition->FDefList[2]->FChar, QString());             // no char attribute

    ASSERT_EQ(s06.FSubCodeList.size(), 1u);
    const TCodeInfo& placeholder = *s06.FSubCodeList[0];
    EXPECT_TRUE(placeholder.FPlaceHolder); // TRUE in any case
    ASSERT_EQ(placeholder.FSubCodeList.size(), 1u);
    const TCodeInfo& leaf = *placeholder.FSubCodeList[0];
    EXPECT_FALSE(leaf.FPlaceHolder); // yes is not true
    ASSERT_EQ(leaf.FSubCodeList.size(), 1u);
    const TCodeInfo& deepest = *leaf.FSubCodeList[0];
    // Each code below S06 belongs to the same section and sits one level under its parent: 0, then
    // 1, 2 and 3 for S06.0X1Z.
    for (const TCodeInfo* code : {&placeholder, &leaf, &deepest}) {
        EXPECT_EQ(code->FSubChapter, &section);
        EXPECT_EQ(code->FLevel, code->FParent->FLevel + 1);
    }
    EXPECT_EQ(deepest.FLevel, 3);
}

// Only sections of type title, subtitle and instruction are read; another type, a child that is
// not a section, the extra element inside the instruction and an unknown element at the root are
// all passed over without a message.
TEST_F(TabularLoader, ReadsTheIntroduction) {
    const std::string document = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <version>2023</version>
  <introduction>
    <introSection type="title"><title>THE TITLE</title></introSection>
    <introSection type="subtitle"><title>The subtitle</title></introSection>
    <introSection type="instruction">
      <title>Includes:</title>
      <instruction><note>first</note><note>second</note></instruction>
      <other>ignored</other>
    </introSection>
    <introSection type="other"><title>ignored</title></introSection>
    <notASection/>
  </introduction>
  <unknownAtRoot/>
</root>)";
    // The document already has its declaration and root, so it is put in place as it stands rather
    // than through TabularDocument.
    PutDataSet(TDataSet::Tabular, document);
    LoadTabular();
    EXPECT_EQ(ReadState(TabularLoadState), LoadDone);
    EXPECT_TRUE(FMessages.Messages().isEmpty());
    EXPECT_EQ(IntroductionData->FTitle, QStringLiteral("THE TITLE"));
    EXPECT_EQ(IntroductionData->FSubTitle, QStringLiteral("The subtitle"));
    // Only the instruction section gives an entry; the section of type "other" adds none.
    ASSERT_EQ(IntroductionData->FInstructionList.size(), 1u);
    const TInstruction& instruction = *IntroductionData->FInstructionList[0];
    EXPECT_EQ(instruction.FTypeWord, QStringLiteral("Includes:"));
    EXPECT_EQ(instruction.FNoteList,
              (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

// Every unknown element is reported once per occurrence, so the two enigma elements give two
// messages. The messages come in document order, and each names the level where the element stood:
// chapter, subchapter or code.
TEST_F(TabularLoader, ReportsUnknownElementsOnceEachAndSkipsThem) {
    const char* chapters = R"(
<chapter>
  <desc>No range here</desc>
  <codeFirst><note>not allowed under a chapter</note></codeFirst>
  <mystery/>
  <section>
    <desc>Section (A00-A09)</desc>
    <riddle/>
    <diag><name>A00</name><desc>Cholera</desc><enigma/><enigma/></diag>
  </section>
</chapter>)";
    ASSERT_EQ(Load(chapters), LoadDone);
    // The word after "Undealed" names the level being read, so the same element name would give a
    // different message under a chapter than under a code.
    EXPECT_EQ(FMessages.Messages(), (QStringList{QStringLiteral("Undealed chapter node: codeFirst"),
                                                 QStringLiteral("Undealed chapter node: mystery"),
                                                 QStringLiteral("Undealed subchapter node: riddle"),
                                                 QStringLiteral("Undealed code node: enigma"),
                                                 QStringLiteral("Undealed code node: enigma")}));
    const TChapter& chapter = Chapter(0);
    EXPECT_TRUE(chapter.FInfo.FName.isEmpty()); // a desc without "(" keeps both parts empty
    EXPECT_TRUE(chapter.FInfo.FScope.isEmpty());
    EXPECT_TRUE(chapter.FInfo.FItemList.empty()); // the codeFirst was skipped
    ASSERT_EQ(chapter.FSubList.size(), 1u);
    ASSERT_EQ(chapter.FSubList[0]->FCodeList.size(), 1u);
    // Skipping the unknown elements does not end the walk: the code after them is still read with
    // its description.
    EXPECT_EQ(chapter.FSubList[0]->FCodeList[0]->FDesc, QStringLiteral("Cholera"));
}

// The first category holds headings instead of a value and is not stored as a row. The empty
// category and the unknown sibling disappear without a message, while the fourth range of category
// 2 is the only thing reported.
TEST_F(TabularLoader, KeepsTheVisualImpairmentTableWithoutItsHeadingRow) {
    const char* chapters = R"(
<chapter><desc>Eye (H00-H59)</desc><section><desc>Blindness (H54-H54)</desc>
<diag><name>H54.8</name><desc>Legal blindness</desc>
<visualImpairment>
  <visCategory><heading>Category</heading>
    <visRange><heading>acuity</heading><visMax><heading>Max</heading></visMax></visRange>
  </visCategory>
  <visCategory><value>1</value>
    <visRange><visMax><value>6/18</value></visMax><visMin><value>6/60</value></visMin></visRange>
    <visRange><visMax><value>3/10</value></visMax><visMin><value>1/10</value></visMin></visRange>
  </visCategory>
  <visCategory><value>2</value>
    <visRange><visMax><value>a</value></visMax></visRange>
    <visRange><visMax><value>b</value></visMax></visRange>
    <visRange><visMax><value>c</value></visMax></visRange>
    <visRange><visMax><value>d</value></visMax></visRange>
  </visCategory>
  <visCategory/>
  <somethingElse/>
</visualImpairment>
</diag></section></chapter>)";
    ASSERT_EQ(Load(chapters), LoadDone);
    // A fourth range has no slot: it is reported and dropped, never written past the three.
    EXPECT_EQ(FMessages.Messages(), QStringList{QStringLiteral("Undealed code node: visRange")});
    const TCodeInfo& code = *Chapter(0).FSubList[0]->FCodeList[0];
    const auto* table = ItemAs<TVisualImpairment>(code.FItemList, 0);
    ASSERT_NE(table, nullptr);
    // Only the categories with values 1 and 2 remain: the heading row and the empty category are
    // not stored.
    ASSERT_EQ(table->FVisCategoryList.size(), 2u);
    const TVisCategory& first = *table->FVisCategoryList[0];
    // The value text "1" is read as the integer 1; NonIntegerVisualCategoryFailsTheLoad shows what
    // happens when it is not a number.
    EXPECT_EQ(first.FValue, 1);
    ASSERT_TRUE(first.VisRanges[0] && first.VisRanges[1]);
    EXPECT_EQ(first.VisRanges[0]->FVisMax, QStringLiteral("6/18"));
    EXPECT_EQ(first.VisRanges[0]->FVisMin, QStringLiteral("6/60"));
    EXPECT_EQ(first.VisRanges[1]->FVisMin, QStringLiteral("1/10"));
    EXPECT_EQ(first.VisRanges[2], nullptr); // slots beyond the ranges present stay empty
    const TVisCategory& second = *table->FVisCategoryList[1];
    // Ranges fill the slots in document order, so "c" lands in the third slot and "d" is the
    // fourth range that was reported.
    EXPECT_EQ(second.VisRanges[2]->FVisMax, QStringLiteral("c"));
}

// A good load first fills the tree, so the test can show that a failed load still leaves the
// chapter list empty.
TEST_F(TabularLoader, MalformedDocumentFailsWithItsMessage) {
    // Whatever an earlier load left is emptied first; the broken document adds nothing.
    ASSERT_EQ(Load(kChapterWithCodes), LoadDone);
    // The chapter element is never closed before the root ends, so the document cannot be parsed.
    PutDataSet(TDataSet::Tabular, "<?xml version=\"1.0\"?><root><chapter><desc>x</desc></root>");
    LoadTabular();
    EXPECT_EQ(ReadState(TabularLoadState), LoadFailed);
    EXPECT_EQ(FMessages.Messages(), QStringList{QStringLiteral("Load Tabular File Fail1!")});
    // The S06 tree from the first load is gone, and the broken document added no chapter of its
    // own.
    EXPECT_TRUE(ChapterList->empty());
}

TEST_F(TabularLoader, MissingOrDamagedStreamFailsWithItsMessage) {
    LoadTabular(); // the stream of the previous test was consumed
    EXPECT_EQ(ReadState(TabularLoadState), LoadFailed);
    // A stream of four bytes that cannot be read as the data set fails the same way as a missing
    // stream.
    PutResourceStream(TDataSet::Tabular, std::make_unique<TResourceStream>(
                                             std::vector<std::uint8_t>{0x78, 0xDA, 1, 2}));
    LoadTabular();
    EXPECT_EQ(ReadState(TabularLoadState), LoadFailed);
    // Both failures give the same fixed message, so the recorder holds it twice: once for the
    // missing stream and once for the unreadable one.
    EXPECT_EQ(FMessages.Messages(), (QStringList{QStringLiteral("Load Tabular File Fail1!"),
                                                 QStringLiteral("Load Tabular File Fail1!")}));
}

TEST_F(TabularLoader, FailureInTheWalkKeepsThePartialTree) {
    // The bad rule text fails the load inside the second category of the second chapter: the
    // first chapter stays whole, the second keeps its first category, the failing one is lost.
    const char* chapters = R"(
<chapter><desc>One (A00-A09)</desc><section><desc>S (A00-A09)</desc>
  <diag><name>A00</name><desc>a</desc></diag></section></chapter>
<chapter><desc>Two (S00-S09)</desc><section><desc>S (S00-S09)</desc>
  <diag><name>S00</name><desc>kept</desc></diag>
  <diag><name>S01</name><desc>lost</desc>
    <sevenChrDef><extension char="A" exception="x:7">initial</extension></sevenChrDef></diag>
</section></chapter>
<chapter><desc>Three (T00-T09)</desc></chapter>)";
    // The walk stops at the failing code, so the third chapter is never read and the state becomes
    // LoadFailed instead of LoadDone.
    EXPECT_EQ(Load(chapters), LoadFailed);
    EXPECT_EQ(FMessages.Messages(), QStringList{QStringLiteral("Load Tabular File Fail1!")});
    ASSERT_EQ(ChapterList->size(), 2u);
    // The first chapter keeps its one code, A00.
    EXPECT_EQ(Chapter(0).FSubList[0]->FCodeList.size(), 1u);
    // The section under construction is lost with the failing code; its chapter stays.
    EXPECT_EQ(Chapter(1).FInfo.FName, QStringLiteral("Two"));
    EXPECT_TRUE(Chapter(1).FSubList.empty());
}

// The value "one" is not an integer, so the load fails; the chapter already begun stays in the
// list.
TEST_F(TabularLoader, NonIntegerVisualCategoryFailsTheLoad) {
    const char* chapters = R"(
<chapter><desc>Eye (H00-H59)</desc><section><desc>B (H54-H54)</desc>
<diag><name>H54.8</name><visualImpairment><visCategory><value>one</value></visCategory>
</visualImpairment></diag></section></chapter>)";
    EXPECT_EQ(Load(chapters), LoadFailed);
    EXPECT_EQ(ChapterList->size(), 1u);
}

TEST_F(TabularLoader, StopRequestEndsTheWalkAndStays) {
    // The sink asks the loaders to stop while the first chapter is being read, as closing the
    // main window does; the walk ends at its next node and the state stays LoadStopRequested.
    SetLoaderMessageSink([](const QString&) { StopLoaders(); });
    const char* chapters = R"(
<chapter><desc>One (A00-A09)</desc><stopHere/>
  <section><desc>never read (A00-A09)</desc></section></chapter>
<chapter><desc>Two (B00-B09)</desc></chapter>)";
    // Only the first chapter is kept, without its section, and the second chapter is never read.
    EXPECT_EQ(Load(chapters), LoadStopRequested);
    ASSERT_EQ(ChapterList->size(), 1u);
    EXPECT_TRUE(Chapter(0).FSubList.empty());
}

TEST_F(TabularLoader, StopBeforeTheLoaderBeginsKeepsTheStop) {
    // Start-up marks every data set as loading; closing the window before a loader thread has
    // begun turns that into a stop, which the loader then honours without loading.
    WriteState(TabularLoadState, LoadRunning);
    // The running state becomes a stop request before Load begins, so the loader ends before
    // reading the document.
    StopLoaders();
    EXPECT_EQ(Load(kChapterWithCodes), LoadStopRequested);
    EXPECT_TRUE(ChapterList->empty());
    // Ending on a stop request raises no message.
    EXPECT_TRUE(FMessages.Messages().isEmpty());
}

// Every state other than LoadRunning is left as it is by a stop: it turns only a running tabular
// load into a stop request.
TEST_F(TabularLoader, StopLoadersLeavesFinalStatesAlone) {
    for (int state : {LoadNotStarted, LoadDone, LoadFailed, LoadStopRequested}) {
        WriteState(TabularLoadState, state);
        WriteState(KeywordLoadState, LoadRunning);
        StopLoaders();
        EXPECT_EQ(ReadState(TabularLoadState), state);
        EXPECT_EQ(ReadState(KeywordLoadState), LoadRunning); // never touched by a stop
    }
    // The keyword state goes back to LoadNotStarted so that later tests do not find it marked as
    // loading.
    WriteState(KeywordLoadState, LoadNotStarted);
}

} // namespace
