// The alphabetic index search window offscreen, on hand-made index lists: search, paging, the
// chain of sub-term windows, the commands that open the code viewer, the pop-up menu and keys.
#include "engine/EngineGlobals.h"
#include "windows/AlphaSearch.h"
#include "windows/BrowserTestSupport.h"
#include "windows/Main.h"
#include "windows/ModalResults.h"
#include "windows/WindowStyle.h"
#include "windows/WindowTestSupport.h"
#include "windows/logic/IndexFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// The fixture builds two hand-made index lists, installs them for the window, and wraps lookups of
// the window's labels, buttons and list by their object names.
class AlphaSearchWindow : public LevelWindowTest<TfrmAlphaSearch> {
  protected:
    // The fixture holds 206 disease main terms: 200 under A, 2 under D, 1 under F, 2 under S and 1
    // under T. It holds 2 external-cause main terms, under F and R. The search and paging tests
    // count against these totals.
    void SetUp() override {
        WindowTest::SetUp();
        // 150 titles that begin with AA and 50 with AB, to page through.
        TAlphaLetter& a = AddLetter(FDisease, QStringLiteral("A"));
        // Terms 0 to 149 read "Aa 000" to "Aa 149" and terms 150 to 199 read "ab 150" to "ab 199".
        // The number is padded to three digits, so term 7 reads "Aa 007". Codes cycle A00.0 to
        // A00.9 by i % 10. The lower-case "ab" titles show that "AB", "Ab" and "ab" all find the
        // same 50 terms.
        for (int i = 0; i < 200; ++i)
            AddMain(a,
                    QStringLiteral("%1 %2")
                        .arg(i < 150 ? QLatin1String("Aa") : QLatin1String("ab"))
                        .arg(i, 3, 10, QLatin1Char('0')),
                    QStringLiteral("A00.%1").arg(i % 10));
        TAlphaLetter& d = AddLetter(FDisease, QStringLiteral("D"));
        // Dementia fills every code field. Its row title becomes "Dementia [F02.80] --see category
        // G30 --see subcategory G30.1", and F5, F8, F6 and F7 each open a different one of its
        // codes.
        TTerm& dementia = AddMain(d, QStringLiteral("Dementia"), QStringLiteral("F03.90"));
        dementia.FManifest = QStringLiteral("F02.80");
        dementia.FSeeCat = QStringLiteral("G30");
        dementia.FSubCat = QStringLiteral("G30.1");
        AddMain(d, QStringLiteral("Disorder"), QStringLiteral("s72.00-")); // not a code: lower case
        TAlphaLetter& f = AddLetter(FDisease, QStringLiteral("F"));
        // Fracture has no code of its own. It has the deepest sub-term chain, Fracture → femur →
        // neck → base, plus a second sub-term, fibula. This gives the level tests up to three
        // sub-term windows.
        TTerm& fracture = AddMain(f, QStringLiteral("Fracture"));
        TTerm& femur = AddSub(fracture, QStringLiteral("femur"), QStringLiteral("S72.9-"));
        AddSub(fracture, QStringLiteral("fibula"), QStringLiteral("S82.40-"));
        TTerm& neck = AddSub(femur, QStringLiteral("neck"), QStringLiteral("S72.00-"));
        AddSub(neck, QStringLiteral("base"), QStringLiteral("S72.04-"));
        TAlphaLetter& s = AddLetter(FDisease, QStringLiteral("S"));
        AddMain(s, QStringLiteral("Sepsis"), QStringLiteral("A41.9"));
        // The code ends in a dash; F5 opens it as "A40". FSee adds " --see Sepsis" to the shown
        // title.
        TTerm& septicemia = AddMain(s, QStringLiteral("Septicemia"), QStringLiteral("A40-"));
        septicemia.FSee = QStringLiteral("Sepsis");
        TTerm& typhus = AddMain(AddLetter(FDisease, QStringLiteral("T")), QStringLiteral("Typhus"));
        // Typhus has no code, only a see-also. The see-also is shown in the title but is never
        // matched by the search.
        typhus.FSeeAlso = QStringLiteral("Typhoid");

        // The external index has no Q letter, so a search for "Qu" there finds nothing at all.
        TAlphaLetter& fall = AddLetter(FExternal, QStringLiteral("F"));
        AddMain(fall, QStringLiteral("Fall, falling"), QStringLiteral("W19"));
        AddMain(AddLetter(FExternal, QStringLiteral("R")), QStringLiteral("Run over"));
        // Installs the fixture lists as DiseaseIndexList and ExternalIndexList. The window reads
        // these according to its index type: 206 records for the disease index, 2 for the external
        // index.
        UseList(DiseaseIndexList, FDisease);
        UseList(ExternalIndexList, FExternal);
    }
    // The disease index unless told otherwise.
    TfrmAlphaSearch& Open(int AType = TTermData::DiseaseIndex) {
        // Each call opens a new window, and the argument-less helpers below then read that window.
        return LevelWindowTest::Open(AType);
    }
    // The result list is the child named ListView1; the overload without an argument reads the
    // fixture's current window.
    QTreeWidget* List(QWidget* AWindow) { return Child<QTreeWidget>(AWindow, "ListView1"); }
    QTreeWidget* List() { return List(FWindow.get()); }
    // Selects the row whose title column reads ATitle on the current page.
    static void Select(QWidget* AWindow, const QString& ATitle) {
        QTreeWidget* list = AWindow->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        const QList<QTreeWidgetItem*> found = list->findItems(ATitle, Qt::MatchExactly, 1);
        // An ASSERT inside a void helper returns from Select only. The calling test goes on, but
        // it has already failed.
        ASSERT_EQ(found.size(), 1) << ATitle.toStdString();
        list->setCurrentItem(found.first());
    }
    void Select(const QString& ATitle) { Select(FWindow.get(), ATitle); }
    // The label texts read "Records: N" and "Page: current/total"; the tests compare them as whole
    // strings.
    QString Records() { return Child("lbMain")->text(); }
    QString Page() { return Child("lbPage")->text(); }
    bool PriorEnabled() { return Child<QPushButton>("btnPrior")->isEnabled(); }
    bool NextEnabled() { return Child<QPushButton>("btnNext")->isEnabled(); }

