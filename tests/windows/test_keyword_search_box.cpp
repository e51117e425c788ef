// TKeywordSearchBox offscreen on controls of its own (no keyword window around it), on the sample
// data set: which key in which control gives which signal, what it does to the suggestion and
// history panels, the text and the focus, and which keys it passes on to the window's filter.
#include "engine/EngineGlobals.h"
#include "windows/KeywordSearchBox.h"
#include "windows/WindowTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Stands where the window's own filter stands: installed on the keyword box before the search
// box, it sees the key presses the search box passes on.
class TPassedOnKeys : public QObject {
  public:
    // Key codes of every key press that reaches the keyword box past the search box, in the order
    // they arrive. Begin clears it, and each case compares it with its PassedOn list.
    QList<int> Keys;

  protected:
    // Returns false so the line edit still gets every key, which means this filter only watches.
    // Qt runs the filter installed last first. Because this one is installed before the search box
    // exists, any filter the search box later puts on the keyword box runs ahead of it, and keys
    // that filter eats never get here.
    bool eventFilter(QObject*, QEvent* AEvent) override {
        if (AEvent->type() == QEvent::KeyPress)
            Keys << static_cast<QKeyEvent*>(AEvent)->key();
        return false;
    }
};

// Builds each control that TKeywordSearchControls names on one host widget, hands them to a
// TKeywordSearchBox, and records every signal it gives as a string with its text, so whole
// sequences can be compared at once.
class SearchBox : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        FHost = std::make_unique<QWidget>();
        FHost->resize(1100, 480);
        QWidget* host = FHost.get();
        // A generic lambda that returns the pointer with its own type T, so each result can go
        // straight into its typed field. The object name it sets is what FocusName reports and
        // what the cases' Focus column compares.
        const auto make = []<class T>(T* AControl, const char* AName, QRect APlace) {
            AControl->setObjectName(QString::fromLatin1(AName));
            AControl->setGeometry(APlace);
            return AControl;
        };
        TKeywordSearchControls& c = FControls;
        c.ckAdvanced = make(new QCheckBox(QStringLiteral("Full Text Search"), host), "ckAdvanced",
                            {8, 370, 132, 22});
        c.edtKeyWord = make(new QLineEdit(host), "edtKeyWord", {90, 400, 727, 26});
        c.Edit1 = make(new QLineEdit(host), "Edit1", {90, 432, 727, 24});
        c.lbCombine = make(new QLabel(host), "lbCombine", {961, 434, 120, 22});
        c.btnHistory =
            make(new QPushButton(QStringLiteral("^"), host), "btnHistory", {821, 400, 26, 26});
        c.BitBtn1 =
            make(new QPushButton(QStringLiteral("  Search"), host), "BitBtn1", {881, 400, 120, 26});
        // The panels start at y 10, far above the keyword box at y 400. The panel test expects
        // them to sit directly over the box once opened, so opening them must move them.
        c.plPrompt = make(new QFrame(host), "plPrompt", {90, 10, 712, 282});
        // The grid and its page bar are children of plPrompt, so showing or hiding plPrompt shows
        // or hides them too. The grid's height of 246 plus the bar's 36 fills the panel's 282.
        c.StringGrid1 = make(new QTableWidget(c.plPrompt), "StringGrid1", {0, 0, 712, 246});
        c.pnPrompt = make(new QFrame(c.plPrompt), "pnPrompt", {0, 246, 712, 36});
        c.pnPromptCaption = make(new QLabel(c.pnPrompt), "pnPromptCaption", {40, 8, 630, 20});
        c.btnPromptPrior = make(new QPushButton(QStringLiteral("<"), c.pnPrompt), "btnPromptPrior",
                                {4, 5, 30, 26});
        c.btnPromptNext = make(new QPushButton(QStringLiteral(">"), c.pnPrompt), "btnPromptNext",
                               {678, 5, 30, 26});
        c.plHistory = make(new QFrame(host), "plHistory", {90, 10, 736, 282});
        c.ListView1 = make(new QTreeWidget(c.plHistory), "ListView1", {0, 0, 736, 282});

        // This must come before the box is constructed; see the filter order described at
        // eventFilter.
        c.edtKeyWord->installEventFilter(&FPassedOn);
        FBox = std::make_unique<TKeywordSearchBox>(c);
        TKeywordSearchBox* box = FBox.get();
        // Each connection uses the box as its context object, so the connections go away when FBox
        // is reset.
        QObject::connect(box, &TKeywordSearchBox::SearchRequested, box,
                         [this] { FSignals.push_back("search"); });
        QObject::connect(box, &TKeywordSearchBox::CloseRequested, box,
                         [this] { FSignals.push_back("close"); });
        QObject::connect(box, &TKeywordSearchBox::SuggestionChosen, box, [this](const QString& A) {
            FSignals.push_back("suggestion " + A.toStdString());
        });
        QObject::connect(
            box, &TKeywordSearchBox::HistoryEntryPicked, box,
            [this](const QString& A) { FSignals.push_back("history " + A.toStdString()); });

        // Key clicks and the focus checks need a shown, active window; without it focusWidget can
        // stay null, and the key loop asserts against that.
        FHost->show();
        FHost->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FHost.get()));
        ASSERT_TRUE(QTest::qWaitForWindowActive(FHost.get()));
    }
    // The box is destroyed first, while the controls it was given still exist; the host owns and
    // deletes all of them.
    void TearDown() override {
        FBox.reset();
        FHost.reset();
        WindowTest::TearDown();
    }

    // The starting states Begin can produce. Each state is reached by real key presses, not by
    // setting widget state directly.
    enum class TStart {
        SuggestionsOpen, // "in" typed: the suggestions of "in" open, the keyword box focused
        SuggestionsShut, // the same, shut with Escape
        InGrid,          // the same, Up pressed: the grid focused on its first cell
        HistoryOpen,     // an empty box, the history panel open on three searches, newest selected
    };
    // Clears the text and focuses the keyword box, then replays the keys of the chosen state. For
    // HistoryOpen it sets the global search history, oldest first, and then clicks the history
    // button.
    void Begin(TStart AStart) {
        FControls.edtKeyWord->clear();
        FControls.edtKeyWord->setFocus();
        if (AStart == TStart::HistoryOpen) {
            *SearchHistoryList = {QStringLiteral("cholera"), QStringLiteral("Typhoid"),
                                  QStringLiteral("typhi")};
            FControls.btnHistory->click();
        } else {
            QTest::keyClicks(FControls.edtKeyWord, QStringLiteral("in"));
            if (AStart == TStart::SuggestionsShut)
                QTest::keyClick(FControls.edtKeyWord, Qt::Key_Escape);
            else if (AStart == TStart::InGrid)
                QTest::keyClick(FControls.edtKeyWord, Qt::Key_Up);
        }
        // Cleared last, so the keys and signals of the setup itself never count toward a case's
        // expectations.
        FSignals.clear();
        FPassedOn.Keys.clear();
    }
    // Returns "(none)" rather than crashing when nothing has focus, so a lost focus shows up as a
    // readable mismatch.
    QString FocusName() const {
        const QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("(none)");
    }

    TKeywordSearchControls FControls;
    std::unique_ptr<QWidget> FHost;
    std::unique_ptr<TKeywordSearchBox> FBox;
    TPassedOnKeys FPassedOn;
    std::vector<std::string> FSignals; // the signals given, in order, with their texts
};

