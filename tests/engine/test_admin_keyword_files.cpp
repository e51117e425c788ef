// The administrator's keyword files: cleaning a hand-made file, arranging the reloaded keywords
// with the loader's options, and listing the codes of every distinct keyword for review.
#include "engine/AdminTestFiles.h"
#include "engine/DataEngine.h"
#include "engine/EngineGlobals.h"
#include "engine/KeywordMatch.h"
#include "engine/LoaderMessages.h"
#include "engine/TabularLoader.h"
#include "engine/admin/CodeKeywordDerivation.h"
#include "engine/admin/KeywordReload.h"
#include "engine/admin/KeywordVerify.h"
#include "engine/admin/PrepareKeywordFile.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace {

// Nine blanks: the width of the code field in prepared and arranged lines, and the indent of every
// continuation line. For example "A00" is followed by six blanks so that its first keyword starts
// at the tenth character.
const QString kNine(9, QLatin1Char(' '));

TEST(PrepareKeywordFile, CleansCodeAndContinuationLinesAndReportsBadCodes) {
    QTemporaryDir dir;
    const QString file = WriteAdminText(dir, "kw.txt",
                                        "A00 Biovar,  Cholera ,Cholerae 01\r\n"
                                        " \tClassical,, Due\t\tTo ,\r\n"
                                        "\r\n"
                                        "A001 kw\r\n"  // line 4: no point in the fourth place
                                        "A0100\r\n"    // no blank: dropped silently
                                        "A0 short\r\n" // code of two characters: dropped
                                        "A01.00 Typhoid,Fever\r\n"
                                        "S72.001A0X one\r\n" // a code longer than the field
                                        "B99 \r\n");         // a code without keywords
    QStringList shown;
    // The callback receives each message about a bad line. The outcome converts to true only when
    // the whole file was handled.
    ASSERT_TRUE(PrepareKeywordFile(file, [&](const QString& AText) { shown << AText; }));
    EXPECT_EQ(shown,
              QStringList{QStringLiteral("Invalid line 4 (error code definition): A001 kw")});
    // A code longer than the nine-character field is followed by a single blank. A code without
    // keywords keeps its padding and has no comma.
    EXPECT_EQ(ReadAdminOutput(PreparedKeywordFileName(file)),
              (QStringList{QStringLiteral("A00      Biovar, Cholera, Cholerae 01,"),
                           kNine + QStringLiteral("Classical, Due To,"),
                           QStringLiteral("A01.00   Typhoid, Fever,"),
                           QStringLiteral("S72.001A0X one,"), QStringLiteral("B99      ")}));
    // The output name is the input's full name, extension included, with "-New.txt" appended.
    EXPECT_EQ(PreparedKeywordFileName(file), file + QStringLiteral("-New.txt"));
}

// Both a missing input and an output name that cannot be opened give NotOpened. Neither case
// produces a partial file.
TEST(PrepareKeywordFile, WritesNothingWithoutItsInputOrOutput) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.txt"));
    EXPECT_EQ(PrepareKeywordFile(missing, nullptr).Status, TAdminStatus::NotOpened);
    EXPECT_FALSE(QFile::exists(PreparedKeywordFileName(missing)));
    // The output's name is taken by a folder.
    const QString file = WriteAdminText(dir, "kw.txt", "A00 Cholera\r\n");
    // The folder's name is exactly what PreparedKeywordFileName gives for kw.txt, so opening the
    // output must fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("kw.txt-New.txt")));
    EXPECT_EQ(PrepareKeywordFile(file, nullptr).Status, TAdminStatus::NotOpened);
}

// Every test starts from fresh global containers with the keyword load marked done. Without that,
// a reload would wait for a start-up loader that never runs, as the waiting test below shows.
class KeywordFiles : public testing::Test {
  protected:
    void SetUp() override {
        CreateGlobalContainers();
        WriteState(KeywordLoadState, LoadDone);
        FArranged = FDir.filePath(QStringLiteral("arranged.txt"));
        FDistinct = FDir.filePath(QStringLiteral("distinct.txt"));
    }
    QTemporaryDir FDir;
    QString FArranged, FDistinct;
    TMessageRecorder FMessages;
};