    // Filled in SetUp and kept for the fixture's whole life, because the installed lists refer to
    // them.
    TAlphaLetterList FDisease;
    TAlphaLetterList FExternal;
};

TEST_F(AlphaSearchWindow, LayoutCaptionsAndFonts) {
    TfrmAlphaSearch& window = Open();
    EXPECT_EQ(window.size(), QSize(1167, 691));
    // Equal minimum and maximum sizes fix the window at 1167×691. Only the FullScreen case in the
    // last test adds a maximise button.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral("ICD-10 (%1), Provided by Quorvane").arg(DataYear));
    EXPECT_EQ(Child("plTitle")->text(), QStringLiteral("Disease & Injury Alphabetical Search"));
    EXPECT_EQ(Child("plTitle")->height(), 56);
    EXPECT_EQ(Child("plTitle")->font().pixelSize(), 29);
    EXPECT_EQ(Child<QWidget>("Panel1")->height(), 38);
    EXPECT_EQ(Child<QWidget>("Panel4")->height(), 51);
    for (const char* bar : {"plTitle", "Panel1", "Panel4"})
        EXPECT_EQ(Child<QWidget>(bar)->palette().color(QPalette::Window), TColors::SkyBlue) << bar;
    EXPECT_FALSE(Child<QWidget>("pnlTree")->isVisible());
    EXPECT_FALSE(Child<QWidget>("btnBackMain")->isVisible());
    EXPECT_EQ(Child("lbLevel")->text(), QStringLiteral("Main Term:  "));
    EXPECT_EQ(List()->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(List()->font().pixelSize(), 14);
    EXPECT_TRUE(List()->font().bold());
    // The marker column takes 20 pixels and the code column 80, so the title column gets the
    // viewport width minus 100.
    EXPECT_EQ(List()->header()->sectionSize(0), 20);
    EXPECT_EQ(List()->header()->sectionSize(2), 80);
    EXPECT_EQ(List()->headerItem()->text(1), QStringLiteral("Title"));
    EXPECT_EQ(List()->headerItem()->text(2), QStringLiteral("Code"));
    EXPECT_EQ(List()->header()->sectionSize(1),
              List()->viewport()->width() - 100); // the title takes the rest
    // The list starts with focus, so keys such as F5 and PageDown work without a click first.
    EXPECT_EQ(window.focusWidget(), List());
    EXPECT_EQ(window.ROW_HEIGHT_PX, 20); // 96 pixels per inch offscreen

    // A second window for the external index; only its title bar text is checked here.
    Open(TTermData::ExternalIndex);
    EXPECT_EQ(Child("plTitle")->text(),
              QStringLiteral("External Causes of Injury Alphabetical Search"));
}

TEST_F(AlphaSearchWindow, EmptySearchListsEveryMainTermAndPages) {
    TfrmAlphaSearch& window = Open();
    // The page size is read before processEvents and again after it. The second read shows that a
    // late layout pass does not change the page size.
    const int lines = window.FLinesPerPage;
    // The list shows whole rows: two fewer than its height holds.
    EXPECT_EQ(lines, List()->contentsRect().height() / window.ROW_HEIGHT_PX - 2);
    QApplication::processEvents(); // the layout has settled: the page size stays
    EXPECT_EQ(window.FLinesPerPage, lines);
    // The list opens with its first row selected: Enter acts on it at once.
    ASSERT_EQ(List()->selectedItems().size(), 1);
    EXPECT_EQ(List()->selectedItems().first(), List()->topLevelItem(0));
    EXPECT_EQ(Records(), QStringLiteral("Records: 206"));
    // The page count rounds up. With 25 lines, 206 records make 9 pages, and the last page holds
    // 206 − 8×25 = 6 rows.
    const int pages = (206 + lines - 1) / lines;
    EXPECT_EQ(Page(), QStringLiteral("Page: 1/%1").arg(pages));
    EXPECT_EQ(List()->topLevelItemCount(), lines);
    // Rows are ROW_HEIGHT_PX high, so a page fills the list but for the room of two rows.
    const QRect last = List()->visualItemRect(List()->topLevelItem(lines - 1));
    EXPECT_EQ(last.height(), window.ROW_HEIGHT_PX);
    EXPECT_LE(last.bottom(), List()->viewport()->height());
    // The last row ends inside the viewport and less than three row heights above its bottom edge.
    // The page therefore leaves only the room of two rows spare.
    EXPECT_GE(last.bottom(), List()->viewport()->height() - 3 * window.ROW_HEIGHT_PX);
    EXPECT_FALSE(PriorEnabled());
    EXPECT_TRUE(NextEnabled());

    // PageDown in the list turns the page just as btnNext does. Page 2 starts at index lines of
    // FItemList, so FItemList holds the whole result in order while the list shows one page of it.
    QTest::keyClick(List(), Qt::Key_PageDown);
    EXPECT_EQ(Page(), QStringLiteral("Page: 2/%1").arg(pages));
    EXPECT_EQ(List()->topLevelItem(0)->text(1), window.FItemList[lines]->FTitle);
    EXPECT_TRUE(PriorEnabled());
    // Extra clicks past the last page, and the PageDown after them, leave the page at the last
    // one.
    for (int i = 0; i < pages + 3; ++i) // beyond the last page nothing changes
        QTest::mouseClick(Child<QPushButton>("btnNext"), Qt::LeftButton);
    QTest::keyClick(List(), Qt::Key_PageDown);
    EXPECT_EQ(Page(), QStringLiteral("Page: %1/%1").arg(pages));
    // The last page holds the remainder left after the full pages.
    EXPECT_EQ(List()->topLevelItemCount(), 206 - (pages - 1) * lines);
    EXPECT_FALSE(NextEnabled());
    QTest::mouseClick(Child<QPushButton>("btnPrior"), Qt::LeftButton);
    EXPECT_EQ(Page(), QStringLiteral("Page: %1/%2").arg(pages - 1).arg(pages));
    // PageUp pressed beyond the first page stays on page 1.
    for (int i = 0; i < pages + 3; ++i)
        QTest::keyClick(List(), Qt::Key_PageUp);
    EXPECT_EQ(Page(), QStringLiteral("Page: 1/%1").arg(pages));
}

TEST_F(AlphaSearchWindow, RowsShowMarkerFullTitleAndCodeInTheHighlightColour) {
    Open();
    // "S" leaves two rows, Sepsis and then Septicemia.
    Type(QStringLiteral("S"));
    ASSERT_EQ(List()->topLevelItemCount(), 2);
    QTreeWidgetItem* septicemia = List()->topLevelItem(1);
    // The marker column holds a space for a term without sub-terms and "+" for a term with them,
    // as Fracture shows below.
    EXPECT_EQ(septicemia->text(0), QStringLiteral(" "));
    EXPECT_EQ(septicemia->text(1), QStringLiteral("Septicemia --see Sepsis"));
    EXPECT_EQ(septicemia->text(2), QStringLiteral("A40-"));
    // Only the code column takes the palette's highlight colour; the title keeps
    // TColors::WindowText.
    EXPECT_EQ(septicemia->foreground(2).color(), List()->palette().color(QPalette::Highlight));
    EXPECT_EQ(septicemia->foreground(1).color(), TColors::WindowText);
    Type(QStringLiteral("F"));
    EXPECT_EQ(List()->topLevelItem(0)->text(0), QStringLiteral("+"));
    // Fracture has no code, so its code column is empty.
    EXPECT_EQ(List()->topLevelItem(0)->text(2), QString());
    Type(QStringLiteral("D"));
    EXPECT_EQ(List()->topLevelItem(0)->text(1),
              QStringLiteral("Dementia [F02.80] --see category G30 "
                             "--see subcategory G30.1"));
}

// The table gives, for each typed text, how many main terms the search must find. Case is folded,
// surrounding spaces are trimmed, an all-blank box lists all 206 terms, and only the title start
// is matched, within the letter that the first character picks.
TEST_F(AlphaSearchWindow, SearchTrimsFoldsAToZAndMatchesTheTitleStartInOneLetter) {
    Open();
    struct TCase {
        const char* Text;
        int Records;
    } const cases[] = {
        {"ab", 50},
        {"AB", 50},
        {"Ab", 50},
        {" ab ", 50},
        {"   ", 206},
        {"aa", 150},
        {"A", 200},
        {"Sepsis", 1},
        {"Sepsis --see", 0},
        {"Septicemia --see", 0},
        {"TYPHUS --SEE", 0}, // the see-also part of the full title is not searched
        {"5", 0},
        {"Q", 0},
        {"Ferocious", 0},
    };
    for (const TCase& c : cases) {
        Type(QString::fromLatin1(c.Text));
        EXPECT_EQ(Records(), QStringLiteral("Records: %1").arg(c.Records)) << c.Text;
        // An empty result reads page 0/0, turns both page buttons off and leaves the list empty.
        if (c.Records == 0) {
            EXPECT_EQ(Page(), QStringLiteral("Page: 0/0")) << c.Text;
            EXPECT_FALSE(PriorEnabled()) << c.Text;
            EXPECT_FALSE(NextEnabled()) << c.Text;
            EXPECT_EQ(List()->topLevelItemCount(), 0);
        }
    }
    // The external-cause index has no Q: nothing, whatever follows.
    Open(TTermData::ExternalIndex);
    Type(QStringLiteral("Qu"));
    EXPECT_EQ(Records(), QStringLiteral("Records: 0"));
    EXPECT_EQ(Page(), QStringLiteral("Page: 0/0"));
    // Only "Fall, falling" matches, so there is one page and neither page button is on.
    Type(QStringLiteral("f"));
    EXPECT_EQ(Records(), QStringLiteral("Records: 1"));
    EXPECT_EQ(Page(), QStringLiteral("Page: 1/1"));
    EXPECT_FALSE(PriorEnabled());
    EXPECT_FALSE(NextEnabled());
    // Button1 empties the box, which lists both external terms again.
    QTest::mouseClick(Child<QPushButton>("Button1"), Qt::LeftButton);
    EXPECT_EQ(Child<QLineEdit>("edtMain")->text(), QString());
    EXPECT_EQ(Records(), QStringLiteral("Records: 2"));
}

TEST_F(AlphaSearchWindow, ALongerPrefixClampsThePage) {
    TfrmAlphaSearch& window = Open();
    // "A" finds 200 terms, and four PageDowns reach page 5, which needs at most 40 lines per page.
    Type(QStringLiteral("A"));
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(List(), Qt::Key_PageDown);
    ASSERT_EQ(window.FCurPage, 5);
    const int lines = window.FLinesPerPage;
    // 50 records must make fewer than 5 pages, which needs at least 13 lines per page. The fixture
    // therefore needs between 13 and 40 lines per page.
    ASSERT_LT((50 + lines - 1) / lines, 5) << "the fixture must leave fewer pages";
    Type(QStringLiteral("AB"));
    // The page clamps to the last one. With 28 lines, "AB" has 2 pages, and the first shown row is
    // FItemList[28].
    const int pages = (50 + lines - 1) / lines;
    EXPECT_EQ(Page(), QStringLiteral("Page: %1/%1").arg(pages));
    EXPECT_EQ(List()->topLevelItem(0)->text(1), window.FItemList[(pages - 1) * lines]->FTitle);
    // Back to a shorter prefix: the page stays where the clamp put it.
    Type(QStringLiteral("A"));
    // Widening the search back to "A" keeps the clamped page; it does not return to page 5.
    EXPECT_EQ(window.FCurPage, pages);
}

TEST_F(AlphaSearchWindow, FirstTypedLetterBecomesACapitalOnlyAtTheMainTermLevel) {
    Open();
    auto* box = Child<QLineEdit>("edtMain");
    box->setFocus();
    // Only the first letter is raised: "ab" becomes "Ab". A leading digit, as in "4b", leaves the
    // text as typed.
    QTest::keyClicks(box, QStringLiteral("ab"));
    EXPECT_EQ(box->text(), QStringLiteral("Ab"));
    box->clear();
    QTest::keyClicks(box, QStringLiteral("4b"));
    EXPECT_EQ(box->text(), QStringLiteral("4b"));

    Type(QStringLiteral("Fracture"));
    Select(QStringLiteral("Fracture"));
    QString typed;
    // The callback is set before the Enter that opens the sub-term window. The modal run blocks
    // until the callback ends it with Back.
    WhenModalShows([&](QWidget* ASub) {
        auto* subBox = Child<QLineEdit>(ASub, "edtMain");
        subBox->setFocus();
        QTest::keyClicks(subBox, QStringLiteral("fe"));
        typed = subBox->text();
        static_cast<QDialog*>(ASub)->done(TSearchResult::Back);
    });
    QTest::keyClick(List(), Qt::Key_Return);
    // In a sub-term window the typed text keeps its lower case.
    EXPECT_EQ(typed, QStringLiteral("fe"));
}

// Keyboard routes: from the search box into the list, Tab onto a selected row, and a type-ahead
// that matches the titles, so that Space never jumps between rows.
TEST_F(AlphaSearchWindow, KeysLeadFromTheSearchBoxIntoTheListOnItsFirstRow) {
    Open();
    FWindow->activateWindow();
    // The window must be active before the hasFocus checks below, because focus only moves inside
    // the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow.get()));
    auto* box = Child<QLineEdit>("edtMain");
    Type(QStringLiteral("Fr"));
    // Return, keypad Enter and Down each move focus into the list and select its first row. The
    // box text stays as typed. The selection is cleared before each key, so the window has to do
    // the selecting.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down}) {
        List()->clearSelection();
        box->setFocus();
        QTest::keyClick(box, key);
        EXPECT_TRUE(List()->hasFocus()) << key;
        ASSERT_EQ(List()->selectedItems().size(), 1) << key;
        EXPECT_EQ(List()->selectedItems().first(), List()->topLevelItem(0)) << key;
        EXPECT_EQ(box->text(), QStringLiteral("Fr")) << key;
    }
    // Tab from the box reaches the list with a row selected; Enter there opens its sub-terms.
    List()->clearSelection();
    box->setFocus();
    // Tab is pressed until the list has focus, at most ten times. The test therefore does not
    // depend on how many widgets lie between the box and the list.
    for (int i = 0; i < 10 && !List()->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(List()->hasFocus());
    ASSERT_EQ(List()->selectedItems().size(), 1);
    EXPECT_EQ(List()->selectedItems().first()->text(1), QStringLiteral("Fracture"));
    QString opened;
    WhenModalShows<TfrmAlphaSearch>([&](TfrmAlphaSearch* AWindow) {
        // FCurItem is the term whose sub-terms the new window lists; here it must be the
        // Tab-selected Fracture.
        opened = AWindow->FCurItem ? AWindow->FCurItem->FTitle : QString();
        AWindow->done(TSearchResult::Back);
    });
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_EQ(opened, QStringLiteral("Fracture"));
}

TEST_F(AlphaSearchWindow, TypeAheadMatchesTitlesAndSpaceStays) {
    Open();
    FWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow.get()));
    Type(QStringLiteral("S"));
    ASSERT_EQ(List()->topLevelItemCount(), 2);
    List()->setFocus();
    // The current index on the marker column, as a click there leaves it.
    List()->setCurrentItem(List()->topLevelItem(0), 0);
    QTest::keyClicks(List(), QStringLiteral("Sept"));
    EXPECT_EQ(List()->currentItem()->text(1), QStringLiteral("Septicemia --see Sepsis"));
    List()->setCurrentItem(List()->topLevelItem(0), 0);
    // Space never moves the current row and never opens a code; the viewer stays empty.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(List(), Qt::Key_Space);
        EXPECT_EQ(List()->currentItem(), List()->topLevelItem(0)) << i;
    }
    EXPECT_TRUE(FViewer.FCodes.isEmpty());
}