// Every key is pressed and released in the control that has the focus at that moment.
TEST_F(SearchBox, KeysGiveTheirSignalsAndEffects) {
    // The modifiers default to none. QTest also sends a separate press for each modifier key,
    // which is why the Ctrl+D case expects Key_Control before Key_D among the passed-on keys.
    struct TKey {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
    };
    // Each row gives a starting state, the keys to press, and then the expected results: the
    // signals, the keyword text, the visibility of plPrompt and plHistory, the focused control,
    // and the keys that reached TPassedOnKeys. In "an empty cell chooses nothing", Down, Right,
    // Right moves from row 0 column 0 to row 1 column 2. The six suggestions of "in" fill row 0
    // and only columns 0 and 1 of row 1, so that cell is empty. Return there gives no signal and
    // leaves the grid open and focused.
    const struct {
        const char* Name;
        TStart Start;
        std::vector<TKey> Keys;
        std::vector<std::string> Signals;
        const char* Text;
        bool Prompt;
        bool History;
        const char* Focus;
        QList<int> PassedOn;
    } cases[] = {
        // The keyword box.
        {"Return searches",
         TStart::SuggestionsShut,
         {{Qt::Key_Return}},
         {"search"},
         "in",
         false,
         false,
         "edtKeyWord",
         {}},
        {"Enter searches and shuts the suggestions",
         TStart::SuggestionsOpen,
         {{Qt::Key_Enter}},
         {"search"},
         "in",
         false,
         false,
         "edtKeyWord",
         {}},
        {"Escape shuts the suggestions only",
         TStart::SuggestionsOpen,
         {{Qt::Key_Escape}},
         {},
         "in",
         false,
         false,
         "edtKeyWord",
         {}},
        {"Escape with nothing open asks to close",
         TStart::SuggestionsShut,
         {{Qt::Key_Escape}},
         {"close"},
         "in",
         false,
         false,
         "edtKeyWord",
         {}},
        {"a letter opens the suggestions of the new text",
         TStart::SuggestionsShut,
         {{Qt::Key_J}},
         {},
         "inj",
         true,
         false,
         "edtKeyWord",
         {Qt::Key_J}},
        {"an arrow shuts them and opens nothing",
         TStart::SuggestionsOpen,
         {{Qt::Key_Left}},
         {},
         "in",
         false,
         false,
         "edtKeyWord",
         {Qt::Key_Left}},
        {"a window key shuts them and goes on",
         TStart::SuggestionsOpen,
         {{Qt::Key_F5}},
         {},
         "in",
         false,
         false,
         "edtKeyWord",
         {Qt::Key_F5}},
        {"a page key shuts them and goes on",
         TStart::SuggestionsOpen,
         {{Qt::Key_PageDown}},
         {},
         "in",
         false,
         false,
         "edtKeyWord",
         {Qt::Key_PageDown}},
        {"Ctrl+D goes on, its Ctrl shuts them",
         TStart::SuggestionsOpen,
         {{Qt::Key_D, Qt::ControlModifier}},
         {},
         "in",
         false,
         false,
         "edtKeyWord",
         {Qt::Key_Control, Qt::Key_D}},
        {"a comma shuts them",
         TStart::SuggestionsOpen,
         {{Qt::Key_Comma}},
         {},
         "in,",
         false,
         false,
         "edtKeyWord",
         {Qt::Key_Comma}},
        {"Backspace to an empty box shuts them",
         TStart::SuggestionsOpen,
         {{Qt::Key_Backspace}, {Qt::Key_Backspace}},
         {},
         "",
         false,
         false,
         "edtKeyWord",
         {Qt::Key_Backspace, Qt::Key_Backspace}},
        {"Up opens them unchanged and goes into the grid",
         TStart::SuggestionsShut,
         {{Qt::Key_Up}},
         {},
         "in",
         true,
         false,
         "StringGrid1",
         {Qt::Key_Up}},
        // The suggestion grid.
        {"Escape in the grid goes back to the box",
         TStart::InGrid,
         {{Qt::Key_Escape}},
         {},
         "in",
         false,
         false,
         "edtKeyWord",
         {}},
        {"Return in the grid chooses the current cell",
         TStart::InGrid,
         {{Qt::Key_Right}, {Qt::Key_Return}},
         {"suggestion Infections"},
         "Infections,",
         false,
         false,
         "edtKeyWord",
         {}},
        {"Enter in the grid chooses too",
         TStart::InGrid,
         {{Qt::Key_Enter}},
         {"suggestion Infection"},
         "Infection,",
         false,
         false,
         "edtKeyWord",
         {}},
        {"an empty cell chooses nothing",
         TStart::InGrid,
         {{Qt::Key_Down}, {Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Return}},
         {},
         "in",
         true,
         false,
         "StringGrid1",
         {}},
        // The history list.
        {"Return picks the newest entry",
         TStart::HistoryOpen,
         {{Qt::Key_Return}},
         {"history typhi"},
         "typhi",
         false,
         false,
         "edtKeyWord",
         {}},
        {"Up, Enter picks the one before",
         TStart::HistoryOpen,
         {{Qt::Key_Up}, {Qt::Key_Enter}},
         {"history Typhoid"},
         "Typhoid",
         false,
         false,
         "edtKeyWord",
         {}},
        {"Escape shuts the history panel only",
         TStart::HistoryOpen,
         {{Qt::Key_Escape}},
         {},
         "",
         false,
         false,
         "edtKeyWord",
         {}},
    };
    // All cases share one fixture. Begin resets the text, focus and records, but whatever state
    // the box keeps between cases carries over, so the order of rows can matter.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Begin(c.Start);
        for (const TKey& key : c.Keys) {
            // Each key goes to whichever control has the focus right then. After Up moves the
            // focus into the grid, the following keys reach the grid, not the keyword box.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, key.Key, key.Modifiers);
        }
        EXPECT_EQ(FSignals, c.Signals);
        EXPECT_EQ(FControls.edtKeyWord->text().toStdString(), c.Text);
        EXPECT_EQ(FControls.plPrompt->isVisible(), c.Prompt);
        EXPECT_EQ(FControls.plHistory->isVisible(), c.History);
        EXPECT_EQ(FocusName().toStdString(), c.Focus);
        EXPECT_EQ(FPassedOn.Keys, c.PassedOn);
    }
}

