/*
 * Shared behaviour of the level windows. SetUpLevelWindow wires the controls a subclass passes in,
 * and the first show runs the subclass's FormShow. After that, search-box edits re-search and
 * re-page, while list resizes re-page through FormResize. Keys reach HandleKey from keyPressEvent
 * and from the event filter on the list, the trail and the search box. ViewSubTerm runs a sub-term
 * window modally and passes on its Quit, and in some cases its BackToMainTerm, as this window's
 * own result.
 */
#include "windows/TermLevelWindow.h"

#include "windows/BrowserHelpers.h"
#include "windows/Find.h"
#include "windows/ModalResults.h"
#include "windows/ScreenFit.h"
#include "windows/WindowStyle.h"
#include "windows/logic/IndexCodeText.h"
#include "windows/logic/Paging.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

TTermLevelWindow::TTermLevelWindow(TMessageService& AMessages, TCodeOpener AOpenCode,
                                   QWidget* AParent)
    : QDialog(AParent, SearchWindowFlags), FMessages(AMessages),
      FOpenCode(AOpenCode ? std::move(AOpenCode) : DefaultCodeOpener(AMessages)) {}

TTermLevelWindow::~TTermLevelWindow() = default;

void TTermLevelWindow::SetUpLevelWindow(const TTermLevelControls& AControls) {
    FControls = AControls;
    const TTermLevelControls& c = FControls;
    SetUpSearchWindow(this);

    PaintAsBar(c.plTitle);
    PaintAsBar(c.Panel1);
    PaintAsBar(c.Panel4);
    c.plTitle->setFont(TahomaFont(29));
    for (QLabel* label : {c.lbLevel, c.lbCount, c.lbPage})
        label->setFont(TahomaFont(14));
    c.edtMain->setFont(TahomaFont(14));
    c.TreeView1->setFont(PixelFont(QStringLiteral("Courier New"), 14));
    c.btnBack->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TTermLevelWindow::PopupMenu1Popup);
    connect(c.List, &QWidget::customContextMenuRequested, this, &TTermLevelWindow::ShowPopupMenu);

    connect(c.edtMain, &QLineEdit::textChanged, this, &TTermLevelWindow::EditChanged);
    connect(c.Button1, &QPushButton::clicked, c.edtMain, &QLineEdit::clear);
    connect(c.btnBack, &QPushButton::clicked, this, [this] { done(TSearchResult::Back); });
    connect(c.btnBackMain, &QPushButton::clicked, this,
            [this] { done(TSearchResult::BackToMainTerm); });
    connect(c.btnPrior, &QPushButton::clicked, this, &TTermLevelWindow::PriorPage);
    connect(c.btnNext, &QPushButton::clicked, this, &TTermLevelWindow::NextPage);

    // The list's viewport is filtered as well, because mouse double-clicks arrive there and not at
    // the list itself.
    c.edtMain->installEventFilter(this);
    c.TreeView1->installEventFilter(this);
    c.List->installEventFilter(this);
    c.List->viewport()->installEventFilter(this);
    AddFindShortcut(this, FMessages, FOpenCode);

    // Narrower than designed (maximised on a small screen), the page controls keep to the right.
    auto* bar = new TBarFit(c.Panel4, 1167);
    for (QWidget* control : {static_cast<QWidget*>(c.btnPrior), static_cast<QWidget*>(c.lbPage),
                             static_cast<QWidget*>(c.btnNext)})
        bar->Add(control, TBarFit::TRule::Shift);
}

QAction* TTermLevelWindow::AddMenuEntry(const char* AName, const QString& AText) {
    QAction* action = PopupMenu1->addAction(AText);
    action->setObjectName(QString::fromLatin1(AName));
    return action;
}

void TTermLevelWindow::reject() {
    done(TSearchResult::Back);
}

void TTermLevelWindow::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // FormShow runs only once, with FShowing set so that the resizes it causes are not also
    // re-paged by FormResize.
    if (!FShown) {
        FShown = true;
        FShowing = true;
        FormShow();
        FShowing = false;
    }
}

void TTermLevelWindow::ShowLevel(bool AShowManif) {
    if (FCurItem) {
        // FLevel counts from 0, so a term at level 0 is shown as "#1 Level Term".
        FControls.lbLevel->setText(QStringLiteral("#%1 Level Term").arg(FCurItem->FLevel + 1));
        FillTrail(FControls.TreeView1, *FCurItem, AShowManif);
    } else {
        FControls.pnlTree->hide();
        FControls.btnBackMain->hide();
    }
}

void TTermLevelWindow::Search() {
    FItemList = SearchListedTerms(FType, FCurItem, SearchTextOf(FControls.edtMain->text()));
}

void TTermLevelWindow::RenderPage() {
    const int count = static_cast<int>(FItemList.size());
    // Example: with 45 terms and 20 lines a page, page 3 shows FItemList.mid(40, 20), which is the
    // last 5 terms. FCurPage is first clamped by ClampPage, so a shorter result after a new search
    // does not leave the page past the end.
    const int pages = PageCount(count, FLinesPerPage);
    FCurPage = ClampPage(FCurPage, pages);
    ShowTerms(FItemList.mid((FCurPage - 1) * FLinesPerPage, FLinesPerPage));
    ShowPaging(FControls.lbCount, FControls.lbPage, FControls.btnPrior, FControls.btnNext, count,
               FCurPage, pages);
}