// The continuation line joins A00, so its nine keywords are sorted without regard to case and
// written four to a line. C03 has no keywords and is neither written nor kept, which leaves three
// entries in the program's list.
TEST_F(KeywordFiles, ArrangeWritesFourKeywordsToALineAndEachDistinctKeywordOnce) {
    const QString original = WriteAdminText(FDir, "original.txt",
                                            "A00 india, hotel, golf, foxtrot, echo\r\n"
                                            "         delta, charlie, bravo, alpha\r\n"
                                            "B01 Cholera, Bravo\r\n"
                                            "B02 CHOLERA\r\n"
                                            "C03\r\n");
    ASSERT_TRUE(ArrangeKeywordFile(original, {}, FArranged, FDistinct));
    EXPECT_EQ(
        ReadAdminOutput(FArranged),
        (QStringList{QStringLiteral("A00      alpha, bravo, charlie, delta,"),
                     QStringLiteral("         echo, foxtrot, golf, hotel,"),
                     QStringLiteral("         india,"), QStringLiteral("B01      Bravo, Cholera,"),
                     QStringLiteral("B02      CHOLERA,")}));
    // Sorted without regard to case; of bravo and Bravo, cholera and CHOLERA the first met stays.
    EXPECT_EQ(
        ReadAdminOutput(FDistinct),
        (QStringList{QStringLiteral("alpha"), QStringLiteral("bravo"), QStringLiteral("charlie"),
                     QStringLiteral("Cholera"), QStringLiteral("delta"), QStringLiteral("echo"),
                     QStringLiteral("foxtrot"), QStringLiteral("golf"), QStringLiteral("hotel"),
                     QStringLiteral("india")}));
    // The program's keywords are now those of the file.
    ASSERT_EQ(CodeKeywordsList->size(), 3u);
    EXPECT_EQ(ReadState(KeywordLoadState), LoadDone);
}

// The options are, in order, CategoryOnly, MultiWordOnly and Capitalize. Case two folds A00.1 into
// its category A00. Case three keeps only keywords of more than one word, so "cholera" and
// "single" go. Case four also capitalizes each part after a hyphen, giving "X-Ray View".
TEST_F(KeywordFiles, ArrangeReloadsWithTheChosenOptions) {
    const QString original = WriteAdminText(FDir, "original.txt",
                                            "A00 cholera, vibrio cholerae\r\n"
                                            "A00.1 x-ray view, single\r\n");
    struct TCase {
        TKeywordLoadOptions Options;
        QStringList Arranged;
    } cases[] = {
        {{false, false, false},
         {QStringLiteral("A00      cholera, vibrio cholerae,"),
          QStringLiteral("A00.1    single, x-ray view,")}},
        {{true, false, false},
         {QStringLiteral("A00      cholera, single, vibrio cholerae, x-ray view,")}},
        {{false, true, false},
         {QStringLiteral("A00      vibrio cholerae,"), QStringLiteral("A00.1    x-ray view,")}},
        {{true, false, true},
         {QStringLiteral("A00      Cholera, Single, Vibrio Cholerae, X-Ray View,")}},
    };
    // Each case overwrites the same two output files, so each check sees only the output of its
    // own options.
    for (const TCase& c : cases) {
        ASSERT_TRUE(ArrangeKeywordFile(original, c.Options, FArranged, FDistinct));
        EXPECT_EQ(ReadAdminOutput(FArranged), c.Arranged)
            << c.Options.CategoryOnly << c.Options.MultiWordOnly << c.Options.Capitalize;
    }
}

TEST_F(KeywordFiles, AReloadWaitsForTheStartUpLoaderToFinish) {
    const QString original = WriteAdminText(FDir, "original.txt", "A00 cholera\r\n");
    // With the state marked running, the reload has to wait for LoadDone before it replaces the
    // list.
    WriteState(KeywordLoadState, LoadRunning);
    std::atomic<bool> finished{false};
    std::thread loader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // What the start-up loader leaves behind, replaced by the reload once it is done.
        CodeKeywordsList->clear();
        // The flag is set before the state changes. A reload that really waited for LoadDone
        // therefore always sees it true, and its list survives the clear made here.
        finished = true;
        WriteState(KeywordLoadState, LoadDone);
    });
    const TAdminOutcome outcome = ReloadCodeKeywords(original, {});
    const bool waited = finished;
    loader.join();
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(waited);
    ASSERT_EQ(CodeKeywordsList->size(), 1u);
    EXPECT_EQ(CodeKeywordsList->front()->FCode, QStringLiteral("A00"));
    EXPECT_EQ(ReadState(KeywordLoadState), LoadDone);
}

