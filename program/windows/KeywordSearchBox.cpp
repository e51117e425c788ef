/*
 * The keyword search controls of the search window. The class styles the keyword box, its
 * frameless count row, the suggestion grid and the history panel, and installs itself as event
 * filter on the box, the row, the grid, the grid's viewport and the history list, so their keys
 * and clicks reach it first. Every text change recounts the keywords. After a real edit, a key
 * release shows and refills the suggestion grid over the box. A chosen suggestion or a picked
 * history entry rewrites the box and is reported by signal. Enter and Escape in the box become
 * SearchRequested and CloseRequested, but Escape closes an open floating panel first.
 */
#include "windows/KeywordSearchBox.h"

#include "engine/EngineGlobals.h"
#include "engine/Waiting.h"
#include "windows/WindowStyle.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The combined count shown when no number is known: in full-text mode, when the count cannot be
// computed yet, and after Clear.
const QString kUnknownCount = QStringLiteral(" Unknown ");

// Both the main Return key and the keypad Enter key count as Enter.
bool IsEnter(int AKey) {
    return AKey == Qt::Key_Return || AKey == Qt::Key_Enter;
}

// Left edge of a line edit's text area inside the widget, as its style draws it.
int TextLeft(const QLineEdit& AEdit) {
    // Builds the frame option the way a line edit builds it for itself, so the style reports the
    // contents rectangle it really draws. A frameless edit gets a zero frame width, which is why
    // the count row's text sits further left than the keyword box's.
    QStyleOptionFrame option;
    option.initFrom(&AEdit);
    option.rect = AEdit.rect();
    option.lineWidth =
        AEdit.hasFrame() ? AEdit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &AEdit)
                         : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QRect contents =
        AEdit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &AEdit);
    // The edit's own text margins are added on top of the style's rectangle, so the margin
    // AlignCountRow sets moves this result.
    return contents.left() + AEdit.textMargins().left();
}

// The history list is a report with grid lines: every row is ruled off from the next, and the
// rows get a little room above and below their text.
class THistoryGridDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override {
        // The cell is painted normally first, then ruled along its bottom and right edges; save
        // and restore keep the pen change out of later painting.
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        APainter->save();
        APainter->setPen(TColors::GridLine);
        APainter->drawLine(AOption.rect.bottomLeft(), AOption.rect.bottomRight());
        APainter->drawLine(AOption.rect.topRight(), AOption.rect.bottomRight());
        APainter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
        // Five pixels of extra height per row give the room above and below the text.
        return QStyledItemDelegate::sizeHint(AOption, AIndex) + QSize(0, 5);
    }
};

} // namespace

TKeywordSearchBox::TKeywordSearchBox(const TKeywordSearchControls& AControls, QObject* AParent)
    : QObject(AParent), FControls(AControls) {
    // The controls are styled and connected before the filters go on. The grid's viewport is
    // filtered as well as the grid, because mouse presses arrive at the viewport while key events
    // arrive at the grid.
    SetUpControls();
    Connect();
    QTableWidget* grid = FControls.StringGrid1;
    for (QObject* watched :
         {static_cast<QObject*>(FControls.edtKeyWord), static_cast<QObject*>(FControls.Edit1),
          static_cast<QObject*>(grid), static_cast<QObject*>(grid->viewport()),
          static_cast<QObject*>(FControls.ListView1)})
        watched->installEventFilter(this);
}

TKeywordSearchBox::~TKeywordSearchBox() = default;

void TKeywordSearchBox::SetUpControls() {
    const QFont courier = PixelFont(QStringLiteral("Courier New"), 13);
    FControls.edtKeyWord->setFont(courier);
    QLineEdit* countRow = FControls.Edit1;
    countRow->setFont(courier);
    countRow->setFrame(false);
    countRow->setReadOnly(true);
    countRow->setFocusPolicy(Qt::NoFocus);
    QPalette count = countRow->palette();
    count.setColor(QPalette::Base, TColors::SkyBlue);
    count.setColor(QPalette::Text, TColors::Olive);
    countRow->setPalette(count);
    SetTextColor(FControls.lbCombine, TColors::Olive);

    QTableWidget* grid = FControls.StringGrid1;
    // Rows are cells per page divided by columns, so one page of suggestions fills the grid
    // exactly; the static_assert keeps the width table in step with the column count.
    grid->setColumnCount(TKeywordSuggestions::Columns);
    grid->setRowCount(TKeywordSuggestions::CellsPerPage / TKeywordSuggestions::Columns);
    const int widths[] = {163, 172, 185, 182};
    static_assert(std::size(widths) == TKeywordSuggestions::Columns);
    for (int column = 0; column < grid->columnCount(); ++column)
        grid->setColumnWidth(column, widths[column]);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(false);
    grid->setFocusPolicy(Qt::StrongFocus);
    // All ten rows fit the grid: a page of suggestions is never cut.
    grid->verticalHeader()->setMinimumSectionSize(1);
    // The row height is the grid's height at construction divided by the row count (integer
    // division). The minimum section size of one pixel lets a row be that small.
    grid->verticalHeader()->setDefaultSectionSize(grid->height() / grid->rowCount());
    // Every cell gets an item here, so FillSuggestionPage can call item(row, column)->setText
    // without checking for null.
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column)
            grid->setItem(row, column, new QTableWidgetItem());
    SetBackgroundColor(FControls.pnPrompt, TColors::SkyBlue);
    SetBackgroundColor(FControls.plPrompt, TColors::SkyBlue);

    // Both floating panels lie over the white text area: a frame sets them off from it.
    for (QWidget* panel : {FControls.plPrompt, FControls.plHistory}) {
        // A panel that is not a QFrame gets no frame but is still hidden.
        if (auto* frame = qobject_cast<QFrame*>(panel))
            frame->setFrameShape(QFrame::Box);
        panel->hide();
    }
    QTreeWidget* list = FControls.ListView1;
    list->setHeaderLabels({QStringLiteral("Keywords Search History")});
    list->setColumnWidth(0, 700);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegate is parented to the list, which deletes it.
    list->setItemDelegate(new THistoryGridDelegate(list));
}