int TTermLevelWindow::RepageKeeping(int ARowOnPage, int ARoom, int ARowHeight) {
    // The term's place in the whole list is taken before the page size changes, and the page shown
    // afterwards is the one holding that place, so the term stays in view.
    const int position = PositionOf(FCurPage, FLinesPerPage, ARowOnPage);
    FLinesPerPage = LinesPerPageFor(ARoom, ARowHeight, FLinesPerPage);
    FCurPage = PageOfPosition(position, FLinesPerPage);
    RenderPage();
    return IndexOnPage(position, FLinesPerPage);
}

void TTermLevelWindow::NextPage() {
    if (FCurPage < PageCount(static_cast<int>(FItemList.size()), FLinesPerPage)) {
        ++FCurPage;
        RenderPage();
    }
}

void TTermLevelWindow::PriorPage() {
    if (FCurPage > 1) {
        --FCurPage;
        RenderPage();
    }
}

void TTermLevelWindow::EditChanged() {
    // Every change of the search text re-searches. FCurPage is not reset here, only clamped by
    // RenderPage.
    Search();
    RenderPage();
}

bool TTermLevelWindow::HandleKey(int AKey, bool AWithEnter) {
    switch (AKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter outside the list returns false, so keyPressEvent hands it to QDialog's default
        // handling.
        if (!AWithEnter)
            return false;
        ViewSubTerm();
        return true;
    case Qt::Key_F11:
        ViewSubTerm();
        return true;
    case Qt::Key_Escape:
        done(TSearchResult::Back);
        return true;
    case Qt::Key_PageUp:
        PriorPage();
        return true;
    case Qt::Key_PageDown:
        NextPage();
        return true;
    case Qt::Key_F3:
        done(TSearchResult::BackToMainTerm);
        return true;
    case Qt::Key_F12:
        QuitPrompt();
        return true;
    default:
        return HandleViewKey(AKey);
    }
}

void TTermLevelWindow::keyPressEvent(QKeyEvent* AEvent) {
    if (!HandleKey(AEvent->key(), false))
        QDialog::keyPressEvent(AEvent);
}

bool TTermLevelWindow::eventFilter(QObject* AWatched, QEvent* AEvent) {
    QAbstractItemView* list = FControls.List;
    QLineEdit* box = FControls.edtMain;
    switch (AEvent->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        if (AWatched == list || AWatched == FControls.TreeView1) {
            // Enter counts only from the list, not from the trail. Keys the list does not take as
            // commands drive type-ahead on its title column and still go on to the list.
            if (HandleKey(key->key(), AWatched == list))
                return true;
            if (AWatched == list)
                TypeAheadOnTitles(list, key, TitleColumn);
        } else if (AWatched == box && IsEnterOrDown(key)) {
            EnterList();
            return true;
        } else if (AWatched == box && !FCurItem && TypeFirstLetterAsCapital(box, key)) {
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (AWatched == list)
            ListFocusIn();
        break;
    case QEvent::Resize:
        // Resizes of the watched widget re-page, except while FormShow is running.
        if (AWatched == FControls.ResizeWatch && !FShowing)
            FormResize();
        break;
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(AEvent);
        if (AWatched == list->viewport() && mouse->button() == Qt::LeftButton) {
            ListDoubleClick(mouse->position().toPoint());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

void TTermLevelWindow::ShowPopupMenu(const QPoint& APos) {
    PopupMenu1->popup(FControls.List->viewport()->mapToGlobal(APos));
}

void TTermLevelWindow::ViewCodeText(const QString& AText) {
    const std::optional<QString> code = IndexCodeText(AText);
    // Text without a code does nothing. If the viewer ends with Quit, this window closes with Quit
    // too.
    if (code && FOpenCode(this, *code) == TSearchResult::Quit)
        done(TSearchResult::Quit);
}

void TTermLevelWindow::ViewSubTerm() {
    const TTerm* term = TermAtHand();
    if (!term || term->FSubTermList.empty())
        return;
    int result = 0;
    {
        // The sub-term window is destroyed at the end of this block, before this window may close
        // itself with the result.
        const std::unique_ptr<TTermLevelWindow> window = NewSubTermWindow();
        window->FType = FType;
        window->FCurItem = term;
        result = window->exec();
    }
    // Back from the sub-term window keeps this one open. BackToMainTerm passes on only when this
    // window is itself a sub-term window and the subclass does not keep it open. Quit always
    // passes on.
    if (result == TSearchResult::BackToMainTerm && FCurItem && !KeepsOpenOnBackToMainTerm())
        done(TSearchResult::BackToMainTerm);
    else if (result == TSearchResult::Quit)
        done(TSearchResult::Quit);
}

void TTermLevelWindow::QuitPrompt() {
    if (AskQuitProgram(FMessages, this))
        done(TSearchResult::Quit);
}