// What the panels show when they open: the suggestions of the partial keyword from the first
// cell, the history oldest first with the newest selected, each over the keyword box.
TEST_F(SearchBox, PanelsOpenOverTheKeywordBox) {
    Begin(TStart::InGrid);
    QTableWidget* grid = FControls.StringGrid1;
    // The grid has a fixed 10 by 4 layout regardless of how many suggestions there are.
    EXPECT_EQ(grid->rowCount(), 10);
    EXPECT_EQ(grid->columnCount(), 4);
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), 0);
    const QStringList expected = {QStringLiteral("Infection"),    QStringLiteral("Infections"),
                                  QStringLiteral("Injuries"),     QStringLiteral("Injury"),
                                  QStringLiteral("Intracranial"), QStringLiteral("Involvement")};
    // Suggestions fill row by row, so suggestion i sits at row i / 4, column i % 4. For example, i
    // = 5 gives row 1, column 1, which holds Involvement. For i = 6 and 7, expected.value returns
    // an empty QString because the list holds only six names, so the last two cells checked must
    // be blank.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(grid->item(i / 4, i % 4)->text(), expected.value(i)) << i;
    EXPECT_TRUE(FControls.pnPromptCaption->text().startsWith(QStringLiteral("1/1  ")));

    // Opening the history must also hide the suggestion panel left open by the previous Begin.
    Begin(TStart::HistoryOpen);
    QTreeWidget* list = FControls.ListView1;
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("cholera"));
    // The newest search is the last of the three, so the current item is the third row, not the
    // first.
    EXPECT_EQ(list->currentItem(), list->topLevelItem(2));
    EXPECT_FALSE(FControls.plPrompt->isVisible());

    // QRect::bottom is top + height - 1, so bottom + 1 equal to the box's y means the panel ends
    // exactly where the box starts. With height 282 and the box at y 400, that puts the panel's
    // top at 118, at the box's x of 90.
    const QPoint box = FControls.edtKeyWord->pos();
    for (QWidget* panel : {FControls.plPrompt, FControls.plHistory}) {
        EXPECT_EQ(panel->x(), box.x()) << panel->objectName().toStdString();
        EXPECT_EQ(panel->geometry().bottom() + 1, box.y()) << panel->objectName().toStdString();
    }
    // The history panel shuts when its list loses the focus.
    ASSERT_TRUE(FControls.plHistory->isVisible());
    // Moving the focus back to the keyword box takes it from the list, which is the trigger for
    // hiding the panel.
    FControls.edtKeyWord->setFocus();
    EXPECT_FALSE(FControls.plHistory->isVisible());
    EXPECT_TRUE(FSignals.empty());
}

