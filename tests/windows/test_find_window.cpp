// The Find window offscreen on the sample data set, with the find index built into a temporary
// cache folder: the list following the typing, the rows, the keys between the box and the list,
// opening the viewer, copying, the correction line, closing and quitting, typing before the index
// is ready and a failed index; and Ctrl+F in the search windows.
#include "engine/EngineGlobals.h"
#include "engine/Waiting.h"
#include "find/FindIndexJob.h"
#include "windows/AlphaSearch.h"
#include "windows/ChapterSearch.h"
#include "windows/DrugNeopSearch.h"
#include "windows/Find.h"
#include "windows/InfoOf7Code.h"
#include "windows/KeywordSearch.h"
#include "windows/ModalResults.h"
#include "windows/WindowStyle.h"
#include "windows/WindowTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// Column order of the results list: code, reportable mark, description, count of folded codes, and
// category code with its title.
enum TColumn { kCodeColumn = 0, kMarkColumn, kDescColumn, kMoreColumn, kCategoryColumn };

// Starts the find index job over the sample data set, its cache in the test's own folder.
void StartFindIndex(const QTemporaryDir& ARoot) {
    // XDG_CACHE_HOME points the cache location into the test's temporary folder, so the index job
    // builds and caches its index there. Message serving goes on during the wait, so the job's
    // loaders can finish before the state is checked.
    qputenv("XDG_CACHE_HOME", ARoot.filePath(QStringLiteral("cache")).toUtf8());
    StartFindIndexJob();
    WaitForLoadersServingMessages();
    ASSERT_EQ(ReadState(FindIndexLoadState), LoadDone);
}

// Brings AWindow up as the active window, as a user would see it.
void ShowActive(QWidget* AWindow) {
    AWindow->show();
    AWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(AWindow));
    ASSERT_TRUE(QTest::qWaitForWindowActive(AWindow));
}

// Records what the waiting protocol does, and lets the index be ready at the first pause: a
// window that waited would be seen to.
class TIndexReadyHooks : public TWaitingHooks {
  public:
    void ShowWaitingDialog() override { ++Shown; }
    void ServeWhileWaiting() override {
        ++Served;
        WriteState(FindIndexLoadState, LoadDone);
    }
    void HideWaitingDialog() override { ++Hidden; }
    int Shown = 0, Served = 0, Hidden = 0;
};

// A window test with the find index of the sample data set ready.
class WindowTestWithIndex : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // If the base setup already failed, the index is not built.
        if (HasFailure())
            return;
        StartFindIndex(FRoot);
    }
};

// Fixture for the Find window: the index is ready, the viewer is a recorder, and helpers type and
// wait like a user.
class FindWindow : public WindowTestWithIndex {
  protected:
    // The window goes first; its viewer lambda refers to this fixture.
    void TearDown() override {
        FWindow.reset();
        WindowTest::TearDown();
    }
    // Creates and shows the window; its viewer records the code and answers FViewerResult.
    void Open() {
        FWindow =
            std::make_unique<TfrmFind>(Messages(), [this](QWidget* AParent, const QString& ACode) {
                EXPECT_EQ(AParent, FWindow.get());
                FOpened << ACode;
                return FViewerResult;
            });
        ShowActive(FWindow.get());
    }
    // T defaults to QWidget for lookups that only need a key target by name, as in the Escape and
    // F12 cases.
    template <class T = QWidget> T* Child(const char* AName) {
        return ChildOf<T>(FWindow.get(), AName);
    }
    QLineEdit* Box() { return Child<QLineEdit>("edtFind"); }
    QTreeWidget* List() { return Child<QTreeWidget>("lvResults"); }
    QLabel* Correction() { return Child<QLabel>("lblCorrection"); }
    QString Status() { return Child<QLabel>("lblStatus")->text(); }
    // Types into the emptied box key by key and waits for the pause after the typing.
    void Type(const QString& AText) {
        Box()->clear();
        Box()->setFocus();
        QTest::keyClicks(Box(), AText);
        Settle();
    }
    void Settle() {
        // SearchPending is true from a key press until the search for the box's text has run, so
        // this waits out the pause and the search.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !FWindow->SearchPending(); }));
    }
    QStringList Codes(int AColumn = kCodeColumn) {
        QStringList codes;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            codes << List()->topLevelItem(i)->text(AColumn);
        return codes;
    }
    // Gives -1 when the list has no current item.
    int CurrentRow() { return List()->indexOfTopLevelItem(List()->currentItem()); }