void TKeywordSearchBox::Connect() {
    QLineEdit* box = FControls.edtKeyWord;
    // The search button emits the same SearchRequested that Enter in the keyword box emits.
    connect(FControls.BitBtn1, &QAbstractButton::clicked, this,
            &TKeywordSearchBox::SearchRequested);
    // textChanged also fires when the code sets the text (a suggestion, a history entry), so
    // counts follow every change. textEdited fires only for the user's typing and marks the text
    // as edited for the next key release.
    connect(box, &QLineEdit::textChanged, this, [this] { UpdateCounts(); });
    connect(box, &QLineEdit::textEdited, this, [this] { FKeywordEdited = true; });
    connect(FControls.ckAdvanced, &QAbstractButton::toggled, this, [this] { UpdateCounts(); });
    connect(FControls.btnHistory, &QAbstractButton::clicked, this,
            &TKeywordSearchBox::ShowHistoryPanel);
    connect(FControls.ListView1, &QTreeWidget::itemClicked, this,
            [this](const QTreeWidgetItem* AItem) { PickHistoryEntry(AItem); });
    connect(FControls.btnPromptPrior, &QAbstractButton::clicked, this, [this] {
        // Prior and Next show the grid and turn the page without moving the current cell to the
        // first one.
        FControls.StringGrid1->show();
        FillSuggestionPage(FSuggestions.Page() - 1, false);
    });
    connect(FControls.btnPromptNext, &QAbstractButton::clicked, this, [this] {
        FControls.StringGrid1->show();
        FillSuggestionPage(FSuggestions.Page() + 1, false);
    });
}

QString TKeywordSearchBox::Text() const {
    return FControls.edtKeyWord->text();
}

bool TKeywordSearchBox::FullText() const {
    return FControls.ckAdvanced->isChecked();
}

void TKeywordSearchBox::FocusKeywordBox() {
    FControls.edtKeyWord->setFocus();
}

// ---- Routing -----------------------------------------------------------------------------

bool TKeywordSearchBox::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // Returning false lets the event go on to the control; true stops it there.
    if (AWatched == FControls.edtKeyWord || AWatched == FControls.Edit1)
        return KeywordBoxEvent(AWatched, AEvent);
    if (AWatched == FControls.StringGrid1)
        return GridEvent(AEvent);
    if (AWatched == FControls.StringGrid1->viewport())
        return GridViewportEvent(AEvent);
    if (AWatched == FControls.ListView1)
        return HistoryListEvent(AEvent);
    return false;
}

bool TKeywordSearchBox::KeywordBoxEvent(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::KeyRelease) {
        // Key releases from both the keyword box and the count row drive the suggestions and are
        // never consumed.
        KeywordBoxKeyReleased(static_cast<QKeyEvent*>(AEvent)->key());
        return false;
    }
    // Only presses in the keyword box itself are handled below.
    if (AEvent->type() != QEvent::KeyPress || AWatched != FControls.edtKeyWord)
        return false;
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    if (IsEnter(key)) {
        // Taken here, so that it never reaches the dialog's default button as well.
        Q_EMIT SearchRequested();
        return true;
    }
    if (key == Qt::Key_Escape) {
        // Escape must see whether a panel was open, so it does its own hiding.
        if (!HideFloatingPanels())
            Q_EMIT CloseRequested();
        return true;
    }
    // Any other key press hides the suggestions; the release of the same key may bring them back
    // in KeywordBoxKeyReleased.
    HidePrompt();
    return false;
}