// Each case selects a row and presses a key. FViewer.FCodes must then hold exactly the one code
// opened, or nothing. F5 opens the code, F8 the manifestation, F6 the see-category and F7 the
// see-subcategory.
TEST_F(AlphaSearchWindow, EachCommandOpensItsCodeThroughTheOpener) {
    Open();
    struct TCase {
        const char* Title;
        Qt::Key Key;
        const char* Code; // nullptr: nothing opens
    } const cases[] = {
        {"Dementia [F02.80] --see category G30 --see subcategory G30.1", Qt::Key_F5, "F03.90"},
        {"Dementia [F02.80] --see category G30 --see subcategory G30.1", Qt::Key_F8, "F02.80"},
        {"Dementia [F02.80] --see category G30 --see subcategory G30.1", Qt::Key_F6, "G30"},
        {"Dementia [F02.80] --see category G30 --see subcategory G30.1", Qt::Key_F7, "G30.1"},
        {"Disorder", Qt::Key_F5, nullptr},              // lower-case code
        {"Disorder", Qt::Key_F8, nullptr},              // no manifestation
        {"Septicemia --see Sepsis", Qt::Key_F5, "A40"}, // category with a dash only
        {"Sepsis", Qt::Key_F6, nullptr},
        {"Typhus --see also Typhoid", Qt::Key_F5, nullptr}, // no code
    };
    for (const TCase& c : cases) {
        FViewer.FCodes.clear();
        // The first two letters bring the row onto the first page. For example, "De" leaves only
        // Dementia and "Se" leaves Sepsis and Septicemia.
        Type(QString::fromLatin1(c.Title).left(2));
        Select(QString::fromLatin1(c.Title));
        QTest::keyClick(List(), c.Key);
        EXPECT_EQ(FViewer.FCodes, c.Code ? QStringList{QString::fromLatin1(c.Code)} : QStringList())
            << c.Title << " key " << c.Key;
    }
    // None of the cases above may show a message box, not even those that open nothing.
    EXPECT_TRUE(Shown().isEmpty()); // no messages
    // Nothing selected: nothing opens.
    List()->clearSelection();
    FViewer.FCodes.clear();
    QTest::keyClick(List(), Qt::Key_F5);
    EXPECT_TRUE(FViewer.FCodes.isEmpty());
}