    std::unique_ptr<TfrmFind> FWindow;
    QStringList FOpened;
    // Back is the viewer's usual answer, after which Find stays open.
    int FViewerResult = TSearchResult::Back;
};

TEST_F(FindWindow, OpensReadyToTypeWithTheLookOfTheSearchWindows) {
    Open();
    EXPECT_EQ(FWindow->windowTitle(),
              QStringLiteral("ICD-10 (%1), Provided by Quorvane").arg(DataYear));
    EXPECT_EQ(FWindow->size(), QSize(1167, 691));
    EXPECT_EQ(FWindow->minimumSize(), FWindow->maximumSize());
    // The title panel's background colour is the shared SkyBlue of the search windows.
    EXPECT_EQ(Child<QLabel>("plTitle")->palette().color(QPalette::Window), TColors::SkyBlue);
    EXPECT_EQ(Child<QLabel>("plTitle")->font().pixelSize(), 29);
    EXPECT_EQ(List()->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(List()->font().pixelSize(), 14);
    EXPECT_EQ(QApplication::focusWidget(), Box());
    // The fixture's index is ready, so the window has it from the start.
    EXPECT_NE(FWindow->Index(), nullptr);
    EXPECT_EQ(List()->topLevelItemCount(), 0);
    EXPECT_FALSE(Correction()->isVisible());
    EXPECT_EQ(Status(), QStringLiteral("Type a few words, a term or a code"));
    // Opening with a ready index shows no message.
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(FindWindow, OpensMaximisedWithTheFullScreenSetting) {
    FullScreen = 1;
    Open();
    EXPECT_TRUE(FWindow->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(FWindow->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(FindWindow, TypingListsTheBestCodesOnceTheTypingPauses) {
    Open();
    struct TCase {
        const char* Typed;
        const char* First;    // nullptr: any
        const char* Included; // a code the list must hold
        const char* Prefix;   // every code begins so
    };
    // "a01.0" is typed in lower case: it is taken as the code A01.0, listed first with the codes
    // below it. Every code must share the typed code as a prefix. An empty prefix lets any code
    // through.
    const TCase cases[] = {
        {"typhus", nullptr, "A01.00", "A01"}, // through the index entry that sees Typhoid
        {"cholera", nullptr, "A00.0", "A00"},
        {"a01.0", "A01.0", "A01.00", "A01.0"}, // a code as typed comes first, then the codes below
        {"Salmonella enteritis", "A02.0", "A02.0", ""},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Typed);
        Box()->clear();
        Box()->setFocus();
        // The keys are typed one after another with no wait between them, so right after the last
        // one the search is still pending.
        QTest::keyClicks(Box(), QString::fromUtf8(test.Typed));
        // The keys came faster than the pause: nothing searched yet.
        EXPECT_TRUE(FWindow->SearchPending());
        Settle();
        const QStringList codes = Codes();
        ASSERT_FALSE(codes.isEmpty());
        if (test.First) {
            EXPECT_EQ(codes.first(), QString::fromUtf8(test.First));
        }
        EXPECT_TRUE(codes.contains(QString::fromUtf8(test.Included)))
            << codes.join(u' ').toStdString();
        for (const QString& code : codes)
            EXPECT_TRUE(code.startsWith(QString::fromUtf8(test.Prefix))) << code.toStdString();
        // Query keeps the text as typed, not a normalised form.
        EXPECT_EQ(FWindow->Result().Query, QString::fromUtf8(test.Typed));
        // One hit says "1 code found"; any other count uses the plural, for example "3 codes
        // found".
        EXPECT_EQ(Status(), codes.size() == 1 ? QStringLiteral("1 code found")
                                              : QStringLiteral("%1 codes found").arg(codes.size()));
        EXPECT_EQ(CurrentRow(), 0); // what Enter in the box opens
        // The search leaves the focus in the box, so the typing can go on.
        EXPECT_EQ(QApplication::focusWidget(), Box());
    }
}

TEST_F(FindWindow, EachRowShowsCodeMarkDescriptionFoldedCodesAndCategory) {
    Open();
    for (const char* typed : {"cholera", "concussion loss of consciousness initial encounter"}) {
        SCOPED_TRACE(typed);
        Type(QString::fromUtf8(typed));
        // The rows must mirror the result's hits one for one and in order. That is how each
        // column's contents are checked against the hit they came from.
        const QList<TFindHit>& hits = FWindow->Result().Hits;
        ASSERT_EQ(List()->topLevelItemCount(), hits.size());
        ASSERT_FALSE(hits.isEmpty());
        for (int i = 0; i < hits.size(); ++i) {
            const TFindHit& hit = hits[i];
            const QTreeWidgetItem* row = List()->topLevelItem(i);
            SCOPED_TRACE(hit.Code.toStdString());
            EXPECT_EQ(row->text(kCodeColumn), hit.Code);
            EXPECT_EQ(row->text(kMarkColumn),
                      hit.Reportable ? QStringLiteral("\u2713") : QString());
            EXPECT_EQ(row->text(kDescColumn), hit.Description);
            EXPECT_EQ(row->text(kMoreColumn),
                      hit.Collapsed > 0 ? QStringLiteral("+%1").arg(hit.Collapsed) : QString());
            EXPECT_EQ(row->text(kCategoryColumn), hit.CategoryCode + u' ' + hit.CategoryTitle);
        }
    }
    // Both kinds of row occur: a category that is no reportable code, and a seventh-character
    // code standing for the others of its code.
    Type(QStringLiteral("cholera"));
    // A code that is not listed gives the marker "(not listed)", so the comparisons below fail for
    // it instead of reading row -1.
    const auto markOf = [this](const char* ACode) {
        const int row = static_cast<int>(Codes().indexOf(QString::fromLatin1(ACode)));
        return row < 0 ? QStringLiteral("(not listed)")
                       : List()->topLevelItem(row)->text(kMarkColumn);
    };
    // A00 is a category that is no reportable code, so its mark is empty. A00.0 below it is
    // reportable.
    EXPECT_EQ(markOf("A00"), QString());
    EXPECT_EQ(markOf("A00.0"), QStringLiteral("\u2713"));
    Type(QStringLiteral("concussion loss of consciousness initial encounter"));
    // Seven-character codes, the mark and "+N" fit their columns whole (the view keeps a margin
    // on both sides of a cell's text).
    const QFontMetrics metrics(List()->font());
    // A cell's text is inset by the focus frame margin plus one pixel on each side. For a margin
    // of 2, that is 2 * (2 + 1) = 6 pixels, which the text's advance must leave room for within
    // the column width.
    const int margins =
        2 * (List()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List()) + 1);
    for (const int column : {kCodeColumn, kMarkColumn, kMoreColumn})
        for (const QString& text : Codes(column)) {
            EXPECT_LE(metrics.horizontalAdvance(text) + margins, List()->columnWidth(column))
                << text.toStdString();
        }
    // The first row is a seventh-character code: eight characters with its dot, as in S06.0X1A.
    EXPECT_EQ(Codes().value(0).size(), 8);
    // At least one row must show "+" followed by a non-zero digit, that is, a seventh-character
    // code standing for others that were folded into it.
    EXPECT_FALSE(
        Codes(kMoreColumn).filter(QRegularExpression(QStringLiteral("^\\+[1-9]"))).isEmpty())
        << Codes().join(u' ').toStdString();
    EXPECT_EQ(Codes(kCategoryColumn).value(0), QStringLiteral("S06 Intracranial injury"));
}

TEST_F(FindWindow, NothingFoundOrAnEmptyBoxSaysSoWithAnEmptyList) {
    Open();
    // The list is filled first, so each case shows that an empty result clears the earlier rows.
    Type(QStringLiteral("cholera"));
    ASSERT_GT(List()->topLevelItemCount(), 0);
    const std::pair<const char*, QString> cases[] = {
        {"qxzvbw", QStringLiteral("No code found for \"qxzvbw\"")},
        {"   ", QStringLiteral("Type a few words, a term or a code")},
    };
    for (const auto& [typed, status] : cases) {
        Type(QString::fromUtf8(typed));
        EXPECT_EQ(List()->topLevelItemCount(), 0) << typed;
        EXPECT_EQ(Status(), status) << typed;
        // Enter and Ctrl+C with nothing listed do nothing.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(Box(), Qt::Key_Return);
        QTest::keyClick(Box(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(FOpened.isEmpty());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        // Down stays in the box when there is no list to go to.
        QTest::keyClick(Box(), Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), Box());
    }
}

TEST_F(FindWindow, DownGoesIntoTheListAndUpOnTheFirstRowBackToTheBox) {
    Open();
    Type(QStringLiteral("cholera"));
    ASSERT_GE(List()->topLevelItemCount(), 2);
    // Down from the box moves the focus into the list and selects its first row.
    QTest::keyClick(Box(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), List());
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_TRUE(List()->topLevelItem(0)->isSelected());
    QTest::keyClick(List(), Qt::Key_Down);
    EXPECT_EQ(CurrentRow(), 1);
    QTest::keyClick(List(), Qt::Key_Up);
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(QApplication::focusWidget(), List());
    // Up on the first row hands the focus back to the box, with its text kept.
    QTest::keyClick(List(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), Box());
    EXPECT_EQ(Box()->text(), QStringLiteral("cholera"));

    // Typing in the list goes on in the box.
    QTest::keyClick(Box(), Qt::Key_Down);
    // Printable keys in the list go to the box and are appended to its text, so the user never has
    // to click back to type.
    QTest::keyClicks(List(), QStringLiteral(" 0"));
    EXPECT_EQ(QApplication::focusWidget(), Box());
    EXPECT_EQ(Box()->text(), QStringLiteral("cholera 0"));
    // Down before the pause is over searches first, then goes into the new list.
    QTest::keyClick(Box(), Qt::Key_Down);
    EXPECT_FALSE(FWindow->SearchPending());
    EXPECT_EQ(FWindow->Result().Query, QStringLiteral("cholera 0"));
    EXPECT_EQ(QApplication::focusWidget(), List());
}

TEST_F(FindWindow, EnterOpensTheViewerOnTheSelectedCode) {
    Open();
    struct TCase {
        const char* Name;
        std::function<void()> Act;
        int ExpectedRow;
    };
    // Each case retypes the query, so it acts on a fresh list. The expected code is read from its
    // row before the action. Return and the keypad Enter are both covered.
    const TCase cases[] = {
        {"enter in the box opens the first result",
         [this] { QTest::keyClick(Box(), Qt::Key_Return); }, 0},
        {"enter in the list opens the selected row",
         [this] {
             QTest::keyClick(Box(), Qt::Key_Down);
             QTest::keyClick(List(), Qt::Key_Down);
             QTest::keyClick(List(), Qt::Key_Enter);
         },
         1},
        {"a double-click opens the row",
         [this] {
             QTreeWidgetItem* row = List()->topLevelItem(2);
             const QPoint centre = List()->visualItemRect(row).center();
             QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, centre);
         },
         2},
        {"the view button opens the selected row",
         [this] {
             List()->setCurrentItem(List()->topLevelItem(1));
             Child<QPushButton>("btnView")->click();
         },
         1},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        Type(QStringLiteral("cholera"));
        ASSERT_GE(List()->topLevelItemCount(), 3);
        const QString expected = List()->topLevelItem(test.ExpectedRow)->text(kCodeColumn);
        FOpened.clear();
        test.Act();
        EXPECT_EQ(FOpened, QStringList{expected});
        // Find stays open after the viewer answers Back.
        EXPECT_TRUE(FWindow->isVisible()); // back from the viewer
    }
    // Enter right after the typing, before the pause is over: the first code of what was typed.
    FOpened.clear();
    // Enter comes straight after the keys, with no Settle: the pending search runs first and its
    // first hit is the code opened.
    Box()->clear();
    QTest::keyClicks(Box(), QStringLiteral("typhus"));
    QTest::keyClick(Box(), Qt::Key_Return);
    ASSERT_EQ(FOpened.size(), 1);
    EXPECT_EQ(FOpened.first(), FWindow->Result().Hits.value(0).Code);
    EXPECT_EQ(FWindow->Result().Query, QStringLiteral("typhus"));
}

TEST_F(FindWindow, AViewerThatQuitsTheProgramClosesFindWithThree) {
    Open();
    Type(QStringLiteral("cholera"));
    // When the viewer answers Quit, Find closes with Quit too, so its own caller can end.
    FViewerResult = TSearchResult::Quit;
    QTest::keyClick(Box(), Qt::Key_Return);
    EXPECT_EQ(FOpened.size(), 1);
    EXPECT_EQ(FWindow->result(), TSearchResult::Quit);
    EXPECT_FALSE(FWindow->isVisible());
}

TEST_F(FindWindow, CtrlCCopiesTheSelectedCodeAlone) {
    Open();
    Type(QStringLiteral("cholera"));
    ASSERT_GE(List()->topLevelItemCount(), 2);
    QClipboard* clipboard = QGuiApplication::clipboard();

    QTest::keyClick(Box(), Qt::Key_Down);
    // The second row is made current, so the copy is visibly the current row's code rather than
    // the first.
    QTest::keyClick(List(), Qt::Key_Down);
    QTest::keyClick(List(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), List()->topLevelItem(1)->text(kCodeColumn));
    // The legend line names the copied code, followed by a space.
    EXPECT_TRUE(Child<QLabel>("lblLegend")->text().startsWith(clipboard->text() + u' '));

    // From the box: the first code; but words selected in the box are copied as words.
    QTest::keyClick(List(), Qt::Key_Up);
    QTest::keyClick(List(), Qt::Key_Up);
    ASSERT_EQ(QApplication::focusWidget(), Box());
    Box()->deselect();
    // With nothing selected in the box, Ctrl+C copies the first row's code. With text selected,
    // the box's own copy of that text wins.
    QTest::keyClick(Box(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), List()->topLevelItem(0)->text(kCodeColumn));
    Box()->setSelection(0, 3);
    QTest::keyClick(Box(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("cho"));

    List()->setCurrentItem(List()->topLevelItem(1));
    Child<QPushButton>("btnCopy")->click();
    EXPECT_EQ(clipboard->text(), List()->topLevelItem(1)->text(kCodeColumn));
}

TEST_F(FindWindow, AMisspellingShowsTheCorrectionAndItsLinkSearchesAsTyped) {
    Open();
    Type(QStringLiteral("typhod"));
    // A misspelt word is searched as corrected, and Corrected holds the corrected query.
    EXPECT_EQ(FWindow->Result().Corrected, QStringLiteral("typhoid"));
    EXPECT_TRUE(Codes().contains(QStringLiteral("A01.00")));
    QLabel* line = Correction();
    ASSERT_TRUE(line->isVisible());
    QTextDocument shown;
    shown.setHtml(line->text());
    // The correction line is HTML. Its plain text is compared through a QTextDocument.
    EXPECT_EQ(shown.toPlainText(),
              QStringLiteral("Showing results for typhoid \u2014 search instead for typhod"));

    // The link is the end of the line: a click there searches the words as typed.
    const QPoint link(line->sizeHint().width() - 6, line->height() / 2);
    QTest::mouseClick(line, Qt::LeftButton, {}, link);
    // After the click the words are searched as typed: nothing is corrected, nothing is found, the
    // line is hidden and the focus is back in the box.
    EXPECT_TRUE(FWindow->Result().Corrected.isEmpty());
    EXPECT_EQ(FWindow->Result().Query, QStringLiteral("typhod"));
    EXPECT_EQ(List()->topLevelItemCount(), 0);
    EXPECT_EQ(Status(), QStringLiteral("No code found for \"typhod\""));
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Box());

    // Typing again corrects again; a known word is never corrected.
    Type(QStringLiteral("typhod fever"));
    EXPECT_EQ(FWindow->Result().Corrected, QStringLiteral("typhoid fever"));
    Type(QStringLiteral("typhoid"));
    EXPECT_TRUE(FWindow->Result().Corrected.isEmpty());
    EXPECT_FALSE(line->isVisible());
}

TEST_F(FindWindow, AHintSaysWhatTheSearchMadeOfTheQuery) {
    Open();
    // "r/o" changes how the words after it are read: the hint says they are not taken as a
    // diagnosis, and A00.9 is then not among the results.
    Type(QStringLiteral("typhoid r/o cholera"));
    QLabel* line = Correction();
    ASSERT_TRUE(line->isVisible());
    QTextDocument shown;
    shown.setHtml(line->text());
    EXPECT_TRUE(shown.toPlainText().contains(QStringLiteral("not a diagnosis")))
        << shown.toPlainText().toStdString();
    EXPECT_FALSE(Codes().contains(QStringLiteral("A00.9")));
    // The hint shares the correction line, which hides again for a plain query.
    Type(QStringLiteral("typhoid"));
    EXPECT_FALSE(line->isVisible());
}

TEST_F(FindWindow, EscapeClosesWithTwoAndF12AsksToQuit) {
    struct TCase {
        const char* Name;
        Qt::Key Key;
        const char* In;
        QMessageBox::StandardButton Answer;
        int Result; // 0: still open
    };
    // Escape closes with Back from the box and from the list alike. F12 asks first. Only Yes
    // closes, and then with Quit.
    const TCase cases[] = {
        {"escape in the box", Qt::Key_Escape, "edtFind", QMessageBox::Yes, TSearchResult::Back},
        {"escape in the list", Qt::Key_Escape, "lvResults", QMessageBox::Yes, TSearchResult::Back},
        {"F12 answered No", Qt::Key_F12, "edtFind", QMessageBox::No, 0},
        {"F12 answered Yes in the list", Qt::Key_F12, "lvResults", QMessageBox::Yes,
         TSearchResult::Quit},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        Open();
        Type(QStringLiteral("cholera"));
        FAnswer = test.Answer;
        // The count is taken before the key, so only a question asked by this key is checked.
        const std::size_t asked = Requests().size();
        QTest::keyClick(Child(test.In), test.Key);
        if (test.Key == Qt::Key_F12) {
            ASSERT_EQ(Requests().size(), asked + 1);
            EXPECT_EQ(Requests().back().Text, QStringLiteral("Do you want to quit this program?"));
            EXPECT_EQ(Requests().back().Kind, TMessageRequest::TKind::Question);
            EXPECT_EQ(Requests().back().DefaultButton, QMessageBox::No); // the safe answer
        }
        EXPECT_EQ(FWindow->isVisible(), test.Result == 0);
        if (test.Result != 0) {
            EXPECT_EQ(FWindow->result(), test.Result);
        }
    }
    Open();
    // The Back button closes like Escape.
    Child<QPushButton>("btnBack")->click();
    EXPECT_EQ(FWindow->result(), TSearchResult::Back);
}

TEST_F(FindWindow, OpensAtOnceWhileTheIndexIsPreparedAndSearchesWhatWasTypedWhenReady) {
    const struct {
        const char* Name;
        const char* Typed;
        bool Enter;        // Enter pressed in the box after it, before the index is ready
        const char* After; // typed after that
        int Final;         // the state the index job ends with
        bool Opens;        // the first code is opened in the viewer once the index is ready
    } cases[] = {
        {"typed, then the index is ready", "cholera", false, "", LoadDone, false},
        {"typed with Enter", "typhus", true, "", LoadDone, true},
        {"Enter, then more typing", "chol", true, "era", LoadDone, false},
        {"the index fails meanwhile", "cholera", true, "", LoadFailed, false},
    };
    // Each case opens Find while the index state says the job is still running, types, and then
    // ends the job with Final.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        TIndexReadyHooks hooks; // would make the index ready at the first wait, were there one
        // The recording hooks are installed only while the window opens, and the earlier hooks are
        // put back, so the counts show whether opening waited for the index.
        TWaitingHooks* const installed = WaitingHooks();
        SetWaitingHooks(&hooks);
        WriteState(FindIndexLoadState, LoadRunning); // as if the job were still building
        FOpened.clear();
        const std::size_t asked = Requests().size();
        Open();
        SetWaitingHooks(installed);
        EXPECT_EQ(hooks.Shown + hooks.Served, 0) << "the window waited for the index";
        ASSERT_TRUE(FWindow->isVisible());
        // The window is open, keeps the focus in the box and says it is preparing the index, but
        // has no index yet.
        EXPECT_TRUE(FWindow->WaitingForIndex());
        EXPECT_EQ(FWindow->Index(), nullptr);
        EXPECT_EQ(Status(), QStringLiteral("Preparing the find index\u2026"));
        EXPECT_EQ(QApplication::focusWidget(), Box());

        // Every key is kept; nothing is listed or opened while the index is not there.
        QTest::keyClicks(Box(), QString::fromUtf8(test.Typed));
        if (test.Enter)
            QTest::keyClick(Box(), Qt::Key_Return);
        QTest::keyClicks(Box(), QString::fromUtf8(test.After));
        Settle();
        // Three poll intervals pass, so the window has checked the still-running state several
        // times and must still have listed, opened and asked nothing.
        QTest::qWait(3 * TfrmFind::IndexPollMs);
        const QString typed = QString::fromUtf8(test.Typed) + QString::fromUtf8(test.After);
        EXPECT_EQ(Box()->text(), typed);
        EXPECT_EQ(List()->topLevelItemCount(), 0);
        EXPECT_EQ(Status(), QStringLiteral("Preparing the find index\u2026"));
        EXPECT_TRUE(FOpened.isEmpty());
        EXPECT_EQ(Requests().size(), asked);

        // The window sees the final state at its next poll, and WaitingForIndex turns false.
        WriteState(FindIndexLoadState, test.Final);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !FWindow->WaitingForIndex(); }));
        // The search then runs on everything typed, the text before Enter and the text after it
        // together.
        EXPECT_EQ(FWindow->Result().Query, typed);
        EXPECT_EQ(Box()->text(), typed);
        if (test.Final == LoadDone) {
            ASSERT_NE(FWindow->Index(), nullptr);
            const QStringList codes = Codes();
            ASSERT_FALSE(codes.isEmpty());
            // "typhus" leads to the A01 category and both cholera queries to A00.
            const QString category =
                typed == QLatin1String("typhus") ? QStringLiteral("A01") : QStringLiteral("A00");
            EXPECT_TRUE(codes.first().startsWith(category)) << codes.join(u' ').toStdString();
            EXPECT_EQ(Status(), codes.size() == 1
                                    ? QStringLiteral("1 code found")
                                    : QStringLiteral("%1 codes found").arg(codes.size()));
            EXPECT_EQ(Requests().size(), asked);
        } else {
            EXPECT_EQ(FWindow->Index(), nullptr);
            EXPECT_EQ(List()->topLevelItemCount(), 0);
            EXPECT_EQ(Status(), QStringLiteral("The search index is not available"));
            // A failed index is reported once, as a question-free message that the index could not
            // be built.
            ASSERT_EQ(Requests().size(), asked + 1);
            EXPECT_TRUE(Requests().back().Text.contains(QStringLiteral("could not be built")));
        }
        // Only the second case opens a code: Enter was the last key before the index came. Typing
        // after Enter, as in the third case, drops the pending open, and a failed index opens
        // nothing.
        EXPECT_EQ(FOpened, test.Opens ? QStringList{Codes().value(0)} : QStringList());
        // An open must have carried a real code, not the empty value of an empty list.
        EXPECT_FALSE(test.Opens && FOpened.value(0).isEmpty());
        // Leaves the index ready again after each case.
        WriteState(FindIndexLoadState, LoadDone);
    }
}

