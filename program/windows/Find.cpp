/*
 * Runs the ranked code search dialog. Each edit in the box restarts a short single-shot timer, and
 * when it fires SearchNow asks the find index for at most ResultLimit hits; FillList,
 * ShowCorrection and ShowStatus then redraw the list, the correction line and the status line from
 * the shared FResult. The index is fetched on the first show; while its load state still reports
 * loading, a polling timer waits, and IndexSettled searches once the load ends. Keys in the box
 * and the list pass through eventFilter to HandleBoxKey, HandleListKey and HandleWindowKey. Codes
 * open through the FOpenCode callback, whose Quit result ends the dialog with Quit.
 */
#include "windows/Find.h"

#include "engine/EngineGlobals.h"
#include "find/FindIndexJob.h"
#include "ui_Find.h"
#include "windows/BrowserHelpers.h"
#include "windows/MessageService.h"
#include "windows/ModalResults.h"
#include "windows/ScreenFit.h"
#include "windows/WindowStyle.h"

#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>

#include <utility>

namespace {

// Column order of a result row. FillList builds each row's strings in this same order, and the
// widths table in SetUpLook and the tooltips address columns by these values.
enum TColumn { kCodeColumn = 0, kMarkColumn, kDescColumn, kMoreColumn, kCategoryColumn };

const QString kIndexMissing =
    QStringLiteral("The search index of Find could not be built, so Find finds nothing in this "
                   "run. The other searches work as usual.");
// The legend label's text. CopyCode replaces it with a "copied" line, and the next FillList puts
// it back.
const QString kLegend =
    QStringLiteral("\u2713 reportable code     +N other 7th characters of the code");
// The href of the correction line's link. SearchAsTyped is connected without taking the activated
// link, so this value is not read back.
const QString kCorrectedLink = QStringLiteral("typed");

// The fixed-pitch list font. SetUpLook measures the column widths with this same font, so both
// uses must stay one font.
QFont ListFont() {
    return PixelFont(QStringLiteral("Courier New"), 14);
}

// Reads the code stored under UserRole in the code column, not the shown text. A null item, as
// topLevelItem(0) gives for an empty list, yields an empty string, which OpenCode and CopyCode
// treat as nothing to do.
QString CodeOfItem(const QTreeWidgetItem* AItem) {
    return AItem ? AItem->data(kCodeColumn, Qt::UserRole).toString() : QString();
}

// Both the main Return key and the keypad Enter count.
bool IsEnter(const QKeyEvent* AKey) {
    return AKey->key() == Qt::Key_Return || AKey->key() == Qt::Key_Enter;
}

} // namespace