// F11 opens the sub-term window. There, femur's code "S72.9-" opens as its subcategory "S72.9",
// with the dash dropped.
TEST_F(AlphaSearchWindow, SubTermCodeWithDashOpensItsSubcategory) {
    Open();
    Type(QStringLiteral("Fr"));
    Select(QStringLiteral("Fracture"));
    WhenModalShows([&](QWidget* ASub) {
        Select(ASub, QStringLiteral("femur"));
        QTest::keyClick(List(ASub), Qt::Key_F5);
        static_cast<QDialog*>(ASub)->done(TSearchResult::Back);
    });
    QTest::keyClick(List(), Qt::Key_F11);
    EXPECT_EQ(FViewer.FCodes, QStringList{QStringLiteral("S72.9")});
}

TEST_F(AlphaSearchWindow, DoubleClickOnTheCodeColumnViewsTheCodeElsewhereTheSubTerms) {
    Open();
    Type(QStringLiteral("F"));
    Select(QStringLiteral("Fracture"));
    QTreeWidget* list = List();
    const QRect row = list->visualItemRect(list->topLevelItem(0));
    // Ten pixels inside the code and title sections, so each double-click lands clearly in one
    // column.
    const int codeX = list->header()->sectionViewportPosition(2) + 10;
    const int titleX = list->header()->sectionViewportPosition(1) + 10;
    // Fracture has no code: a double-click on its code does nothing.
    EXPECT_FALSE(OpensAWindow([&] {
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(codeX, row.center().y()));
    }));
    EXPECT_TRUE(FViewer.FCodes.isEmpty());
    // A double-click on the title of a term with sub-terms opens the sub-term window.
    EXPECT_TRUE(OpensAWindow([&] {
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(titleX, row.center().y()));
    }));
    Type(QStringLiteral("Sepsis"));
    QApplication::processEvents(); // lays the new rows out
    const QRect sepsis = list->visualItemRect(list->topLevelItem(0));
    // A plain click first, so that the synthetic double-click below is not taken as the end of
    // the previous one.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(titleX, sepsis.center().y()));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(codeX, sepsis.center().y()));
    EXPECT_EQ(FViewer.FCodes, QStringList{QStringLiteral("A41.9")});
    // On the title of a term without sub-terms: nothing.
    EXPECT_FALSE(OpensAWindow([&] {
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           QPoint(titleX, sepsis.center().y()));
    }));
    EXPECT_EQ(FViewer.FCodes.size(), 1);
}