TEST_F(FindWindow, ClosedWhileTheIndexIsPreparedItOpensNothingWhenTheIndexComes) {
    // Enter is pressed while the index is not ready, so an open is pending when Escape closes the
    // window.
    WriteState(FindIndexLoadState, LoadRunning);
    Open();
    QTest::keyClicks(Box(), QStringLiteral("cholera"));
    QTest::keyClick(Box(), Qt::Key_Return);
    QTest::keyClick(Box(), Qt::Key_Escape);
    EXPECT_FALSE(FWindow->isVisible());
    EXPECT_EQ(FWindow->result(), TSearchResult::Back);
    // The index becomes ready only after the window is closed. Three polls later still nothing has
    // been opened or shown.
    WriteState(FindIndexLoadState, LoadDone);
    QTest::qWait(3 * TfrmFind::IndexPollMs);
    EXPECT_TRUE(FOpened.isEmpty());
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(FindWindow, AFailedIndexIsReportedAndTheBoxStaysUsable) {
    // The index state says the build failed before the window opens.
    WriteState(FindIndexLoadState, LoadFailed);
    Open();
    ASSERT_EQ(Requests().size(), 1u);
    // The failure is told as information when the window opens. Later typing and Enter add no
    // further messages.
    EXPECT_EQ(Requests()[0].Kind, TMessageRequest::TKind::Information);
    EXPECT_TRUE(Requests()[0].Text.contains(QStringLiteral("could not be built")));
    EXPECT_EQ(FWindow->Index(), nullptr);
    Type(QStringLiteral("cholera"));
    EXPECT_EQ(Box()->text(), QStringLiteral("cholera"));
    EXPECT_EQ(List()->topLevelItemCount(), 0);
    EXPECT_EQ(Status(), QStringLiteral("The search index is not available"));
    QTest::keyClick(Box(), Qt::Key_Return);
    EXPECT_TRUE(FOpened.isEmpty());
    EXPECT_EQ(Requests().size(), 1u); // said once, when the window opened
}

// Ctrl+F in each search window opens Find over it; Find's 3 ends the window with 3, its 2
// leaves the window open.
class FindShortcut : public WindowTestWithIndex {
  protected:
    TfrmInfoOf7Code FInfo;
};

// An index or table window of the kind AType (a TTermData value).
template <class TWindow> std::function<std::unique_ptr<QDialog>()> OfType(int AType) {
    return [AType] {
        auto window = std::make_unique<TWindow>(Messages());
        window->FType = AType;
        return std::unique_ptr<QDialog>(std::move(window));
    };
}

TEST_F(FindShortcut, CtrlFInEverySearchWindowOpensFindOverIt) {
    struct TCase {
        const char* Name;
        std::function<std::unique_ptr<QDialog>()> Create;
    };
    const TCase cases[] = {
        {"keyword search",
         [this] { return std::make_unique<TfrmKeyWordSearch>(Messages(), nullptr, &FInfo); }},
        {"disease index", OfType<TfrmAlphaSearch>(TTermData::DiseaseIndex)},
        {"external index", OfType<TfrmAlphaSearch>(TTermData::ExternalIndex)},
        {"drug table", OfType<TfrmDrugNeopSearch>(TTermData::DrugTable)},
        {"neoplasm table", OfType<TfrmDrugNeopSearch>(TTermData::NeoplasmTable)},
        {"chapter browser", [] { return std::make_unique<TfrmChapterSearch>(Messages()); }},
    };
    for (const TCase& test : cases) {
        // Every window is tried once with Find answering Back and once with Quit, each time on a
        // newly built window.
        for (const int findResult : {TSearchResult::Back, TSearchResult::Quit}) {
            SCOPED_TRACE(std::string(test.Name) + " with Find returning " +
                         std::to_string(findResult));
            std::unique_ptr<QDialog> window = test.Create();
            ShowActive(window.get());
            QWidget* parent = nullptr;
            // The handler records Find's parent, checks that Find opens with the focus in its box,
            // and then ends Find with the answer for this round.
            WhenModalShows<TfrmFind>([&](TfrmFind* AFind) {
                parent = AFind->parentWidget();
                EXPECT_EQ(AFind->focusWidget(),
                          AFind->findChild<QLineEdit*>(QStringLiteral("edtFind")));
                AFind->done(findResult);
            });
            // The shortcut goes to the focused widget, or to the window itself when nothing has
            // the focus.
            QWidget* focus =
                QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
            QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier);
            // The handler runs inside the modal loop, so a set parent proves Find was shown over
            // this window.
            ASSERT_TRUE(QTest::qWaitFor([&] { return parent != nullptr; }));
            EXPECT_EQ(parent, window.get());
            // Back from Find leaves the window open. Quit ends it with Quit as well.
            EXPECT_EQ(window->isVisible(), findResult != TSearchResult::Quit);
            if (findResult == TSearchResult::Quit) {
                EXPECT_EQ(window->result(), TSearchResult::Quit);
            }
        }
    }
    // No message was shown in any round.
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(FindShortcut, FindFromAnIndexWindowOpensCodesInThatWindowsViewer) {
    QStringList opened;
    TfrmAlphaSearch window(Messages(), [&](QWidget*, const QString& ACode) {
        opened << ACode;
        return TSearchResult::Back;
    });
    window.FType = TTermData::DiseaseIndex;
    ShowActive(&window);
    // Enter right after the typing runs the search and opens its first hit before Find is closed
    // with Back.
    WhenModalShows<TfrmFind>([](TfrmFind* AFind) {
        auto* box = AFind->findChild<QLineEdit*>(QStringLiteral("edtFind"));
        QTest::keyClicks(box, QStringLiteral("cholera"));
        QTest::keyClick(box, Qt::Key_Return);
        AFind->done(TSearchResult::Back);
    });
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(opened.size(), 1);
    // The code opened for "cholera" lies in the A00 category, and the index window stays open
    // after Find returns Back.
    EXPECT_TRUE(opened.first().startsWith(QStringLiteral("A00"))) << opened.first().toStdString();
    EXPECT_TRUE(window.isVisible());
}

} // namespace