bool TKeywordSearchBox::GridEvent(QEvent* AEvent) {
    const QEvent::Type type = AEvent->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    if (type == QEvent::KeyPress && key == Qt::Key_Escape) {
        // Escape leaves the grid for the keyword box instead of closing the window.
        HidePrompt();
        FocusKeywordBox();
        return true;
    }
    // Enter is consumed on both press and release. The suggestion is chosen only on release, and
    // only when the current cell holds text.
    if (!IsEnter(key))
        return false;
    if (type == QEvent::KeyRelease) {
        const QTableWidgetItem* cell = FControls.StringGrid1->currentItem();
        if (cell && !cell->text().isEmpty())
            ChooseSuggestion(cell->text());
    }
    return true;
}

bool TKeywordSearchBox::GridViewportEvent(QEvent* AEvent) {
    if (AEvent->type() != QEvent::MouseButtonPress)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(AEvent);
    if (mouse->button() != Qt::LeftButton)
        return false;
    QTableWidget* grid = FControls.StringGrid1;
    // The mouse position is in viewport coordinates, which indexAt expects.
    const QModelIndex index = grid->indexAt(mouse->position().toPoint());
    const QString text = index.isValid() ? index.data().toString() : QString();
    // A click on an empty cell or outside the cells goes on to the grid untouched.
    if (text.isEmpty())
        return false;
    grid->setCurrentCell(index.row(), index.column());
    ChooseSuggestion(text);
    return true;
}

bool TKeywordSearchBox::HistoryListEvent(QEvent* AEvent) {
    if (AEvent->type() == QEvent::FocusOut) {
        // The history panel closes whenever its list loses focus, for example on a click
        // elsewhere; the event still reaches the list.
        FControls.plHistory->hide();
        return false;
    }
    if (AEvent->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    if (key == Qt::Key_Escape) {
        FControls.plHistory->hide();
        FocusKeywordBox();
        return true;
    }
    if (IsEnter(key)) {
        // Enter picks the highlighted entry as a click does.
        PickHistoryEntry(FControls.ListView1->currentItem());
        return true;
    }
    return false;
}

// ---- Panels ------------------------------------------------------------------------------

void TKeywordSearchBox::HidePrompt() {
    FControls.plPrompt->hide();
}

bool TKeywordSearchBox::HideFloatingPanels() {
    // Visibility is read before hiding, so the caller learns whether this Escape closed something;
    // on false the keyword box asks for the window to close.
    const bool shown = FControls.plPrompt->isVisible() || FControls.plHistory->isVisible();
    FControls.plPrompt->hide();
    FControls.plHistory->hide();
    return shown;
}

void TKeywordSearchBox::PlaceOverKeywordBox(QWidget* APanel) {
    // Left edges aligned, the panel's bottom on the keyword box's top.
    const QPoint box = FControls.edtKeyWord->mapTo(APanel->parentWidget(), QPoint(0, 0));
    APanel->move(box.x(), box.y() - APanel->height());
    APanel->show();
    APanel->raise();
}

// ---- Counts ------------------------------------------------------------------------------

void TKeywordSearchBox::AlignCountRow() {
    // The count row has no frame; its text must still start where the keyword box's text starts,
    // or the counts drift away from their keywords.
    QLineEdit* box = FControls.edtKeyWord;
    QLineEdit* row = FControls.Edit1;
    QWidget* window = box->window();
    // Both text edges are compared in window coordinates, and the difference is added to the row's
    // left margin, never below zero. For example, box text at 52 and row text at 50 add 2, and the
    // next call finds them equal and changes nothing.
    const int boxLeft = box->mapTo(window, QPoint(TextLeft(*box), 0)).x();
    const int rowLeft = row->mapTo(window, QPoint(TextLeft(*row), 0)).x();
    if (boxLeft != rowLeft) {
        QMargins margins = row->textMargins();
        margins.setLeft(std::max(0, margins.left() + boxLeft - rowLeft));
        row->setTextMargins(margins);
    }
}

void TKeywordSearchBox::UpdateCounts(std::optional<int> AResults) {
    AlignCountRow();
    const QString raw = FControls.edtKeyWord->text();
    FControls.Edit1->setText(KeywordCountRow(raw));
    // The row's cursor goes back to position 0, so a row longer than the field shows its
    // beginning.
    FControls.Edit1->setCursorPosition(0);
    QString combined = kUnknownCount;
    // Full-text mode always shows the unknown count. Otherwise a result count passed in wins over
    // the one computed from the text.
    if (FullText()) {
        combined = kUnknownCount;
    } else if (AResults) {
        combined = QStringLiteral(" %1 ").arg(*AResults);
    } else {
        // An empty box counts every category, as a search of it lists them all. -1 while a data
        // set is still being loaded: the number is not known yet.
        const int count = CombinedKeywordCount(raw);
        if (count >= 0)
            combined = QStringLiteral(" %1 ").arg(count);
    }
    FControls.lbCombine->setText(combined);
}

void TKeywordSearchBox::Clear() {
    // Clearing the box fires textChanged, which recounts; the count row and the combined label are
    // emptied after that, so they end blank and unknown.
    HidePrompt();
    FControls.edtKeyWord->clear();
    FControls.Edit1->clear();
    FControls.lbCombine->setText(kUnknownCount);
}

// ---- Suggestions -------------------------------------------------------------------------

void TKeywordSearchBox::KeywordBoxKeyReleased(int AKey) {
    // The edit flag is read and reset on every release, so one edit counts only for the release
    // that follows it.
    const bool edited = std::exchange(FKeywordEdited, false);
    // Enter, PageUp, PageDown and comma hide the suggestions (a comma ends a keyword), and so does
    // an empty box.
    const bool hides = IsEnter(AKey) || AKey == Qt::Key_PageUp || AKey == Qt::Key_PageDown ||
                       AKey == Qt::Key_Comma;
    if (hides || FControls.edtKeyWord->text().isEmpty()) {
        HidePrompt();
        return;
    }
    // Keys that leave the text as it was (F-keys, arrows, the Escape that closed a message box)
    // do not bring the suggestions back over the page; Up asks for them and goes into them.
    if (!edited && AKey != Qt::Key_Up)
        return;
    FControls.plHistory->hide();
    PlaceOverKeywordBox(FControls.plPrompt);
    // Up puts focus on the grid's first cell, so the arrows and Enter then work on the
    // suggestions.
    if (AKey == Qt::Key_Up) {
        FControls.StringGrid1->setFocus();
        FControls.StringGrid1->setCurrentCell(0, 0);
    }
    RefreshSuggestions();
}

void TKeywordSearchBox::RefreshSuggestions() {
    // The wait object lives until the function returns, covering the refresh. The grid is refilled
    // from page 1 only when Refresh returns true.
    const TWaitForDataSet wait(KeywordLoadState);
    if (FSuggestions.Refresh(FControls.edtKeyWord->text(), FullText()))
        FillSuggestionPage(1, true);
}

void TKeywordSearchBox::FillSuggestionPage(int APage, bool ARebuild) {
    QTableWidget* grid = FControls.StringGrid1;
    // All cells are blanked first, so a short page keeps no text from the page before. When
    // ShowPage refuses APage, the grid stays blank and the caption is left as it was.
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column)
            grid->item(row, column)->setText(QString());
    if (ARebuild)
        grid->setCurrentCell(0, 0);
    if (!FSuggestions.ShowPage(APage))
        return;
    const QStringList cells = FSuggestions.PageCells();
    for (int i = 0; i < cells.size(); ++i)
        grid->item(i / TKeywordSuggestions::Columns, i % TKeywordSuggestions::Columns)
            ->setText(cells[i]);
    FControls.pnPromptCaption->setText(FSuggestions.Caption());
}