// A sink like the windows' own: a message raised on another thread waits until the window
// thread serves it; one raised on the window thread itself is shown at once.
class TWindowLikeSink {
  public:
    explicit TWindowLikeSink(std::thread::id AWindowThread) : FWindowThread(AWindowThread) {}
    // On the window thread the text is shown at once. On any other thread it is queued, the
    // waiters are woken, and the caller blocks until Serve has taken that text out of the queue.
    void Deliver(const QString& AText) {
        std::unique_lock lock(FMutex);
        if (std::this_thread::get_id() == FWindowThread) {
            FShown << AText;
            return;
        }
        FPending.push_back(AText);
        FChanged.notify_all();
        FChanged.wait(lock, [&] {
            return std::find(FPending.begin(), FPending.end(), AText) == FPending.end();
        });
    }
    // This stands for the window's event loop: it moves every queued text into the shown list in
    // arrival order and wakes the threads blocked in Deliver.
    void Serve() {
        std::lock_guard lock(FMutex);
        while (!FPending.empty()) {
            FShown << FPending.front();
            FPending.pop_front();
        }
        FChanged.notify_all();
    }
    // Returns once some message is queued, which tells the test that the loader thread is blocked
    // inside Deliver.
    void WaitForPending() {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [&] { return !FPending.empty(); });
    }
    QStringList Shown() {
        std::lock_guard lock(FMutex);
        return FShown;
    }

  private:
    std::thread::id FWindowThread;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::deque<QString> FPending;
    QStringList FShown;
};

// Line one is a continuation line with no code before it, so Arrange reports it. Its message must
// come first in the shown list because it is shown at once; the loader's message appears only
// after Serve.
TEST_F(KeywordFiles, ArrangeReportsBadLinesWhileALoaderWaitsForItsOwnMessage) {
    const QString original =
        WriteAdminText(FDir, "original.txt", "         no code yet,\r\nA00 cholera\r\n");
    // The window thread runs Arrange; a loader thread meanwhile waits for its message to be shown
    // by that thread. Arrange's own message must reach the window at once, or each side waits
    // for the other for ever: bounded here, so that a deadlock fails instead of hanging.
    std::promise<std::thread::id> windowThread;
    // The future is shared because the window thread's identity is read here on the test thread.
    // The sink is built before loaderIsWaiting is fulfilled, which is the only thing that lets the
    // window thread go on to use it.
    std::shared_future<std::thread::id> windowId = windowThread.get_future().share();
    std::unique_ptr<TWindowLikeSink> sink;
    std::promise<void> loaderIsWaiting;
    std::thread loader;
    auto window = std::async(std::launch::async, [&] {
        windowThread.set_value(std::this_thread::get_id());
        // Arrange starts only once the loader's message is pending, so the two threads really do
        // contend.
        loaderIsWaiting.get_future().wait();
        const TAdminOutcome outcome = ArrangeKeywordFile(original, {}, FArranged, FDistinct);
        sink->Serve(); // the window's event loop, once Arrange returns
        return outcome;
    });
    sink = std::make_unique<TWindowLikeSink>(windowId.get());
    SetLoaderMessageSink([&](const QString& AText) { sink->Deliver(AText); });
    // This runs on a thread that is not the window's, so the message goes through Deliver and
    // blocks until Serve is called.
    loader = std::thread([] { ShowLoaderMessage(QStringLiteral("Undealed code node: held")); });
    sink->WaitForPending();
    loaderIsWaiting.set_value();
    // On a deadlock the process ends at once. The blocked threads could never be joined, and the
    // async future would block in its destructor.
    if (window.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        std::fprintf(stderr, "Arrange and a waiting loader deadlocked on the loader messages\n");
        std::_Exit(1);
    }
    loader.join();
    // The sink is cleared so that no later message reaches the lambda, which refers to this test's
    // local sink.
    SetLoaderMessageSink({});
    EXPECT_TRUE(window.get());
    EXPECT_EQ(
        sink->Shown(),
        (QStringList{QStringLiteral("Invalid line 1 (no code definition):          no code yet,"),
                     QStringLiteral("Undealed code node: held")}));
}