// The pop-up menu lists five actions in a fixed order, with the key of each in its text. Its
// enabled states follow the selected term.
TEST_F(AlphaSearchWindow, PopupMenuEnablesWhatTheSelectedTermOffers) {
    Open();
    auto* menu = FWindow->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    ASSERT_NE(menu, nullptr);
    const char* names[] = {"ViewCode1", "ViewSubTermS1", "SeeCategory1", "SeeSubcategory1",
                           "ViewManifestM1"};
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    EXPECT_EQ(
        texts,
        (QStringList{QStringLiteral("View Code (F5)"), QStringLiteral("View Sub-Term (F11)"),
                     QStringLiteral("See Category (F6)"), QStringLiteral("See Subcategory (F7)"),
                     QStringLiteral("See Manifest (F8)")}));
    struct TCase {
        const char* Title; // nullptr: nothing selected
        // The enabled flags follow the order of names: code, sub-term, category, subcategory,
        // manifestation.
        bool Enabled[5];
    } const cases[] = {
        {"Dementia [F02.80] --see category G30 --see subcategory G30.1",
         {true, false, true, true, true}},
        {"Fracture", {false, true, false, false, false}},
        {"Disorder", {false, false, false, false, false}},
        {"Septicemia --see Sepsis", {true, false, false, false, false}},
        {nullptr, {false, false, false, false, false}},
    };
    for (const TCase& c : cases) {
        if (c.Title) {
            Type(QString::fromLatin1(c.Title).left(2));
            Select(QString::fromLatin1(c.Title));
        } else {
            List()->clearSelection();
        }
        // Emitting aboutToShow runs the enabling without showing the menu, because a shown menu
        // would block offscreen.
        Q_EMIT menu->aboutToShow();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(FWindow->findChild<QAction*>(QString::fromLatin1(names[i]))->isEnabled(),
                      c.Enabled[i])
                << (c.Title ? c.Title : "(none)") << " " << names[i];
    }
    // An entry's action is its key's.
    Type(QStringLiteral("De"));
    Select(QStringLiteral("Dementia [F02.80] --see category G30 --see subcategory G30.1"));
    Q_EMIT menu->aboutToShow();
    // The menu entry opens G30.1, the same code that F7 opens.
    FWindow->findChild<QAction*>(QStringLiteral("SeeSubcategory1"))->trigger();
    EXPECT_EQ(FViewer.FCodes, QStringList{QStringLiteral("G30.1")});
}