void TKeywordSearchBox::ChooseSuggestion(const QString& ASuggestion) {
    QLineEdit* box = FControls.edtKeyWord;
    box->setText(TextAfterChoosing(box->text(), ASuggestion));
    HidePrompt();
    box->setFocus();
    // The caret goes after the text with nothing selected, ready for the next keyword.
    box->end(false);
    // The counts are brought up to date before the window hears of the choice.
    UpdateCounts();
    Q_EMIT SuggestionChosen(ASuggestion);
}

// ---- History -----------------------------------------------------------------------------

void TKeywordSearchBox::ShowHistoryPanel() {
    HidePrompt();
    PlaceOverKeywordBox(FControls.plHistory);
    QTreeWidget* list = FControls.ListView1;
    // The list is rebuilt from SearchHistoryList each time it opens; with no history it opens
    // empty. The last entry is made current and scrolled into view.
    list->clear();
    QList<QTreeWidgetItem*> items;
    if (SearchHistoryList)
        for (const QString& entry : *SearchHistoryList)
            items << new QTreeWidgetItem(QStringList{entry});
    list->addTopLevelItems(items);
    if (!items.isEmpty()) {
        list->setCurrentItem(items.last());
        list->scrollToItem(items.last());
    }
    list->setFocus();
}

void TKeywordSearchBox::PickHistoryEntry(const QTreeWidgetItem* AItem) {
    if (!AItem || AItem->text(0).isEmpty())
        return;
    // Recalling a search only fills the box; the user starts the search.
    const QString entry = AItem->text(0);
    // setText fires textChanged, so the counts follow the recalled text, and the signal tells the
    // window which entry was picked.
    FControls.edtKeyWord->setText(entry);
    FControls.plHistory->hide();
    FocusKeywordBox();
    Q_EMIT HistoryEntryPicked(entry);
}