// An empty AOpenCode falls back to DefaultCodeOpener, so FOpenCode can always be called.
TfrmFind::TfrmFind(TMessageService& AMessages, TCodeOpener AOpenCode, QWidget* AParent)
    : QDialog(AParent, SearchWindowFlags), FUi(new Ui::TfrmFind), FMessages(AMessages),
      FOpenCode(AOpenCode ? std::move(AOpenCode) : DefaultCodeOpener(AMessages)) {
    FUi->setupUi(this);
    SetUpSearchWindow(this);
    SetUpLook();

    // Single-shot, and restarted by TextEdited on each edit, so SearchNow runs only after a pause
    // of TypingPauseMs following the last key.
    FTypingPause.setSingleShot(true);
    FTypingPause.setInterval(TypingPauseMs);
    connect(&FTypingPause, &QTimer::timeout, this, &TfrmFind::SearchNow);
    // Repeating: it keeps calling PollIndex every IndexPollMs until PollIndex sees the load end
    // and stops it.
    FIndexPoll.setInterval(IndexPollMs);
    connect(&FIndexPoll, &QTimer::timeout, this, &TfrmFind::PollIndex);
    connect(FUi->edtFind, &QLineEdit::textChanged, this, &TfrmFind::TextEdited);
    // The correction line's link searches the query as typed, with spelling correction off.
    connect(FUi->lblCorrection, &QLabel::linkActivated, this, &TfrmFind::SearchAsTyped);
    connect(FUi->btnBack, &QPushButton::clicked, this, [this] { done(TSearchResult::Back); });
    // View opens the selected row's code, or the first row's when no row is selected.
    connect(FUi->btnView, &QPushButton::clicked, this, [this] { OpenCode(SelectedCode()); });
    connect(FUi->btnCopy, &QPushButton::clicked, this, &TfrmFind::CopyCode);
    // Ctrl+F here goes back to the search box with its words selected, ready for new ones.
    auto* again = new QShortcut(QKeySequence::Find, this);
    connect(again, &QShortcut::activated, this, [this] {
        FUi->edtFind->setFocus();
        FUi->edtFind->selectAll();
    });

    // Key presses in the box and in the list reach eventFilter before the widgets. The viewport
    // gets its own filter because mouse double-clicks arrive at the viewport, not at the tree.
    FUi->edtFind->installEventFilter(this);
    FUi->lvResults->installEventFilter(this);
    FUi->lvResults->viewport()->installEventFilter(this);
    // Narrower than designed (maximised on a small screen), the status and the legend take less
    // room.
    (new TBarFit(FUi->Panel1, 1167))->Add(FUi->lblStatus, TBarFit::TRule::Shrink);
    (new TBarFit(FUi->Panel4, 1167))->Add(FUi->lblLegend, TBarFit::TRule::Shrink);
}

// Defined here, where Ui::TfrmFind is a complete type, because the unique_ptr holding it needs the
// complete type to destroy it.
TfrmFind::~TfrmFind() = default;

void TfrmFind::SetUpLook() {
    PaintAsBar(FUi->plTitle);
    PaintAsBar(FUi->Panel1);
    PaintAsBar(FUi->Panel4);
    FUi->plTitle->setFont(TahomaFont(29));
    for (QLabel* label : {FUi->lbFind, FUi->lblStatus})
        label->setFont(TahomaFont(14));
    FUi->edtFind->setFont(TahomaFont(16, false));
    FUi->edtFind->setPlaceholderText(
        QStringLiteral("words, a term or a code: heart attack, type 2 diabetes, copd, e11.9"));
    FUi->edtFind->setClearButtonEnabled(true);
    SetTextColor(FUi->lblStatus, TColors::Navy);

    FUi->lblCorrection->setFont(TahomaFont(14));
    SetBackgroundColor(FUi->lblCorrection, TColors::InfoBk);
    FUi->lblCorrection->hide();

    // The buttons leave the focus where the typing is.
    for (QPushButton* button : {FUi->btnBack, FUi->btnView, FUi->btnCopy}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(TahomaFont(13));
    }
    FUi->lblLegend->setFont(TahomaFont(13, false));
    FUi->lblLegend->setText(kLegend);

    QTreeWidget* list = FUi->lvResults;
    list->setFont(ListFont());
    list->header()->setFont(TahomaFont(13));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The selected row stays plainly marked while the typing goes on in the box.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    list->setPalette(palette);
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    // Column widths are counted in widths of 'M' in the list font. For example, the code column is
    // 10 of them and the category column 36.
    const int charWidth = QFontMetrics(ListFont()).horizontalAdvance(QLatin1Char('M'));
    const struct {
        TColumn Column;
        int Chars; // 0: takes the room the others leave
    } widths[] = {{kCodeColumn, 10},
                  {kMarkColumn, 3},
                  {kDescColumn, 0},
                  {kMoreColumn, 5},
                  {kCategoryColumn, 36}};
    list->headerItem()->setToolTip(kMarkColumn, QStringLiteral("\u2713 marks a reportable code"));
    list->headerItem()->setToolTip(kMoreColumn,
                                   QStringLiteral("How many other 7th characters the code has"));
    // Columns with a character count get a fixed width of that many characters. The one with 0,
    // the description, stretches into what the others leave. This works because the last section
    // is set not to stretch.
    for (const auto& width : widths) {
        header->setSectionResizeMode(width.Column,
                                     width.Chars ? QHeaderView::Fixed : QHeaderView::Stretch);
        if (width.Chars)
            header->resizeSection(width.Column, width.Chars * charWidth);
    }
}