TEST_F(AlphaSearchWindow, EnterOpensLevelWindowsWithTrailAndLabels) {
    Open();
    // Enter on a term without sub-terms does nothing.
    Type(QStringLiteral("Se"));
    Select(QStringLiteral("Sepsis"));
    // Sepsis has no sub-terms, so Enter opens no window and the main-term window stays shown.
    EXPECT_FALSE(OpensAWindow([&] { QTest::keyClick(List(), Qt::Key_Return); }));
    EXPECT_TRUE(FWindow->isVisible());

    Type(QStringLiteral("Fr"));
    Select(QStringLiteral("Fracture"));
    QStringList labels, trails, records;
    bool treeShown = false, backMainShown = false;
    // The nested callbacks run in order. The first window lists Fracture's two sub-terms, and
    // Enter on femur in it opens a second window. Both windows are closed with Back, innermost
    // first.
    WhenModalShows([&](QWidget* AFirst) {
        labels << Child(AFirst, "lbLevel")->text();
        records << Child(AFirst, "lbMain")->text();
        treeShown = Child<QWidget>(AFirst, "pnlTree")->isVisible();
        backMainShown = Child<QWidget>(AFirst, "btnBackMain")->isVisible();
        Select(AFirst, QStringLiteral("femur"));
        WhenModalShows([&](QWidget* ASecond) {
            labels << Child(ASecond, "lbLevel")->text();
            auto* tree = Child<QTreeWidget>(ASecond, "TreeView1");
            // Walks the trail tree from its root down the first child each time. Every node that
            // has children must be expanded, so the full path is open.
            for (QTreeWidgetItem* node = tree->topLevelItem(0); node;
                 node = node->childCount() ? node->child(0) : nullptr) {
                trails << node->text(0);
                EXPECT_TRUE(node->childCount() == 0 || node->isExpanded());
            }
            EXPECT_EQ(tree->topLevelItemCount(), 1);
            static_cast<QDialog*>(ASecond)->done(TSearchResult::Back);
        });
        QTest::keyClick(List(AFirst), Qt::Key_Return);
        // The prefix marks the label read after the second window closed; the first window must
        // still read "#1 Level Term".
        labels << QStringLiteral("back in first: ") + Child(AFirst, "lbLevel")->text();
        static_cast<QDialog*>(AFirst)->done(TSearchResult::Back);
    });
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_EQ(labels, (QStringList{QStringLiteral("#1 Level Term"), QStringLiteral("#2 Level Term"),
                                   QStringLiteral("back in first: #1 Level Term")}));
    EXPECT_EQ(records, QStringList{QStringLiteral("Records: 2")});
    EXPECT_TRUE(treeShown);
    EXPECT_TRUE(backMainShown);
    EXPECT_EQ(trails, (QStringList{QStringLiteral("Fracture"), QStringLiteral("femur")}));
    // The main-term window kept its search and selection.
    EXPECT_EQ(Child<QLineEdit>("edtMain")->text(), QStringLiteral("Fr"));
    EXPECT_EQ(List()->currentItem()->text(1), QStringLiteral("Fracture"));
}