TEST_F(SearchBox, ClicksGiveTheirSignals) {
    // Gives the cell's centre in viewport coordinates, which is what mouseClick on the viewport
    // expects.
    const auto cellCentre = [this](int ARow, int AColumn) {
        return FControls.StringGrid1->visualItemRect(FControls.StringGrid1->item(ARow, AColumn))
            .center();
    };
    // Cell (1, 0) is the fifth suggestion, Intracranial; (1, 3) lies past the sixth, so it is
    // empty. A right-button click on a filled cell must choose nothing and leave the grid open.
    const struct {
        const char* Name;
        Qt::MouseButton Button;
        int Row, Column;
        std::vector<std::string> Signals;
        const char* Text;
        bool Prompt;
    } cells[] = {
        {"a filled cell",
         Qt::LeftButton,
         1,
         0,
         {"suggestion Intracranial"},
         "Intracranial,",
         false},
        {"an empty cell", Qt::LeftButton, 1, 3, {}, "in", true},
        {"the right button", Qt::RightButton, 0, 0, {}, "in", true},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.Name);
        Begin(TStart::SuggestionsOpen);
        QTest::mouseClick(FControls.StringGrid1->viewport(), c.Button, {},
                          cellCentre(c.Row, c.Column));
        EXPECT_EQ(FSignals, c.Signals);
        EXPECT_EQ(FControls.edtKeyWord->text().toStdString(), c.Text);
        EXPECT_EQ(FControls.plPrompt->isVisible(), c.Prompt);
    }

    Begin(TStart::HistoryOpen);
    QTreeWidget* list = FControls.ListView1;
    // Row 0 holds the oldest entry, cholera. A single left click picks it, puts it in the box, and
    // shuts the panel.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(0)).center());
    EXPECT_EQ(FSignals, std::vector<std::string>{"history cholera"});
    EXPECT_EQ(FControls.edtKeyWord->text(), QStringLiteral("cholera"));
    EXPECT_FALSE(FControls.plHistory->isVisible());

    // Cleared so that only the button's own signal is compared.
    FSignals.clear();
    FControls.BitBtn1->click();
    EXPECT_EQ(FSignals, std::vector<std::string>{"search"});
}