// Escape and the close box end the dialog with Back, not with QDialog's own rejection code.
void TfrmFind::reject() {
    done(TSearchResult::Back);
}

void TfrmFind::SetSearchText(const QString& AText) {
    FUi->edtFind->setText(AText);
}

// Only the first show opens the index and searches. That search finds any text SetSearchText put
// in the box before the dialog opened. A later show only restarts polling when the index is still
// awaited, because a non-spontaneous hide stopped the timer.
void TfrmFind::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    if (FShown) {
        if (FWaitingForIndex)
            FIndexPoll.start();
        return;
    }
    FShown = true;
    OpenIndex();
    SearchNow();
    FUi->edtFind->setFocus();
}

void TfrmFind::hideEvent(QHideEvent* AEvent) {
    // A closed window opens nothing when the index comes (a minimised one still does).
    if (!AEvent->spontaneous()) {
        FIndexPoll.stop();
        FOpenWhenReady = false;
    }
    QDialog::hideEvent(AEvent);
}

void TfrmFind::OpenIndex() {
    // Nothing waits here: while the job prepares the index the window takes the typing, and a
    // timer looks for the index (a box over the window would swallow the keys typed meanwhile).
    if (IsLoading(FindIndexLoadState)) {
        FWaitingForIndex = true;
        FIndexPoll.start();
        return;
    }
    // A null index is reported once, here. From then on Search gives an empty result, and
    // ShowStatus says the index is not available.
    FIndex = FindIndex();
    if (!FIndex)
        FMessages.Information(this, kIndexMissing);
}

// Runs on each poll tick and does nothing while the load state still reports loading. The timer is
// stopped before IndexSettled, so settling runs once.
void TfrmFind::PollIndex() {
    if (IsLoading(FindIndexLoadState))
        return;
    FIndexPoll.stop();
    IndexSettled();
}

// Searches again for whatever is in the box now, so text typed during the load is found.
// FOpenWhenReady is read and cleared in one step by std::exchange. It is also cleared when the
// index could not be had, so nothing opens from an empty list.
void TfrmFind::IndexSettled() {
    FWaitingForIndex = false;
    FIndex = FindIndex();
    if (!FIndex) {
        FOpenWhenReady = false;
        FMessages.Information(this, kIndexMissing);
    }
    SearchNow();
    if (std::exchange(FOpenWhenReady, false))
        OpenCode(CodeOfItem(FUi->lvResults->topLevelItem(0)));
}

// Any edit cancels an Enter given while the index loaded, since that Enter was meant for the text
// as it stood then.
void TfrmFind::TextEdited() {
    FOpenWhenReady = false;
    FTypingPause.start();
}

// Stopping a pending pause keeps the same text from being searched twice. simplified() trims the
// text and collapses inner runs of whitespace, so "  heart   attack " is searched as "heart
// attack", with correction on.
void TfrmFind::SearchNow() {
    FTypingPause.stop();
    Search(FUi->edtFind->text().simplified(), true);
}

// Searches FResult.Query, the query of the result on show, with correction off. The focus goes
// back to the box, because clicking the link took it.
void TfrmFind::SearchAsTyped() {
    FTypingPause.stop();
    Search(FResult.Query, false);
    FUi->edtFind->setFocus();
}

// Without an index, or with an empty query, the index is not called. FResult is reset but keeps
// the query, so ShowStatus can tell "type a few words" apart from "no code found".
void TfrmFind::Search(const QString& AQuery, bool ACorrect) {
    if (FIndex && !AQuery.isEmpty()) {
        FResult = FIndex->Find(AQuery, ResultLimit, ACorrect);
    } else {
        FResult = TFindResult();
        FResult.Query = AQuery;
    }
    FillList();
    ShowCorrection();
    ShowStatus();
}