// Categories cache their keyword entry on the first keyword match. When the tabular load ended
// in a failure or a stop, a reload of the keywords must still keep them from using the freed
// entries of the old list.
TEST_F(KeywordFiles, AReloadAfterAnUnfinishedTabularLoadLeavesNoCategoryOnFreedKeywords) {
    // The first chapter holds only A00 and is left unclosed, so each case appends the rest of the
    // document.
    const std::string firstChapter =
        "<chapter><desc>C (A00-A09)</desc><section><desc>S (A00-A09)</desc>"
        "<diag><name>A00</name><desc>Cholera</desc></diag></section>";
    const struct {
        const char* Name;
        std::string Document;
        int State;
    } cases[] = {
        // A row value that is no number fails the load after A00 was kept.
        {"failed",
         TabularDocument(firstChapter +
                         "<section><desc>T</desc><diag><name>A01</name><desc>x</desc>"
                         "<visualImpairment><visCategory><value>many</value></visCategory>"
                         "</visualImpairment></diag></section></chapter>"),
         LoadFailed},
        // An unknown element whose message stops the loaders, as closing the program does.
        {"stopped", TabularDocument(firstChapter + "<unknownElement/></chapter>"),
         LoadStopRequested},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        PutDataSet(TDataSet::Tabular, c.Document);
        // In the failed case messages are ignored. In the stopped case the message itself calls
        // StopLoaders, as closing the program does.
        SetLoaderMessageSink(c.State == LoadFailed
                                 ? TMessageSink([](const QString&) {})
                                 : TMessageSink([](const QString&) { StopLoaders(); }));
        // The state is reset so that LoadTabular runs again for the second case.
        WriteState(TabularLoadState, LoadNotStarted);
        LoadTabular();
        SetLoaderMessageSink({});
        ASSERT_EQ(ReadState(TabularLoadState), c.State);
        ASSERT_FALSE(ChapterList->empty());
        // A00 is the first code of the first section of the first chapter, and the load kept it
        // before ending.
        TCodeInfo& a00 = *ChapterList->front()->FSubList.front()->FCodeList.front();
        ASSERT_EQ(a00.FCode, QStringLiteral("A00"));

        // The first match caches A00's keyword entry. The second reload frees that list, so the
        // later matches pass only if the category now uses the new entries: TYPHOID is found and
        // CHOLERA is not.
        ASSERT_TRUE(
            ReloadCodeKeywords(WriteAdminText(FDir, "first.txt", "A00 cholera, vibrio\r\n"), {}));
        EXPECT_TRUE(MatchKeywords(a00, {QStringLiteral("CHOLERA")}));
        ASSERT_TRUE(ReloadCodeKeywords(WriteAdminText(FDir, "second.txt", "A00 typhoid\r\n"), {}));
        EXPECT_TRUE(MatchKeywords(a00, {QStringLiteral("TYPHOID")}));
        EXPECT_FALSE(MatchKeywords(a00, {QStringLiteral("CHOLERA")}));
    }
    // The state is reset so that later tests start with no tabular load recorded.
    WriteState(TabularLoadState, LoadNotStarted);
}

TEST_F(KeywordFiles, AReloadWithoutItsFileKeepsTheLoadedKeywords) {
    const QString original = WriteAdminText(FDir, "original.txt", "A00 cholera\r\n");
    ASSERT_TRUE(ReloadCodeKeywords(original, {}));
    // A missing input leaves the list from the earlier reload untouched and creates neither
    // output.
    const TAdminOutcome outcome =
        ArrangeKeywordFile(FDir.filePath(QStringLiteral("none.txt")), {}, FArranged, FDistinct);
    EXPECT_EQ(outcome.Status, TAdminStatus::NotOpened);
    ASSERT_EQ(CodeKeywordsList->size(), 1u);
    EXPECT_EQ(CodeKeywordsList->front()->FKeywords, QStringList{QStringLiteral("cholera")});
    EXPECT_FALSE(QFile::exists(FArranged));
    EXPECT_FALSE(QFile::exists(FDistinct));
}