// F3 (or Back to Main Term) in the deepest window closes every sub-term window; the
// main-term window stays. Back closes one level only.
TEST_F(AlphaSearchWindow, ResultOneClosesTheChainDownToTheMainTermWindow) {
    // Each pass opens a new main-term window and a chain of three sub-term windows, for
    // Fracture's, femur's and neck's sub-terms. The deepest window is closed by F3 in the first
    // pass and by btnBackMain in the second.
    for (const bool useButton : {false, true}) {
        SCOPED_TRACE(useButton ? "button" : "F3");
        Open();
        Type(QStringLiteral("Fr"));
        Select(QStringLiteral("Fracture"));
        QList<int> results;
        WhenModalShows([&](QWidget* AFirst) {
            RecordResult(AFirst, results);
            Select(AFirst, QStringLiteral("femur"));
            WhenModalShows([&](QWidget* ASecond) {
                RecordResult(ASecond, results);
                Select(ASecond, QStringLiteral("neck"));
                WhenModalShows([&](QWidget* AThird) {
                    RecordResult(AThird, results);
                    if (useButton)
                        QTest::mouseClick(Child<QPushButton>(AThird, "btnBackMain"),
                                          Qt::LeftButton);
                    else
                        QTest::keyClick(List(AThird), Qt::Key_F3);
                });
                QTest::keyClick(List(ASecond), Qt::Key_Return);
            });
            QTest::keyClick(List(AFirst), Qt::Key_Return);
        });
        QTest::keyClick(List(), Qt::Key_Return);
        const int toMain = TSearchResult::BackToMainTerm;
        // All three sub-term windows end with BackToMainTerm, so each window passes the result on
        // to its parent, and the parent closes in turn.
        EXPECT_EQ(results, (QList<int>{toMain, toMain, toMain}));
        EXPECT_TRUE(FWindow->isVisible());
        // Result 0 shows that the main-term window itself was not ended by the chain.
        EXPECT_EQ(FWindow->result(), 0);
    }
    // Back (Esc) closes its own window only.
    Select(QStringLiteral("Fracture"));
    // An int, not a bool, so -1 can show that the callback never ran.
    int firstStillOpen = -1;
    WhenModalShows([&](QWidget* AFirst) {
        Select(AFirst, QStringLiteral("femur"));
        // Escape in the second window returns control to the first, which must still be shown;
        // btnBack then closes it.
        WhenModalShows([&](QWidget* ASecond) { QTest::keyClick(List(ASecond), Qt::Key_Escape); });
        QTest::keyClick(List(AFirst), Qt::Key_Return);
        firstStillOpen = AFirst->isVisible();
        QTest::mouseClick(Child<QPushButton>(AFirst, "btnBack"), Qt::LeftButton);
    });
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_EQ(firstStillOpen, 1);
    EXPECT_TRUE(FWindow->isVisible());
}

TEST_F(AlphaSearchWindow, MainTermWindowClosesWithItsResults) {
    const std::pair<Qt::Key, int> keys[] = {{Qt::Key_F3, TSearchResult::BackToMainTerm},
                                            {Qt::Key_Escape, TSearchResult::Back}};
    // F3 and Escape each end the main-term window with their own result and hide it.
    for (const auto& [key, result] : keys) {
        TfrmAlphaSearch& window = Open();
        int got = -1;
        RecordResult(&window, got);
        QTest::keyClick(List(), key);
        EXPECT_EQ(got, result);
        EXPECT_FALSE(window.isVisible());
    }
    // The keys reach the window from the trail tree and the search box too (not Enter).
    TfrmAlphaSearch& window = Open();
    int got = -1;
    RecordResult(&window, got);
    // F3 from the search box also reaches the window. Enter is left out because in the box it
    // moves focus into the list.
    QTest::keyClick(Child<QLineEdit>("edtMain"), Qt::Key_F3);
    EXPECT_EQ(got, TSearchResult::BackToMainTerm);
}