// The combined count follows the typing, shows the number of results after a search, and is
// unknown in full-text mode; clearing empties the box and the count row.
TEST_F(SearchBox, CountsFollowTheTextAndTheResults) {
    // Without results, the combined count follows the text on the sample data: "typhi" gives 2,
    // adding ", fever" narrows it to 1, and an empty box gives 6. A given result count replaces
    // the count from the text, so 5 shows as " 5 ". Full-text mode shows " Unknown " either way.
    const struct {
        const char* Text;
        bool FullText;
        std::optional<int> Results;
        const char* Combined;
    } cases[] = {
        {"typhi", false, std::nullopt, " 2 "},      {"typhi, fever", false, std::nullopt, " 1 "},
        {"", false, std::nullopt, " 6 "},           {"typhi", false, 5, " 5 "},
        {"typhi", true, std::nullopt, " Unknown "}, {"typhi", true, 5, " Unknown "},
    };
    for (const auto& c : cases) {
        // The cases don't call Begin; each one sets the mode and text directly and then asks for
        // the counts.
        FControls.ckAdvanced->setChecked(c.FullText);
        FControls.edtKeyWord->setText(QLatin1String(c.Text));
        FBox->UpdateCounts(c.Results);
        EXPECT_EQ(FControls.lbCombine->text().toStdString(), c.Combined)
            << c.Text << " " << c.FullText;
        // The row must match what KeywordCountRow gives for the same text, in every mode and with
        // or without results.
        EXPECT_EQ(FControls.Edit1->text(), KeywordCountRow(QLatin1String(c.Text))) << c.Text;
    }
    // Turns full-text mode back off, because the last case leaves it checked. Otherwise the "
    // Unknown " after Clear would prove nothing.
    FControls.ckAdvanced->setChecked(false);
    Begin(TStart::SuggestionsOpen);
    // Clear runs with the suggestions open. It must empty both edits, shut the panel, and set the
    // combined count back to unknown, all without giving a signal.
    FBox->Clear();
    EXPECT_TRUE(FControls.edtKeyWord->text().isEmpty());
    EXPECT_TRUE(FControls.Edit1->text().isEmpty());
    EXPECT_EQ(FControls.lbCombine->text(), QStringLiteral(" Unknown "));
    EXPECT_FALSE(FControls.plPrompt->isVisible());
    EXPECT_TRUE(FSignals.empty());
}

} // namespace