TEST_F(KeywordFiles, ArrangeWritesNeitherFileWhenOneCannotBeCreated) {
    const QString original = WriteAdminText(FDir, "original.txt", "A00 cholera\r\n");
    // The directory of the distinct file does not exist. The arranged file, which could have been
    // created, must not be left behind either.
    const TAdminOutcome outcome =
        ArrangeKeywordFile(original, {}, FArranged, FDir.filePath(QStringLiteral("no/dir/d.txt")));
    EXPECT_EQ(outcome.Status, TAdminStatus::NotOpened);
    EXPECT_FALSE(QFile::exists(FArranged));
}

// Traced: Fever appears in A01 to A07, so its seven codes take two lines, five and then two.
// Nowhere matches nothing and gets only its own line. X-ray matches both "X-Ray" and "x ray", and
// Other 3 matches only A03. Keywords keep the order of the distinct file.
TEST_F(KeywordFiles, ExtractListsTheCodesOfEveryDistinctKeywordFiveToALine) {
    QByteArray arranged;
    for (int i = 1; i <= 7; ++i)
        arranged += QStringLiteral("A0%1      Fever, Other %1,\r\n").arg(i).toUtf8();
    arranged += "B10      X-Ray,\r\n";
    arranged += "B11      x ray,\r\n";
    const QString file = WriteAdminText(FDir, "arranged.txt", arranged);
    const QString distinct =
        WriteAdminText(FDir, "distinct.txt", "Fever\r\nNowhere\r\nX-ray\r\nOther 3\r\n");
    ASSERT_TRUE(ExtractKeywordsForVerify(file, distinct, false));
    EXPECT_EQ(
        ReadAdminOutput(VerifyFileName(file)),
        (QStringList{QStringLiteral("Fever"), kNine + QStringLiteral("A01, A02, A03, A04, A05"),
                     kNine + QStringLiteral("A06, A07"), QStringLiteral("Nowhere"),
                     QStringLiteral("X-ray"), kNine + QStringLiteral("B10, B11"),
                     QStringLiteral("Other 3"), kNine + QStringLiteral("A03")}));
    EXPECT_EQ(VerifyFileName(file), file + QStringLiteral("-Verify.txt"));
}

TEST_F(KeywordFiles, ExtractFindsWhatTheKeywordMatchFinds) {
    // The review lists exactly the entries for which ContainsKeyword holds.
    const QString file = WriteAdminText(FDir, "arranged.txt",
                                        "A01      Skin-Graft, Fever,\r\n"
                                        "A02      skin graft,\r\n"
                                        "A03      Skingraft, fever of,\r\n");
    const QStringList keywords = {QStringLiteral("skin graft"), QStringLiteral("SKIN-GRAFT"),
                                  QStringLiteral("skingraft"), QStringLiteral("fever"),
                                  QStringLiteral("Fever Of")};
    // The arranged file is loaded as the program's keywords, so the list holds A01, A02 and A03.
    ASSERT_TRUE(ReloadCodeKeywords(file, {}));
    const QStringList lines = KeywordVerifyLines(*CodeKeywordsList, keywords);
    QStringList expected;
    for (const QString& keyword : keywords) {
        expected << keyword;
        QStringList codes;
        for (const auto& entry : *CodeKeywordsList)
            if (ContainsKeyword(entry.get(), keyword.toUpper()))
                codes << entry->FCode;
        if (!codes.isEmpty())
            expected << kNine + codes.join(QStringLiteral(", "));
    }
    EXPECT_EQ(lines, expected);
    // "skin graft" matches "Skin-Graft" and "skin graft" but not "Skingraft", so a hyphen equals a
    // blank while a joined word does not.
    EXPECT_EQ(lines.value(1), kNine + QStringLiteral("A01, A02"));
}

TEST_F(KeywordFiles, ExtractWritesNothingWithoutTheDistinctFile) {
    const QString file = WriteAdminText(FDir, "arranged.txt", "A01      Fever,\r\n");
    // Without the distinct file the outcome is NotOpened and no review file is created.
    EXPECT_EQ(
        ExtractKeywordsForVerify(file, FDir.filePath(QStringLiteral("none.txt")), false).Status,
        TAdminStatus::NotOpened);
    EXPECT_FALSE(QFile::exists(VerifyFileName(file)));
}

} // namespace