// Rebuilds the list from FResult.Hits with updates off, so the clear and the refill paint once.
// The code colour is the palette's active highlight, which SetUpLook also made the inactive one.
void TfrmFind::FillList() {
    QTreeWidget* list = FUi->lvResults;
    const QColor codeColour = list->palette().color(QPalette::Active, QPalette::Highlight);
    list->setUpdatesEnabled(false);
    list->clear();
    for (const TFindHit& hit : FResult.Hits) {
        const QString category = hit.CategoryCode + QLatin1Char(' ') + hit.CategoryTitle;
        // A hit with Collapsed 3 shows "+3". At 0 the column stays blank and gets no tooltip.
        const QString more =
            hit.Collapsed > 0 ? QStringLiteral("+%1").arg(hit.Collapsed) : QString();
        auto* item = new QTreeWidgetItem(
            list, {hit.Code, hit.Reportable ? QStringLiteral("\u2713") : QString(), hit.Description,
                   more, category});
        item->setData(kCodeColumn, Qt::UserRole, hit.Code);
        item->setForeground(kCodeColumn, codeColour);
        item->setForeground(kMarkColumn, TColors::Green);
        item->setForeground(kMoreColumn, TColors::Teal);
        item->setForeground(kCategoryColumn, TColors::Navy);
        item->setTextAlignment(kMarkColumn, Qt::AlignCenter);
        item->setTextAlignment(kMoreColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(kDescColumn, hit.Description);
        item->setToolTip(kCategoryColumn, category);
        if (hit.Reportable)
            item->setToolTip(kMarkColumn, QStringLiteral("A reportable code"));
        // The tooltip names the code without its last character. For example, a hit S72.001A with
        // Collapsed 2 reads "2 more codes of S72.001 with another 7th character".
        if (hit.Collapsed > 0)
            item->setToolTip(kMoreColumn, QStringLiteral("%1 more codes of %2 with another 7th "
                                                         "character")
                                              .arg(hit.Collapsed)
                                              .arg(hit.Code.left(hit.Code.size() - 1)));
    }
    // The first row is what Enter in the box opens: show it selected.
    if (QTreeWidgetItem* first = list->topLevelItem(0))
        list->setCurrentItem(first);
    list->scrollToTop();
    list->setUpdatesEnabled(true);
    // Restores the legend over a "copied" line left by CopyCode.
    FUi->lblLegend->setText(kLegend);
}

// Builds rich text from the correction link and any hints, joined by line breaks. Each is
// HTML-escaped, so characters such as < in the query show as typed. With neither, the line is
// cleared and hidden, so it takes no room.
void TfrmFind::ShowCorrection() {
    QLabel* line = FUi->lblCorrection;
    QStringList parts;
    if (!FResult.Corrected.isEmpty())
        parts << QStringLiteral("Showing results for <b><i>%1</i></b> \u2014 search instead for "
                                "<a href=\"%2\">%3</a>")
                     .arg(FResult.Corrected.toHtmlEscaped(), kCorrectedLink,
                          FResult.Query.toHtmlEscaped());
    // What the search made of the query ("r/o" is not a diagnosis, an unknown abbreviation).
    for (const QString& hint : FResult.Hints)
        parts << hint.toHtmlEscaped();
    if (parts.isEmpty()) {
        line->clear();
        line->hide();
        return;
    }
    line->setText(parts.join(QStringLiteral("<br>")));
    line->show();
}

// The first case that holds wins, in this order: waiting for the index, no index, an index error,
// no query, no hits, the limit reached, then a plain count. At ResultLimit hits (100) the list may
// have been cut, so it reads "The 100 best codes". With no hits it names the corrected query when
// there is one.
void TfrmFind::ShowStatus() {
    QString text;
    const qsizetype count = FResult.Hits.size();
    if (WaitingForIndex())
        text = QStringLiteral("Preparing the find index\u2026");
    else if (!FIndex)
        text = QStringLiteral("The search index is not available");
    else if (!FResult.Error.isEmpty())
        text = QStringLiteral("The search index failed: %1").arg(FResult.Error);
    else if (FResult.Query.isEmpty())
        text = QStringLiteral("Type a few words, a term or a code");
    else if (count == 0)
        text = QStringLiteral("No code found for \"%1\"")
                   .arg(FResult.Corrected.isEmpty() ? FResult.Query : FResult.Corrected);
    else if (count >= ResultLimit)
        text = QStringLiteral("The %1 best codes").arg(count);
    else
        text = count == 1 ? QStringLiteral("1 code found")
                          : QStringLiteral("%1 codes found").arg(count);
    // The full text goes to the tooltip, and the label shows it elided to its current width.
    FUi->lblStatus->setToolTip(text);
    FUi->lblStatus->setText(
        FUi->lblStatus->fontMetrics().elidedText(text, Qt::ElideRight, FUi->lblStatus->width()));
}

QString TfrmFind::SelectedCode() const {
    const QList<QTreeWidgetItem*> selected = FUi->lvResults->selectedItems();
    return CodeOfItem(selected.isEmpty() ? FUi->lvResults->topLevelItem(0) : selected.first());
}

// An empty code, meaning no row, does nothing. The focused widget is noted before the viewer runs
// and given the focus back afterwards, so the coder goes on where they were. A Quit from the
// viewer closes this dialog with Quit instead.
void TfrmFind::OpenCode(const QString& ACode) {
    if (ACode.isEmpty())
        return;
    QWidget* focus = focusWidget();
    if (FOpenCode(this, ACode) == TSearchResult::Quit) {
        done(TSearchResult::Quit);
        return;
    }
    if (focus)
        focus->setFocus();
}

// Copies the selected row's code, or the first row's, and reports it in the legend line until the
// next FillList.
void TfrmFind::CopyCode() {
    const QString code = SelectedCode();
    if (code.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(code);
    FUi->lblLegend->setText(QStringLiteral("%1 copied to the clipboard").arg(code));
}

// Returns true for keys it took, so the box never sees them. A search still waiting for the pause
// runs first, so Down, Enter and Ctrl+C act on the rows for the text as typed, not on the previous
// result.
bool TfrmFind::HandleBoxKey(const QKeyEvent* AKey) {
    QTreeWidget* list = FUi->lvResults;
    // Down and Page Down make the first row current and focus the list. With no rows the key is
    // still swallowed.
    if (AKey->key() == Qt::Key_Down || AKey->key() == Qt::Key_PageDown) {
        if (SearchPending())
            SearchNow();
        if (QTreeWidgetItem* first = list->topLevelItem(0)) {
            list->setCurrentItem(first);
            list->setFocus();
        }
        return true;
    }
    if (IsEnter(AKey)) {
        // While the index loads, Enter only records that the first code should open, and only for
        // non-blank text. IndexSettled acts on it.
        if (WaitingForIndex()) {
            FOpenWhenReady = !FUi->edtFind->text().simplified().isEmpty();
            return true;
        }
        if (SearchPending())
            SearchNow();
        OpenCode(CodeOfItem(list->topLevelItem(0)));
        return true;
    }
    // Ctrl+C copies the box's own selected words when there are any, else the first code.
    if (AKey->matches(QKeySequence::Copy) && !FUi->edtFind->hasSelectedText()) {
        if (SearchPending())
            SearchNow();
        if (QTreeWidgetItem* first = list->topLevelItem(0))
            list->setCurrentItem(first);
        CopyCode();
        return true;
    }
    return HandleWindowKey(AKey);
}

bool TfrmFind::HandleListKey(const QKeyEvent* AKey) {
    QTreeWidget* list = FUi->lvResults;
    // Up leaves the list only from its first row. On any other row it falls through to the tree's
    // own movement.
    if (AKey->key() == Qt::Key_Up && list->currentItem() == list->topLevelItem(0)) {
        FUi->edtFind->setFocus();
        return true;
    }
    if (IsEnter(AKey)) {
        OpenCode(SelectedCode());
        return true;
    }
    if (AKey->matches(QKeySequence::Copy)) {
        CopyCode();
        return true;
    }
    if (HandleWindowKey(AKey))
        return true;
    // Typing in the list goes on in the box, so a word can be added without going back first.
    const bool plain =
        !(AKey->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const QString text = AKey->text();
    // Only keys without Ctrl, Alt or Meta are forwarded, so shortcuts are left alone. Shift is
    // allowed, so capitals and symbols still reach the box.
    if (plain && AKey->key() == Qt::Key_Backspace) {
        FUi->edtFind->setFocus();
        FUi->edtFind->backspace();
        return true;
    }
    // Only text starting with a printable character is inserted. Keys without such text, such as
    // arrows or Home, stay with the list.
    if (plain && !text.isEmpty() && text.at(0).isPrint()) {
        FUi->edtFind->setFocus();
        FUi->edtFind->insert(text);
        return true;
    }
    return false;
}

// The keys that act the same from the box and the list. Any other key is left to the caller.
bool TfrmFind::HandleWindowKey(const QKeyEvent* AKey) {
    switch (AKey->key()) {
    case Qt::Key_Escape:
        done(TSearchResult::Back);
        return true;
    case Qt::Key_F12:
        QuitPrompt();
        return true;
    default:
        return false;
    }
}

// Key presses from the box and the list are handled here first, and what the handlers leave goes
// on to the base filter and the widget. A left double-click on the viewport opens the row under
// the pointer; on empty space itemAt gives null, so nothing opens.
bool TfrmFind::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(AEvent);
        if (AWatched == FUi->edtFind)
            return HandleBoxKey(key) || QDialog::eventFilter(AWatched, AEvent);
        if (AWatched == FUi->lvResults)
            return HandleListKey(key) || QDialog::eventFilter(AWatched, AEvent);
    }
    if (AEvent->type() == QEvent::MouseButtonDblClick && AWatched == FUi->lvResults->viewport()) {
        const auto* mouse = static_cast<const QMouseEvent*>(AEvent);
        if (mouse->button() == Qt::LeftButton) {
            OpenCode(CodeOfItem(FUi->lvResults->itemAt(mouse->position().toPoint())));
            return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

// F12 closes with Quit only when the quit question is confirmed.
void TfrmFind::QuitPrompt() {
    if (AskQuitProgram(FMessages, this))
        done(TSearchResult::Quit);
}

// The window lives on the stack for one modal run. The text is set before exec, so the first
// showEvent searches for it.
int RunFindWindow(TMessageService& AMessages, const TCodeOpener& AOpenCode, QWidget* AParent,
                  const QString& AText) {
    TfrmFind window(AMessages, AOpenCode, AParent);
    window.SetSearchText(AText);
    return window.exec();
}

void AddFindShortcut(QDialog* AWindow, TMessageService& AMessages, TCodeOpener AOpenCode) {
    auto* shortcut = new QShortcut(QKeySequence::Find, AWindow);
    shortcut->setObjectName(QStringLiteral("FindShortcut"));
    // The lambda holds a moved copy of the opener but only a reference to AMessages, so the
    // message service must outlive AWindow's shortcut. A Quit from Find closes AWindow with Quit
    // as well, passing the quit outward.
    QObject::connect(shortcut, &QShortcut::activated, AWindow,
                     [AWindow, &AMessages, opener = std::move(AOpenCode)] {
                         if (RunFindWindow(AMessages, opener, AWindow) == TSearchResult::Quit)
                             AWindow->done(TSearchResult::Quit);
                     });
}