TEST_F(AlphaSearchWindow, F12AnsweredYesQuitsFromAnyLevelAndClosesTheMainWindow) {
    TfrmMain main(Messages());
    // The factory ignores which window is asked for. It always builds a disease-index search
    // window that opens codes through the test viewer.
    main.SetWindowFactory([this](TSearchWindow) -> std::unique_ptr<QDialog> {
        auto window = std::make_unique<TfrmAlphaSearch>(Messages(), FViewer.Opener());
        window->FType = TTermData::DiseaseIndex;
        return window;
    });
    main.show();
    QList<int> results;
    bool stayedOnNo = false;
    // A click on lbDisease opens the main-term window modally. From it, Enter on Fracture opens
    // the first sub-term window.
    WhenModalShows([&](QWidget* AMainTerms) {
        RecordResult(AMainTerms, results);
        Child<QLineEdit>(AMainTerms, "edtMain")->setText(QStringLiteral("Fr"));
        Select(AMainTerms, QStringLiteral("Fracture"));
        WhenModalShows([&](QWidget* AFirst) {
            RecordResult(AFirst, results);
            // With No, F12 leaves the window open. With Yes, F12 pressed in the trail tree quits,
            // and the Quit result passes up through the main-term window until the main window
            // hides.
            FAnswer = QMessageBox::No;
            QTest::keyClick(List(AFirst), Qt::Key_F12);
            stayedOnNo = AFirst->isVisible();
            FAnswer = QMessageBox::Yes;
            QTest::keyClick(Child<QTreeWidget>(AFirst, "TreeView1"), Qt::Key_F12);
        });
        QTest::keyClick(List(AMainTerms), Qt::Key_Return);
    });
    QTest::mouseClick(main.findChild<QLabel*>(QStringLiteral("lbDisease")), Qt::LeftButton);
    EXPECT_TRUE(stayedOnNo);
    EXPECT_EQ(results, (QList<int>{TSearchResult::Quit, TSearchResult::Quit}));
    EXPECT_FALSE(main.isVisible());
    // One question per F12 press, so two requests in all.
    ASSERT_EQ(Requests().size(), 2u);
    for (const TMessageRequest& request : Requests()) {
        EXPECT_EQ(request.Kind, TMessageRequest::TKind::Question);
        EXPECT_EQ(request.Text, QStringLiteral("Do you want to quit this program?"));
        EXPECT_EQ(request.Caption, QStringLiteral("Exit Program"));
        EXPECT_EQ(request.DefaultButton, QMessageBox::No); // the safe answer
    }
}

TEST_F(AlphaSearchWindow, ViewerResultThreeQuitsTheWindow) {
    TfrmAlphaSearch& window = Open();
    int got = -1;
    RecordResult(&window, got);
    // The test viewer reports Quit for any code it opens, so F5 must end the search window with
    // that result.
    FViewer.FResult = TSearchResult::Quit;
    Type(QStringLiteral("Sepsis"));
    Select(QStringLiteral("Sepsis"));
    QTest::keyClick(List(), Qt::Key_F5);
    EXPECT_EQ(got, TSearchResult::Quit);
}

TEST_F(AlphaSearchWindow, DefaultOpenerShowsTheCodeInTheViewer) {
    // Built without an opener, so F5 goes to the window's own code-detail viewer.
    // CloseViewerWhenItOpens closes that viewer and sets opened.
    FWindow = std::make_unique<TfrmAlphaSearch>(Messages());
    FWindow->FType = TTermData::DiseaseIndex;
    FWindow->show();
    Type(QStringLiteral("Sepsis"));
    Select(QStringLiteral("Sepsis"));
    bool opened = false;
    CloseViewerWhenItOpens(opened);
    QTest::keyClick(List(), Qt::Key_F5);
    EXPECT_TRUE(opened); // the code-detail viewer opened modally
    EXPECT_TRUE(FWindow->isVisible());
}

TEST_F(AlphaSearchWindow, MaximisedPageSizeKeepsTheSelectedTermSelected) {
    // FullScreen makes the window open maximised with a maximise button; the normal size is then
    // restored below.
    FullScreen = 1;
    TfrmAlphaSearch& window = Open();
    QApplication::processEvents();
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    ASSERT_TRUE(window.isMaximized());
    const int maximisedLines = window.FLinesPerPage;
    EXPECT_EQ(maximisedLines, List()->contentsRect().height() / window.ROW_HEIGHT_PX - 2);
    // Pick the 8th row of page 3 and go back to the normal size.
    QTest::keyClick(List(), Qt::Key_PageDown);
    QTest::keyClick(List(), Qt::Key_PageDown);
    List()->setCurrentItem(List()->topLevelItem(7));
    // The 8th row of page 3 has zero-based index 2×maximisedLines + 7.
    const TTerm* chosen = window.FItemList[2 * maximisedLines + 7];
    window.showNormal();
    QApplication::processEvents();
    ASSERT_EQ(window.size(), QSize(1167, 691));
    const int normalLines = window.FLinesPerPage;
    ASSERT_NE(normalLines, maximisedLines) << "the sizes must give different pages";
    EXPECT_EQ(normalLines, List()->contentsRect().height() / window.ROW_HEIGHT_PX - 2);
    // One-based position of the chosen term. Example: with 40 maximised and 28 normal lines the
    // position is 88, and the new page is ceil(88/28) = 4.
    const int position = 2 * maximisedLines + 8;
    EXPECT_EQ(window.FCurPage, (position + normalLines - 1) / normalLines);
    ASSERT_NE(List()->currentItem(), nullptr);
    EXPECT_EQ(List()->currentItem()->text(1), chosen->FTitle);
    // After the page size changes, the same term is both current and selected on its new page.
    EXPECT_TRUE(List()->currentItem()->isSelected());
}

} // namespace
