/*
 * Runs the keyword search window over the tabular list. A request from the search box reaches
 * RunKeywordSearch, which fills the result tree with matching categories and shows the first. Any
 * object to show, whether a picked node, a typed code or a code in the page, goes through
 * ShowObject, which composes its text into FContent, then ShowPage, which renders one page into
 * the text area. Page size comes from the text area measured in font cells in TextAreaResized,
 * which also shows the start object or code once the area is large enough. Each move pushes the
 * current visit into FHistory first, so Back and Review can return.
 */
#include "windows/KeywordSearch.h"

#include "engine/Accounts.h"
#include "engine/CodeQueries.h"
#include "engine/EngineGlobals.h"
#include "engine/SearchHistory.h"
#include "engine/Settings.h"
#include "engine/TextHelpers.h"
#include "engine/Waiting.h"
#include "ui_KeywordSearch.h"
#include "windows/BrowserHelpers.h"
#include "windows/Find.h"
#include "windows/FontCharMetrics.h"
#include "windows/InfoOf7Code.h"
#include "windows/KeyboardState.h"
#include "windows/KeywordSearchBox.h"
#include "windows/MessageService.h"
#include "windows/ModalResults.h"
#include "windows/ScreenFit.h"
#include "windows/SelectCode.h"
#include "windows/WindowStyle.h"
#include "windows/logic/CodeSelection.h"
#include "windows/logic/PageRenderer.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QWheelEvent>
#include <QWindow>

#include <memory>
#include <utility>
#include <vector>

namespace {

// The code box's blank state under its input mask: three places, the dot, then four places.
// ResetCodeBox and CodeBoxKeyReleased build on it.
const QString kEmptyCodeBox = QStringLiteral("   .    ");
const QString kHeaderSearch = QStringLiteral("Tabular Search");
const QString kHeaderSection = QStringLiteral("Tabular Section");
const QString kHeaderChapter = QStringLiteral("Chapter Information");
const QString kHeaderSubChapter = QStringLiteral("Sub-Chapter Information");
const QColor kDisabledConditionText(75, 75, 75);

// Exactly Ctrl with D, so Ctrl+Shift+D does not add a favorite.
bool IsAddFavoriteKey(const QKeyEvent* AKey) {
    return AKey->key() == Qt::Key_D && AKey->modifiers() == Qt::ControlModifier;
}

std::int64_t NowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

QColor ToColor(TRgb ARgb) {
    return QColor(ARgb.Red, ARgb.Green, ARgb.Blue);
}

// Tree items carry a TCodeInfo pointer under UserRole. An item without one gives the empty object,
// which callers treat as nothing to show.
TTabularObject ObjectOfItem(const QTreeWidgetItem* AItem) {
    auto* code = static_cast<TCodeInfo*>(AItem->data(0, Qt::UserRole).value<void*>());
    return code ? TTabularObject(code) : TTabularObject();
}

} // namespace

// AInfoDialog may be null; InfoDialog then makes a dialog owned by this window when it is first
// needed. FWheel is given the current time in milliseconds here and on each show, and WheelTurned
// asks it, with the current time, whether to take a wheel step.
TfrmKeyWordSearch::TfrmKeyWordSearch(TMessageService& AMessages, QWidget* AParent,
                                     TfrmInfoOf7Code* AInfoDialog)
    : QDialog(AParent, SearchWindowFlags), FUi(new Ui::TfrmKeyWordSearch), FMessages(AMessages),
      FInfoDialog(AInfoDialog), FWheel(NowMs()) {
    FUi->setupUi(this);
    SetCaptionAndIcon(this);
    SetUpLook();
    SetUpMenu();
    ConnectControls();
    ConnectSearchBox();
    // Ctrl+F opens Find over this window with the default code opener. A Quit from Find closes
    // this window with Quit too.
    AddFindShortcut(this, FMessages);
    OpenAtDesignSizeOrMaximised(this, QSize(1167, 691));
    ResetCodeBox();
    UpdateNavigationButtons();
    FitBottomPanel();
}

TfrmKeyWordSearch::~TfrmKeyWordSearch() = default;

void TfrmKeyWordSearch::FitBottomPanel() {
    // Narrower than designed (maximised on a small screen) the keyword box and the count row get
    // narrower and the controls right of them move left; the first row packs its condition boxes
    // and lets the selected-code box stand in for its label.
    Ui::TfrmKeyWordSearch& ui = *FUi;
    const QList<QCheckBox*> boxes = {ui.ckAdvanced, ui.ckDescription, ui.ckInclusion,
                                     ui.ckIncludes, ui.ckCodeFirst,   ui.ckCodeAlso,
                                     ui.ckExclude1, ui.ckExclude2};
    const QList<QWidget*> codeGroup = {ui.Label4, ui.edtCode, ui.btnGo, ui.edtSelected};
    struct TDesign {
        QWidget* Control;
        QRect Place;
    };
    // The design geometries are taken once, before any fitting. They are shared with the callback,
    // so each call starts again from them and fitting never accumulates.
    auto designs = std::make_shared<std::vector<TDesign>>();
    for (QWidget* control : boxes)
        designs->push_back({control, control->geometry()});
    for (QWidget* control : codeGroup)
        designs->push_back({control, control->geometry()});
    const QRect selectedLabel = ui.Label2->geometry();
    const int panelWidth = 1167;
    auto* bar = new TBarFit(
        ui.Panel2, panelWidth, [this, designs, boxes, codeGroup, selectedLabel](int ADeficit) {
            for (const TDesign& design : *designs)
                design.Control->setGeometry(design.Place);
            FUi->Label2->setVisible(ADeficit == 0);
            FUi->edtSelected->setPlaceholderText(ADeficit == 0 ? QString()
                                                               : QStringLiteral("Selected"));
            if (ADeficit == 0)
                return;
            int x = boxes.first()->x();
            for (QCheckBox* box : boxes) {
                box->setGeometry(x, box->y(), box->sizeHint().width(), box->height());
                x += box->width();
            }
            QLineEdit* selected = FUi->edtSelected;
            selected->setGeometry(selectedLabel.x(), selected->y(), 90, selected->height());
            const int margin = 7;
            const int shift =
                std::max(0, selected->x() + selected->width() - (FUi->Panel2->width() - margin));
            for (QWidget* control : codeGroup)
                control->move(control->x() - shift, control->y());
        });
    bar->Add(ui.edtKeyWord, TBarFit::TRule::Shrink);
    bar->Add(ui.Edit1, TBarFit::TRule::Shrink);
    for (QWidget* control :
         {static_cast<QWidget*>(ui.btnHistory), static_cast<QWidget*>(ui.btnClear),
          static_cast<QWidget*>(ui.BitBtn1), static_cast<QWidget*>(ui.BitBtn2),
          static_cast<QWidget*>(ui.Label5), static_cast<QWidget*>(ui.lbCombine)})
        bar->Add(control, TBarFit::TRule::Shift);
}

void TfrmKeyWordSearch::SetUpLook() {
    const QFont courier = PixelFont(QStringLiteral("Courier New"), 16);
    setFont(TahomaFont(12));
    for (QWidget* panel : {static_cast<QWidget*>(FUi->Panel1), static_cast<QWidget*>(FUi->Panel8),
                           static_cast<QWidget*>(FUi->pnlChDesc),
                           static_cast<QWidget*>(FUi->Panel6), static_cast<QWidget*>(FUi->Panel2)})
        SetBackgroundColor(panel, TColors::SkyBlue);
    FUi->Panel1->setFont(TahomaFont(29));
    FUi->Panel1->setAlignment(Qt::AlignCenter);
    for (QLabel* label : {FUi->lbType, FUi->Label3, FUi->plNum})
        label->setAlignment(Qt::AlignCenter);

    FUi->TreeView1->setFont(courier);
    SetTextColor(FUi->TreeView1, TColors::Blue);
    FUi->TreeView1->setHeaderHidden(true);
    FUi->TreeView1->setRootIsDecorated(false);
    FUi->TreeView1->setIndentation(0);
    FUi->TreeView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FUi->TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The shown node keeps its highlight when the list loses the focus.
    QPalette tree = FUi->TreeView1->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        tree.setColor(group, QPalette::Highlight, QColor(51, 153, 255));
        tree.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    FUi->TreeView1->setPalette(tree);

    FUi->pnlChapterTitle->setFont(PixelFont(QStringLiteral("Courier New"), 19));
    FUi->pnlChapterDesc->setFont(courier);
    FUi->pnlSubChapterTitle->setFont(PixelFont(QStringLiteral("Courier New"), 19));
    FUi->pnlSubChapterDesc->setFont(courier);
    for (QLabel* label : {FUi->pnlChapterTitle, FUi->pnlChapterDesc})
        SetTextColor(label, TColors::Navy);
    for (QLabel* label : {FUi->pnlSubChapterTitle, FUi->pnlSubChapterDesc})
        SetTextColor(label, TColors::Teal);

    QTextEdit* text = FUi->RichEdit1;
    text->setReadOnly(true);
    // A caret that the arrow keys move, and Shift with them selects: the page works without the
    // mouse.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // No wrapping and no scroll bars: TextAreaResized cuts the page to whole characters and lines,
    // so each rendered line fits one row.
    text->setLineWrapMode(QTextEdit::NoWrap);
    text->setFont(PixelFont(QStringLiteral("Courier New"), 19));
    // The document's default font is set too, so the text ApplyPage puts in through the document
    // uses the page font.
    text->document()->setDefaultFont(text->font());
    text->document()->setDocumentMargin(2);
    text->setContextMenuPolicy(Qt::CustomContextMenu);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetTextColor(text, ToColor(kTextGrey));

    for (QPushButton* button : FUi->Panel6->findChildren<QPushButton*>())
        button->setFont(TahomaFont(11));
    FUi->lbRec->setFont(TahomaFont(11));
    FUi->lbRec->setAlignment(Qt::AlignCenter);

    for (QCheckBox* box : {FUi->ckDescription, FUi->ckInclusion, FUi->ckIncludes, FUi->ckCodeFirst,
                           FUi->ckCodeAlso, FUi->ckExclude1, FUi->ckExclude2}) {
        // Disabled, they stay readable on the sky-blue bar: a dark grey with a contrast of over
        // 5:1 against it, where the style's light grey gave about 1.1:1.
        QPalette palette = box->palette();
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(QPalette::Disabled, role, kDisabledConditionText);
        box->setPalette(palette);
        // The condition boxes all start disabled; FullTextToggled enables them together with the
        // full-text box.
        box->setEnabled(false);
    }
    // ">" turns letters to upper case; "n" takes a letter or a digit, and may stay blank.
    FUi->edtCode->setInputMask(QStringLiteral(">nnn.nnnn;_"));
    FUi->edtCode->setMaxLength(8);
    FUi->edtCode->setFont(PixelFont(QStringLiteral("Courier New"), 16));
    FUi->edtSelected->setReadOnly(true);
    QPalette selected = FUi->edtSelected->palette();
    selected.setColor(QPalette::Base, QColor(192, 192, 192));
    selected.setColor(QPalette::Text, TColors::Green);
    FUi->edtSelected->setPalette(selected);

    // The status label is a child of the text area, so it floats over the page. ShowStatus places
    // it, and the single-shot timer hides it after six seconds.
    FStatus = new QLabel(text);
    FStatus->setObjectName(QStringLiteral("lbStatus"));
    FStatus->setFont(TahomaFont(13));
    FStatus->setFrameShape(QFrame::Box);
    FStatus->setMargin(3);
    SetBackgroundColor(FStatus, TColors::InfoBk);
    SetTextColor(FStatus, TColors::Navy);
    FStatus->hide();
    FStatusTimer = new QTimer(this);
    FStatusTimer->setSingleShot(true);
    FStatusTimer->setInterval(6000);
    connect(FStatusTimer, &QTimer::timeout, this, &TfrmKeyWordSearch::HideStatus);
}

void TfrmKeyWordSearch::SetUpMenu() {
    FPopup = new QMenu(this);
    auto add = [this](const char* AName, const char* AText) {
        QAction* action = FPopup->addAction(QString::fromLatin1(AText));
        action->setObjectName(QString::fromLatin1(AName));
        return action;
    };
    Jump1 = add("Jump1", "Go (F5)");
    Copy1 = add("Copy1", "Copy (Ctrl+C)");
    FPopup->addSeparator();
    SelectCodeS1 = add("SelectCodeS1", "Copy Code (F10)");
    SelectCodeDescF111 = add("SelectCodeDescF111", "Copy Code + Desc (F11)");
    CopyCodeShortDescF111 = add("CopyCodeShortDescF111", "Copy Code + Short Desc (Ctrl + F11)");
    FPopup->addSeparator();
    AddFavorite1 = add("AddFavorite1", "Add to Favorite Codes (Ctrl+D)");
    connect(AddFavorite1, &QAction::triggered, this, &TfrmKeyWordSearch::AddToFavorites);
    connect(FPopup, &QMenu::aboutToShow, this, &TfrmKeyWordSearch::MenuAboutToShow);
    connect(Jump1, &QAction::triggered, this, &TfrmKeyWordSearch::JumpClick);
    connect(Copy1, &QAction::triggered, this, &TfrmKeyWordSearch::CopySelection);
    connect(SelectCodeS1, &QAction::triggered, this, [this] { ActOnCode(TCodeAction::CopyCode); });
    connect(SelectCodeDescF111, &QAction::triggered, this,
            [this] { ActOnCode(TCodeAction::CopyCodeDesc); });
    // Both copy-with-description entries run the same action. ShowAvailableCodes picks the short
    // description when CtrlKeyDown reports Ctrl held at that moment.
    connect(CopyCodeShortDescF111, &QAction::triggered, this,
            [this] { ActOnCode(TCodeAction::CopyCodeDesc); });
    // The page's context menu opens at the click, mapped from viewport to screen coordinates.
    // MenuAboutToShow sets which entries are enabled just before it shows.
    connect(FUi->RichEdit1, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        FPopup->popup(FUi->RichEdit1->viewport()->mapToGlobal(APos));
    });
}

void TfrmKeyWordSearch::ConnectControls() {
    // The page buttons pass page numbers that ShowPage clamps, so Prior on page 1 or Next on the
    // last page changes nothing.
    connect(FUi->btnFirstPage, &QPushButton::clicked, this, [this] { ShowPage(1); });
    connect(FUi->btnPriorPage, &QPushButton::clicked, this,
            [this] { ShowPage(FCurPageIndex - 1); });
    connect(FUi->btnNextPage, &QPushButton::clicked, this, [this] { ShowPage(FCurPageIndex + 1); });
    connect(FUi->btnLastPage, &QPushButton::clicked, this, [this] { ShowPage(FPageNumber); });
    connect(FUi->btnBack, &QPushButton::clicked, this, &TfrmKeyWordSearch::GoBack);
    connect(FUi->btnReview, &QPushButton::clicked, this, &TfrmKeyWordSearch::GoReview);
    connect(FUi->btnPriorCode, &QPushButton::clicked, this, [this] { StepCode(true); });
    connect(FUi->btnNextCode, &QPushButton::clicked, this, [this] { StepCode(false); });
    connect(FUi->btnGo, &QPushButton::clicked, this, &TfrmKeyWordSearch::GoClick);
    connect(FUi->edtCode, &QLineEdit::returnPressed, this, &TfrmKeyWordSearch::GoClick);
    connect(FUi->ckAdvanced, &QCheckBox::toggled, this, &TfrmKeyWordSearch::FullTextToggled);
    // Clicking any condition closes the search box's prompt.
    for (QCheckBox* box : {FUi->ckDescription, FUi->ckInclusion, FUi->ckIncludes, FUi->ckCodeFirst,
                           FUi->ckCodeAlso, FUi->ckExclude1, FUi->ckExclude2})
        connect(box, &QCheckBox::clicked, this, &TfrmKeyWordSearch::HidePrompt);
    // Clear empties the keyword box only; BitBtn2 also empties the results and the page.
    connect(FUi->btnClear, &QPushButton::clicked, this, [this] { ClearKeywords(false); });
    connect(FUi->BitBtn2, &QPushButton::clicked, this, [this] { ClearKeywords(true); });
    connect(FUi->TreeView1, &QTreeWidget::itemClicked, this, [this] { ShowTreeSelection(); });

    // The keyword box carries the window's keys too; its own keys are taken by the search box,
    // whose filter, installed later, sees them first.
    for (QObject* watched :
         {static_cast<QObject*>(FUi->RichEdit1), static_cast<QObject*>(FUi->RichEdit1->viewport()),
          static_cast<QObject*>(FUi->edtCode), static_cast<QObject*>(FUi->edtKeyWord),
          static_cast<QObject*>(FUi->TreeView1), static_cast<QObject*>(FUi->pnlChapterDesc),
          static_cast<QObject*>(FUi->pnlSubChapterDesc)})
        watched->installEventFilter(this);
}

void TfrmKeyWordSearch::ConnectSearchBox() {
    TKeywordSearchControls controls;
    controls.edtKeyWord = FUi->edtKeyWord;
    controls.Edit1 = FUi->Edit1;
    controls.lbCombine = FUi->lbCombine;
    controls.ckAdvanced = FUi->ckAdvanced;
    controls.BitBtn1 = FUi->BitBtn1;
    controls.btnHistory = FUi->btnHistory;
    controls.plPrompt = FUi->plPrompt;
    controls.StringGrid1 = FUi->StringGrid1;
    controls.pnPrompt = FUi->pnPrompt;
    controls.pnPromptCaption = FUi->pnPromptCaption;
    controls.btnPromptPrior = FUi->btnPromptPrior;
    controls.btnPromptNext = FUi->btnPromptNext;
    controls.plHistory = FUi->plHistory;
    controls.ListView1 = FUi->ListView1;
    FSearchBox = std::make_unique<TKeywordSearchBox>(controls);
    connect(FSearchBox.get(), &TKeywordSearchBox::SearchRequested, this,
            &TfrmKeyWordSearch::RunKeywordSearch);
    connect(FSearchBox.get(), &TKeywordSearchBox::CloseRequested, this, &TfrmKeyWordSearch::reject);
}

// ---- The search --------------------------------------------------------------------------

int TfrmKeyWordSearch::FullTextConditions() const {
    // Each checked box adds its flag bit. With none checked the result equals
    // NoFullTextConditions, which RunKeywordSearch refuses for a full-text search.
    const std::pair<const QCheckBox*, int> boxes[] = {
        {FUi->ckDescription, SearchDescription}, {FUi->ckInclusion, SearchInclusion},
        {FUi->ckIncludes, SearchIncludes},       {FUi->ckCodeFirst, SearchCodeFirst},
        {FUi->ckCodeAlso, SearchCodeAlso},       {FUi->ckExclude1, SearchExcludes1},
        {FUi->ckExclude2, SearchExcludes2},
    };
    int conditions = NoFullTextConditions;
    for (const auto& [box, bit] : boxes)
        if (box->isChecked())
            conditions |= bit;
    return conditions;
}

// The order of checks matters. Empty keywords need the user's yes to list all codes, and a
// full-text search needs at least one condition. Only then is the text recorded (blank text never
// is), the keywords and their variants built, and the categories searched. The first result is
// selected and shown; with none the page is cleared.
void TfrmKeyWordSearch::RunKeywordSearch() {
    HidePrompt();
    const QString text = FSearchBox->Text().trimmed();
    if (text.isEmpty() &&
        !FMessages.Question(this, QStringLiteral("Keywords empty, do you want to list all codes?"),
                            QStringLiteral("Search by Keywords"), QMessageBox::No)) {
        FSearchBox->FocusKeywordBox();
        return;
    }
    const bool fullText = FSearchBox->FullText();
    int conditions = NoFullTextConditions;
    if (fullText) {
        conditions = FullTextConditions();
        if (conditions == NoFullTextConditions) {
            FMessages.Information(this, QStringLiteral("Please select one condition at least!"));
            return;
        }
    }
    if (!text.isEmpty())
        RecordSearch(text);
    // The variants built from these keywords are what ShowPage highlights on each page, until the
    // next search replaces them.
    FSearchKeyWordsList = SearchKeywordsOf(text);
    {
        // The keyword loader writes the plural list the variants are built from before the
        // keywords; it is read only once that loader is done.
        const TWaitForDataSet wait(KeywordLoadState);
        FSearchKeyWordVariantList = BuildKeywordVariants(FSearchKeyWordsList);
    }
    SearchCategories(SearchModeFor(fullText, FSearchKeyWordsList), conditions);
    // From now on the window is a search window, whatever it was opened on.
    FInitObject = {};
    FInitCode.clear();
    if (FUi->TreeView1->topLevelItemCount() == 0) {
        FUi->pnlChapterDesc->clear();
        FUi->pnlSubChapterDesc->clear();
        FUi->RichEdit1->clear();
    } else {
        FUi->TreeView1->setCurrentItem(FUi->TreeView1->topLevelItem(0));
        ShowTreeSelection();
    }
    FSearchBox->UpdateCounts(FUi->TreeView1->topLevelItemCount());
    // Only a non-empty search that found nothing offers the same text to Find; listing all codes
    // never does.
    if (!text.isEmpty() && FUi->TreeView1->topLevelItemCount() == 0)
        OfferFind(text, fullText);
}

// Yes is the default answer. Find runs with the default opener, and a Quit from it closes this
// window with Quit.
void TfrmKeyWordSearch::OfferFind(const QString& AText, bool AFullText) {
    const QString question = NothingFoundMessage(AText, AFullText) +
                             QStringLiteral("\n\nSearch for \"%1\" with Find?").arg(AText);
    if (FMessages.Question(this, question, QStringLiteral("Search by Keywords"),
                           QMessageBox::Yes) &&
        RunFindWindow(FMessages, {}, this, AText) == TSearchResult::Quit)
        done(TSearchResult::Quit);
}

// Waits for the tabular data to finish loading before reading ChapterList. FCurCodeItem is reset
// with the tree, so the next pick is never taken for the node shown before. The items are added in
// one call, and the count label shows how many were found.
void TfrmKeyWordSearch::SearchCategories(TSearchMode AMode, int AConditions) {
    const TWaitForDataSet wait(TabularLoadState);
    FUi->TreeView1->clear();
    FCurCodeItem = nullptr;
    QList<TCodeInfo*> found;
    // A null ChapterList leaves the list empty: an empty tree and a count of 0.
    if (ChapterList)
        found = ::SearchCategories(*ChapterList, AMode, FSearchKeyWordsList, AConditions);
    QList<QTreeWidgetItem*> items;
    items.reserve(found.size());
    for (TCodeInfo* category : found) {
        auto* item = new QTreeWidgetItem(QStringList{category->FCode});
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(category)));
        items << item;
    }
    FUi->TreeView1->addTopLevelItems(items);
    FUi->plNum->setText(QString::number(found.size()));
}

void TfrmKeyWordSearch::ChooseSuggestion(const QString& ASuggestion) {
    FSearchBox->ChooseSuggestion(ASuggestion);
}

// ---- Start and layout --------------------------------------------------------------------

void TfrmKeyWordSearch::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    if (AEvent->spontaneous())
        return;
    // The header follows what the window was opened on: a subchapter, a chapter, another object, a
    // code text, or nothing, which makes it a plain search window with the focus in the keyword
    // box. The object or code itself is shown later, by TextAreaResized, once the page size is
    // known.
    if (!IsEmptyObject(FInitObject)) {
        if (std::holds_alternative<TSubChapter*>(FInitObject))
            SetHeader(kHeaderSubChapter);
        else if (std::holds_alternative<TChapter*>(FInitObject))
            SetHeader(kHeaderChapter);
        else
            SetHeader(kHeaderSection);
        FUi->lbType->setText(QStringLiteral("Code"));
    } else if (!FInitCode.isEmpty()) {
        SetHeader(kHeaderSection);
        FUi->lbType->setText(QStringLiteral("Code"));
    } else {
        SetHeader(kHeaderSearch);
        FUi->lbType->setText(QStringLiteral("Search"));
        FSearchBox->FocusKeywordBox();
    }
    FWheel.Reset(NowMs());
}

// Counts the characters and lines that fit in the text area, less the document margin on both
// sides. For example, an 800 by 600 area with a 2-pixel margin and 12 by 22 pixel cells gives
// (800-4)/12 = 66 characters and (600-4)/22 = 27 lines. Below 20 characters or 10 lines nothing is
// laid out, and scroll bars appear instead.
void TfrmKeyWordSearch::TextAreaResized() {
    if (isMinimized())
        return;
    QTextEdit* text = FUi->RichEdit1;
    int charWidth = 0, lineHeight = 0;
    GetFontCharMetrics(text->font(), charWidth, lineHeight);
    if (charWidth <= 0 || lineHeight <= 0)
        return;
    const int margin = 2 * static_cast<int>(text->document()->documentMargin());
    const QRect area = text->contentsRect();
    const int chars = (area.width() - margin) / charWidth;
    const int lines = (area.height() - margin) / lineHeight;
    if (chars > 19 && lines > 9) {
        text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FWordsPerLine = chars - 1;
        FLinePerPage = lines;
        // The start object or code is taken and cleared before it is shown, so only the first
        // usable resize shows it; later resizes relay out what is on show. FStartDisplay is set
        // around the call so that a code gets the section header.
        if (!IsEmptyObject(FInitObject)) {
            const TTabularObject start = FInitObject;
            FInitObject = {};
            FStartDisplay = true;
            int line = 0;
            ShowObject(start, QString(), line);
            ShowPage(1);
            FStartDisplay = false;
            FillTreeFromObject(start);
        } else if (!FInitCode.isEmpty()) {
            const QString start = FInitCode;
            FInitCode.clear();
            FStartDisplay = true;
            const bool shown = ShowCodeByText(start, true);
            FStartDisplay = false;
            if (shown)
                text->setFocus();
        } else {
            RelayoutCurrent();
        }
    } else {
        text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
}

void TfrmKeyWordSearch::SetHeader(const QString& AHeader) {
    FUi->Panel1->setText(AHeader);
}

// A height of 0 hides the description panel and 62 shows the chapter line alone. Above 62 (122 for
// a code) the subchapter line shows too.
void TfrmKeyWordSearch::SetDescriptionRows(int AHeight) {
    FUi->pnlChDesc->setFixedHeight(AHeight);
    FUi->pnlChDesc->setVisible(AHeight > 0);
    FUi->pnlSubChapter->setVisible(AHeight > 62);
}

// ---- Composition and pages ---------------------------------------------------------------

void TfrmKeyWordSearch::ComposeCurrent(const QString& ASelectedSubCode, int& ALine) {
    // Recomposes FCurCode from scratch at the current line width and page height. For a code,
    // ALine is set by ComposeCodeText, and ShowCodeByText turns it into the page to open. Each
    // description label gets its name indented by four spaces. FPageNumber is at least 1, so an
    // empty text still has a page 1.
    FContent = TComposedText();
    QString selected = ASelectedSubCode;
    if (auto* const* code = std::get_if<TCodeInfo*>(&FCurCode)) {
        const TSubChapter* section = (*code)->FSubChapter;
        FUi->pnlChapterDesc->setText(QStringLiteral("    ") + section->FChapter->FInfo.FName);
        FUi->pnlSubChapterDesc->setText(QStringLiteral("    ") + section->FInfo.FName);
        ComposeCodeText(**code, FWordsPerLine, FLinePerPage, selected, ALine, FContent);
    } else if (auto* const* section = std::get_if<TSubChapter*>(&FCurCode)) {
        FUi->pnlChapterDesc->setText(QStringLiteral("    ") + (*section)->FChapter->FInfo.FName);
        FUi->pnlSubChapterDesc->setText(QStringLiteral("    ") + (*section)->FInfo.FName);
        ComposeSectionText(**section, FWordsPerLine, FContent);
    } else if (auto* const* chapter = std::get_if<TChapter*>(&FCurCode)) {
        FUi->pnlChapterDesc->setText(QStringLiteral("    ") + (*chapter)->FInfo.FName);
        FUi->pnlSubChapterDesc->clear();
        ComposeChapterText(**chapter, FContent);
    }
    FPageNumber = std::max(1, PageOfLine(static_cast<int>(FContent.Lines.size()), FLinePerPage));
    UpdateNavigationButtons();
}

void TfrmKeyWordSearch::ShowObject(const TTabularObject& AObject, const QString& ASelectedSubCode,
                                   int& ALine) {
    // The page index is reset to 0, which no real page has, so the next ShowPage always renders,
    // even for page 1.
    FCurPageIndex = 0;
    FCurCode = AObject;
    const QString chapterTitle = QStringLiteral("Chapter   : ");
    const QString sectionTitle = QStringLiteral("Subchapter: ");
    if (auto* const* code = std::get_if<TCodeInfo*>(&AObject)) {
        SetDescriptionRows(122);
        const TSubChapter* section = (*code)->FSubChapter;
        FUi->pnlChapterTitle->setText(chapterTitle + section->FChapter->FInfo.FScope);
        FUi->pnlSubChapterTitle->setText(sectionTitle + section->FInfo.FScope);
        // A code shows the section header only during the start display; otherwise the window
        // stays a search window.
        SetHeader(FStartDisplay ? kHeaderSection : kHeaderSearch);
    } else if (auto* const* section = std::get_if<TSubChapter*>(&AObject)) {
        SetDescriptionRows(62);
        FUi->pnlChapterTitle->setText(chapterTitle + (*section)->FChapter->FInfo.FScope);
        FUi->pnlSubChapterTitle->setText(sectionTitle + (*section)->FInfo.FScope);
        SetHeader(kHeaderSubChapter);
    } else if (auto* const* chapter = std::get_if<TChapter*>(&AObject)) {
        SetDescriptionRows(0);
        FUi->pnlChapterTitle->setText(chapterTitle + (*chapter)->FInfo.FScope);
        FUi->pnlSubChapterTitle->clear();
        SetHeader(kHeaderChapter);
    }
    ComposeCurrent(ASelectedSubCode, ALine);
}

// Clamps the page: 0 or less becomes 1, and anything past the last becomes FPageNumber. Next on
// page 3 of 3 asks for 4, gets 3, and returns without redrawing unless AForce is set. Each
// rendered page underlines FSelectedCode and highlights the keyword variants.
void TfrmKeyWordSearch::ShowPage(int APage, bool AForce) {
    HidePrompt();
    HideStatus();
    if (IsEmptyObject(FCurCode))
        return;
    const int page = APage <= 0 ? 1 : std::min(APage, FPageNumber);
    if (!AForce && page == FCurPageIndex)
        return;
    FCurPageIndex = page;
    ApplyPage(RenderPage(FContent.Lines, FContent.Kinds, FLinePerPage, page, FSelectedCode,
                         FSearchKeyWordVariantList, FContent.TypeWords));
    FUi->lbRec->setText(QStringLiteral("%1/%2").arg(page).arg(FPageNumber));
    FUi->btnFirstPage->setEnabled(page > 1);
    FUi->btnPriorPage->setEnabled(page > 1);
    FUi->btnNextPage->setEnabled(page < FPageNumber);
    FUi->btnLastPage->setEnabled(page < FPageNumber);
}

void TfrmKeyWordSearch::ApplyPage(const TRenderedPage& APage) {
    // FOriginalLine is kept so that RelayoutCurrent can find the same place after a resize.
    FOriginalLine = APage.OriginalLine;
    QTextEdit* text = FUi->RichEdit1;
    text->setUpdatesEnabled(false);
    // The last line feed would open an empty line below the page and make it one line taller
    // than the text area.
    const QString shown =
        APage.Text.endsWith(QLatin1Char('\n')) ? APage.Text.chopped(1) : APage.Text;
    const int end = static_cast<int>(shown.size());
    // Through the document: the control's own setPlainText would give the whole new page the
    // format at the caret, the underline of the last page's selected code among it.
    text->document()->setPlainText(shown);
    QTextCursor cursor(text->document());
    for (const TColourRun& run : APage.Runs) {
        // Run bounds are clamped to the shown text, because chopping the final line feed can leave
        // a run ending one character past it.
        cursor.setPosition(std::min(static_cast<int>(run.Start), end));
        cursor.setPosition(std::min(static_cast<int>(run.Start + run.Length), end),
                           QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(ToColor(run.Colour));
        cursor.mergeCharFormat(format);
    }
    if (APage.SelectedStart >= 0) {
        cursor.setPosition(static_cast<int>(APage.SelectedStart));
        cursor.setPosition(static_cast<int>(APage.SelectedStart + APage.SelectedLength),
                           QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setFontUnderline(true);
        cursor.mergeCharFormat(format);
    }
    // The caret starts on the underlined code, so that the copy keys act on it at once.
    QTextCursor caret(text->document());
    if (APage.SelectedStart >= 0)
        caret.setPosition(std::min(static_cast<int>(APage.SelectedStart), end));
    text->setTextCursor(caret);
    text->setUpdatesEnabled(true);
}

// A resize can change the line width, so the text is recomposed and the page holding the line
// anchored at FOriginalLine is opened. The redraw is forced, since the page number may stay the
// same while the page's contents change.
void TfrmKeyWordSearch::RelayoutCurrent() {
    if (IsEmptyObject(FCurCode))
        return;
    int unused = 0;
    ComposeCurrent(QString(), unused);
    const int line = LineOfAnchor(FContent.Kinds, FOriginalLine);
    ShowPage(PageOfLine(line, FLinePerPage), true);
}

// ---- Navigation --------------------------------------------------------------------------

TVisitItem TfrmKeyWordSearch::CurrentVisit() const {
    // A visit is the object, the underlined code and the page; ShowVisit restores all three.
    return TVisitItem{FCurCode, FSelectedCode, FCurPageIndex};
}

// Every call in this window passes true.
void TfrmKeyWordSearch::PushBack(bool AClearReview) {
    FHistory.PushBack(CurrentVisit(), AClearReview);
}

// Runs after each composition, so Back and Review follow every move.
void TfrmKeyWordSearch::UpdateNavigationButtons() {
    FUi->btnBack->setEnabled(FHistory.CanGoBack());
    FUi->btnReview->setEnabled(FHistory.CanReview());
}

// FSelectedCode is restored before ShowPage renders, so the underline comes back. ShowVisit itself
// pushes nothing; the history has already taken the visit being left.
void TfrmKeyWordSearch::ShowVisit(const TVisitItem& AItem) {
    FSelectedCode = AItem.FSelectedCode;
    int unused = 0;
    ShowObject(AItem.FObject, QString(), unused);
    ShowPage(AItem.FPageIndex);
    SelectTreeNodeOf(AItem.FObject);
}

void TfrmKeyWordSearch::SelectTreeNodeOf(const TTabularObject& AObject) {
    // The result list marks the category shown when it lists it, and nothing otherwise; its
    // last shown node follows, so that a click on the node marked before shows it again.
    QTreeWidget* tree = FUi->TreeView1;
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !found; ++i)
        if (ObjectOfItem(tree->topLevelItem(i)) == AObject)
            found = tree->topLevelItem(i);
    FCurCodeItem = found;
    if (found) {
        tree->setCurrentItem(found);
        tree->scrollToItem(found);
    } else {
        tree->clearSelection();
    }
}

// The history is given the current visit with the request, and a target comes back only when there
// is one to go to.
void TfrmKeyWordSearch::GoBack() {
    HidePrompt();
    TVisitItem target;
    if (FHistory.GoBack(CurrentVisit(), target))
        ShowVisit(target);
}

void TfrmKeyWordSearch::GoReview() {
    HidePrompt();
    TVisitItem target;
    if (FHistory.GoReview(CurrentVisit(), target))
        ShowVisit(target);
}

// Acts only when a category is on show and the chapter list is loaded. The neighbour StepCategory
// finds becomes the underlined code and opens on its first page. With no neighbour nothing changes
// and nothing is pushed.
void TfrmKeyWordSearch::StepCode(bool ABackward) {
    auto* const* code = std::get_if<TCodeInfo*>(&FCurCode);
    if (!code || !ChapterList)
        return;
    TCodeInfo* next = StepCategory(*ChapterList, **code, ABackward);
    if (!next)
        return;
    PushBack(true);
    int unused = 0;
    ShowObject(next, QString(), unused);
    FSelectedCode = next->FCode;
    ShowPage(1);
    SelectTreeNodeOf(next);
}

// From a code the chapter is reached through its subchapter. With a chapter on show there is
// nowhere to jump.
void TfrmKeyWordSearch::JumpToChapter() {
    HidePrompt();
    TChapter* chapter = nullptr;
    if (auto* const* code = std::get_if<TCodeInfo*>(&FCurCode))
        chapter = (*code)->FSubChapter->FChapter;
    else if (auto* const* section = std::get_if<TSubChapter*>(&FCurCode))
        chapter = (*section)->FChapter;
    if (!chapter)
        return;
    PushBack(true);
    FSelectedCode.clear();
    int unused = 0;
    ShowObject(chapter, QString(), unused);
    ShowPage(1);
    SelectTreeNodeOf(chapter);
    FUi->RichEdit1->setFocus();
}

// Only a code on show has a subchapter to jump to. For any other object a click on the subchapter
// description does nothing.
void TfrmKeyWordSearch::JumpToSection() {
    HidePrompt();
    auto* const* code = std::get_if<TCodeInfo*>(&FCurCode);
    if (!code)
        return;
    PushBack(true);
    FSelectedCode.clear();
    int unused = 0;
    ShowObject((*code)->FSubChapter, QString(), unused);
    ShowPage(1);
    SelectTreeNodeOf((*code)->FSubChapter);
    FUi->RichEdit1->setFocus();
}

// Lists the categories under the start object, each text with a leading space. ShowTreeSelection
// reads the stored pointer, not the text.
void TfrmKeyWordSearch::FillTreeFromObject(const TTabularObject& AObject) {
    FUi->TreeView1->clear();
    FCurCodeItem = nullptr;
    const QList<TCodeInfo*> categories = CategoriesOf(AObject);
    for (TCodeInfo* category : categories) {
        auto* item = new QTreeWidgetItem(FUi->TreeView1, {QLatin1Char(' ') + category->FCode});
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(category)));
    }
    FUi->plNum->setText(QString::number(categories.size()));
}

void TfrmKeyWordSearch::ShowTreeSelection() {
    // The selected node, not the current one: the tree makes its first node current when it gets
    // the focus, without the user having picked it.
    const QList<QTreeWidgetItem*> selected = FUi->TreeView1->selectedItems();
    QTreeWidgetItem* item = selected.isEmpty() ? nullptr : selected.first();
    // A click on the node already shown does nothing, so no duplicate visit is pushed.
    // SelectTreeNodeOf keeps FCurCodeItem in step after Back, Review and jumps.
    if (!item || item == FCurCodeItem)
        return;
    FCurCodeItem = item;
    const TTabularObject object = ObjectOfItem(item);
    if (IsEmptyObject(object))
        return;
    PushBack(true);
    FSelectedCode.clear();
    int unused = 0;
    ShowObject(object, QString(), unused);
    ShowPage(1);
}

// A negative vertical delta, the wheel turned toward the user, goes to the next page; any other
// delta, 0 included, goes to the prior one. FWheel decides from the time whether this step counts.
// The text area is disabled during the redraw and focused again afterwards.
void TfrmKeyWordSearch::WheelTurned(int ADelta) {
    if (!FWheel.Accept(NowMs()))
        return;
    QTextEdit* text = FUi->RichEdit1;
    text->setEnabled(false);
    ShowPage(ADelta <= 0 ? FCurPageIndex + 1 : FCurPageIndex - 1);
    text->setEnabled(true);
    text->setFocus();
}

// ---- Going to a code ---------------------------------------------------------------------

bool TfrmKeyWordSearch::ShowCodeByText(const QString& ACode, bool AWithTree) {
    // Returns false, after resetting the code box, when the text is no code, names no category, or
    // the user declines. A message says why in the first two cases. A four-character subcode is
    // taken for a seven-character code: the info dialog names the code it belongs to, and with Ok
    // the page opens on that code. Any other subcode is looked up by name.
    QString category, subCode;
    if (!SplitCode(ACode, category, subCode)) {
        FMessages.Information(this, QStringLiteral("Please select correct code in the text box!"));
        ResetCodeBox();
        return false;
    }
    TCodeInfo* categoryNode = FindCategory(category);
    if (!categoryNode) {
        FMessages.Information(this, QStringLiteral("Code is not exist!"));
        ResetCodeBox();
        return false;
    }
    TCodeInfo* found = nullptr;
    if (subCode.size() == 4) {
        QString fullDesc;
        found = categoryNode->FindHeaderBy4SubCodes(subCode, fullDesc);
        if (found) {
            TfrmInfoOf7Code& dialog = InfoDialog();
            dialog.SetQuestion(ACode, found->FCode, fullDesc);
            if (dialog.exec() != TDialogResult::Ok) {
                ResetCodeBox();
                return false;
            }
            QString foundCategory;
            // The split replaces subCode with the found code's own subcode, so the page underlines
            // the code the dialog named.
            SplitCode(found->FCode, foundCategory, subCode);
        }
    } else {
        found = categoryNode->FindSubCodeByName(subCode);
    }
    if (!found &&
        !FMessages.Question(this,
                            QStringLiteral("Code found but Sub-Category is not correct, would you "
                                           "like continue to view code text?"),
                            QStringLiteral("Sub-Category not found!"), QMessageBox::Yes)) {
        ResetCodeBox();
        return false;
    }
    // With AWithTree the tree is replaced by this one category, as for a window opened on a code.
    if (AWithTree) {
        FUi->TreeView1->clear();
        FCurCodeItem = nullptr;
        auto* item = new QTreeWidgetItem(FUi->TreeView1, {categoryNode->FCode});
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(categoryNode)));
        FUi->plNum->setText(QStringLiteral("1"));
    }
    PushBack(true);
    int line = 0;
    ShowObject(categoryNode, subCode, line);
    // The underlined code is the category, plus "." and the subcode when there is one. Category
    // A01 with subcode 23 gives A01.23.
    FSelectedCode = categoryNode->FCode;
    if (!subCode.isEmpty())
        FSelectedCode += QLatin1Char('.') + subCode;
    // A line of 0 is taken as 1, so a subcode that was not found opens the first page.
    ShowPage(PageOfLine(std::max(line, 1), FLinePerPage));
    ResetCodeBox();
    return true;
}

// Uses the shared dialog when one was passed in. Otherwise this window makes its own on first use
// and keeps it for later questions.
TfrmInfoOf7Code& TfrmKeyWordSearch::InfoDialog() {
    if (FInfoDialog)
        return *FInfoDialog;
    if (!FOwnInfoDialog)
        FOwnInfoDialog = std::make_unique<TfrmInfoOf7Code>(this);
    return *FOwnInfoDialog;
}

// ---- Copying codes -----------------------------------------------------------------------

void TfrmKeyWordSearch::ShowAvailableCodes(const QString& ACode, bool AWithDesc) {
    // Asks a select-code dialog for the reportable codes under the code. One code is put in the
    // selected box and on the clipboard without showing the dialog. When asked, its description
    // follows after two spaces, the short one while Ctrl is held. With more than one code the
    // dialog shows, and its choice goes only into the selected box.
    QString category, subCode;
    if (!SplitCode(ACode, category, subCode))
        return;
    TfrmSelectCode dialog(FMessages, this);
    dialog.SetCodeHeader(category + QLatin1Char('.') + subCode);
    const int count = dialog.GetAllAvailableCodes();
    if (count == 0) {
        // A code text that names no code of the tabular list is not put on the clipboard.
        FMessages.Information(this, QStringLiteral("Code is not exist!"));
        return;
    }
    if (count == 1) {
        // The one reportable code: the code itself when it is final, else the only code below.
        const QString code = dialog.FCodeList.first();
        const QString desc = dialog.FDescList.value(0);
        FUi->edtSelected->setText(code);
        QString clip = code;
        if (AWithDesc && !desc.isEmpty())
            clip += QStringLiteral("  ") + (CtrlKeyDown() ? dialog.GetShortDesc(code, desc) : desc);
        QGuiApplication::clipboard()->setText(clip);
        return;
    }
    if (dialog.exec() == TDialogResult::Ok)
        FUi->edtSelected->setText(dialog.FSelectedCode);
}

QString TfrmKeyWordSearch::TrimmedSelection() const {
    return FUi->RichEdit1->textCursor().selectedText().trimmed();
}

// A non-empty selection wins. Otherwise the caret's line on the page becomes a line of the whole
// text, from which the code is read. Before any page is shown (page 0) the empty selection is
// returned.
QString TfrmKeyWordSearch::CodeToActOn() const {
    const QString selection = TrimmedSelection();
    if (!selection.isEmpty() || FCurPageIndex < 1)
        return selection;
    // For example, on page 3 with 27 lines a page and the caret on block 4, the line is 2*27 + 4 =
    // 58.
    const int line =
        (FCurPageIndex - 1) * FLinePerPage + FUi->RichEdit1->textCursor().blockNumber();
    return CodeOfComposedLine(FContent.Lines, FContent.Kinds, line);
}

// Go shows the code without touching the tree and gives the focus back to the page. The copy
// actions first check that the text splits as a code.
void TfrmKeyWordSearch::ActOnCode(TCodeAction AAction) {
    const QString code = CodeToActOn();
    if (code.isEmpty()) {
        ShowStatus(QStringLiteral("No code here: select a code, or put the caret on the line of "
                                  "a code."));
        return;
    }
    QString category, subCode;
    if (AAction == TCodeAction::Go) {
        // A selection that is no code is reported by ShowCodeByText itself.
        ShowCodeByText(code, false);
        FUi->RichEdit1->setFocus();
    } else if (!SplitCode(code, category, subCode)) {
        ShowStatus(QStringLiteral("The selection is not a code."));
    } else {
        ShowAvailableCodes(code, AAction == TCodeAction::CopyCodeDesc);
    }
}

// Falls back from the code at the caret or selection to the underlined code, then to the category
// on show.
QString TfrmKeyWordSearch::CodeToAdd() const {
    QString code = CodeToActOn();
    if (code.isEmpty())
        code = FSelectedCode;
    if (auto* const* category = std::get_if<TCodeInfo*>(&FCurCode); code.isEmpty() && category)
        code = (*category)->FCode;
    return code;
}

// The code is checked against this edition, rebuilt from its category and subcode, and added to
// the logged-in account. A file error while saving goes to a message box; every other outcome goes
// to the status line.
void TfrmKeyWordSearch::AddToFavorites() {
    const QString text = CodeToAdd();
    if (text.isEmpty()) {
        ShowStatus(QStringLiteral("No code here: select a code, or put the caret on the line of "
                                  "a code."));
        return;
    }
    QString category, subCode, description;
    if (!SplitCode(text, category, subCode) || !DescribeCode(text, description)) {
        ShowStatus(QStringLiteral("\"%1\" is not a code of this edition.").arg(text.left(40)));
        return;
    }
    const QString code = subCode.isEmpty() ? category : category + QLatin1Char('.') + subCode;
    if (!CurrentAccount || !CurrentAccount->IsLoaded()) {
        ShowStatus(QStringLiteral("Log in on the main window to keep favorite codes."));
        return;
    }
    try {
        const bool added = CurrentAccount->AddFavoriteCode(code);
        ShowStatus((added ? QStringLiteral("%1 added to the favorite codes of %2.")
                          : QStringLiteral("%1 is one of the favorite codes of %2 already."))
                       .arg(code, CurrentAccount->FUserName));
    } catch (const TAccountFileError& error) {
        FMessages.Information(this, QStringLiteral("The favorite codes could not be saved.\n\n%1")
                                        .arg(QString::fromStdString(error.what())));
    }
}

// Sizes the label to its text and puts it 4 pixels in from the left and bottom of the text area,
// never above its top. Each call restarts the six-second timer.
void TfrmKeyWordSearch::ShowStatus(const QString& AText) {
    FStatus->setText(AText);
    FStatus->adjustSize();
    const QWidget* area = FUi->RichEdit1;
    FStatus->move(4, std::max(0, area->height() - FStatus->height() - 4));
    FStatus->show();
    FStatus->raise();
    FStatusTimer->start();
}

void TfrmKeyWordSearch::HideStatus() {
    FStatus->hide();
    FStatusTimer->stop();
}

void TfrmKeyWordSearch::CopySelection() {
    const QString selection = FUi->RichEdit1->textCursor().selectedText();
    if (!selection.isEmpty())
        QGuiApplication::clipboard()->setText(selection);
}

// Go and Copy Code need text that splits as a code, Copy needs a selection, and Add to Favorites
// needs some code to add. The two copy-with-description entries stay enabled; ActOnCode reports in
// the status line when there is nothing to act on.
void TfrmKeyWordSearch::MenuAboutToShow() {
    QString category, subCode;
    const bool isCode = SplitCode(CodeToActOn(), category, subCode);
    Jump1->setEnabled(isCode);
    SelectCodeS1->setEnabled(isCode);
    Copy1->setEnabled(!FUi->RichEdit1->textCursor().selectedText().isEmpty());
    SelectCodeDescF111->setEnabled(true);
    CopyCodeShortDescF111->setEnabled(true);
    AddFavorite1->setEnabled(!CodeToAdd().isEmpty());
}

// Runs after a double-click has made its own word selection. The picked range is widened to the
// whole code around it, and the cursor is replaced only when the range changed.
void TfrmKeyWordSearch::WidenSelectionToCode() {
    QTextEdit* edit = FUi->RichEdit1;
    QTextCursor cursor = edit->textCursor();
    const TTextRange picked{cursor.selectionStart(),
                            cursor.selectionEnd() - cursor.selectionStart()};
    const TTextRange code = ::WidenSelectionToCode(edit->toPlainText(), picked);
    if (code == picked)
        return;
    cursor.setPosition(static_cast<int>(code.Start));
    cursor.setPosition(static_cast<int>(code.Start + code.Length), QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

// ---- The code box ------------------------------------------------------------------------

QString TfrmKeyWordSearch::CodeBoxText() const {
    // The display text shows blank mask places as "_". Turning them into spaces lets trimming and
    // splitting see only what was typed.
    QString text = FUi->edtCode->displayText();
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    return text;
}

// Selecting the first place means the next key typed replaces it.
void TfrmKeyWordSearch::ResetCodeBox() {
    FUi->edtCode->setText(kEmptyCodeBox);
    FUi->edtCode->setSelection(0, 1);
}

// When exactly one character has been typed and CountCodeChars puts it at a position other than 1,
// it is moved to the first place and the second place is selected, so typing goes on left to
// right.
void TfrmKeyWordSearch::CodeBoxKeyReleased() {
    const QString text = CodeBoxText();
    int firstPos = 0;
    QChar firstChar;
    if (CountCodeChars(text, firstPos, firstChar) == 1 && firstPos != 1) {
        FUi->edtCode->setText(firstChar + kEmptyCodeBox.mid(1));
        FUi->edtCode->setSelection(1, 1);
    }
}

// Selects the place after the characters typed, skipping the dot, which sits at index 3. Two typed
// selects place 2 and four typed selects place 5; with 8 or more the selection is left alone.
void TfrmKeyWordSearch::CodeBoxClicked() {
    int firstPos = 0;
    QChar firstChar;
    const int n = CountCodeChars(CodeBoxText(), firstPos, firstChar);
    if (n < 3)
        FUi->edtCode->setSelection(n, 1);
    else if (n < 8)
        FUi->edtCode->setSelection(n + 1, 1);
}

// Trims and upper-cases the box text before looking it up, and leaves the tree as it is.
void TfrmKeyWordSearch::GoClick() {
    HidePrompt();
    ShowCodeByText(CodeBoxText().trimmed().toUpper(), false);
    FUi->edtCode->setFocus();
}

void TfrmKeyWordSearch::JumpClick() {
    ActOnCode(TCodeAction::Go);
}

// ---- Keys, mouse and the rest ------------------------------------------------------------

bool TfrmKeyWordSearch::HandleWindowKey(int AKey) {
    // One key table for the page, the boxes and the tree. Escape closes the window only when the
    // search box had no floating panel open to hide. F5, F10 and F11 act on the code at the caret
    // or selection.
    switch (AKey) {
    case Qt::Key_Escape:
        if (!FSearchBox->HideFloatingPanels())
            reject();
        return true;
    case Qt::Key_PageUp:
        ShowPage(FCurPageIndex - 1);
        return true;
    case Qt::Key_PageDown:
        ShowPage(FCurPageIndex + 1);
        return true;
    case Qt::Key_F1:
        ShowPage(1);
        return true;
    case Qt::Key_F2:
        ShowPage(FPageNumber);
        return true;
    case Qt::Key_F3:
        GoBack();
        return true;
    case Qt::Key_F4:
        GoReview();
        return true;
    case Qt::Key_F6:
        FUi->edtCode->setFocus();
        return true;
    case Qt::Key_F7:
        FSearchBox->FocusKeywordBox();
        return true;
    case Qt::Key_F8:
        StepCode(true);
        return true;
    case Qt::Key_F9:
        StepCode(false);
        return true;
    case Qt::Key_F12:
        AskQuit();
        return true;
    case Qt::Key_F5:
        JumpClick();
        return true;
    case Qt::Key_F10:
        ActOnCode(TCodeAction::CopyCode);
        return true;
    case Qt::Key_F11:
        ActOnCode(TCodeAction::CopyCodeDesc);
        return true;
    default:
        return false;
    }
}

void TfrmKeyWordSearch::AskQuit() {
    if (AskQuitProgram(FMessages, this))
        done(TSearchResult::Quit);
}

// Key presses in the four key-taking widgets go to WindowKeyPressed, whose answer decides alone.
// Other events go to per-widget handlers, and only those that consume an event stop it.
bool TfrmKeyWordSearch::eventFilter(QObject* AWatched, QEvent* AEvent) {
    const QEvent::Type type = AEvent->type();
    if (type == QEvent::KeyPress && TakesWindowKeys(AWatched))
        return WindowKeyPressed(AWatched, static_cast<QKeyEvent*>(AEvent));
    if (AWatched == FUi->RichEdit1 || AWatched == FUi->RichEdit1->viewport()) {
        if (TextAreaEvent(AWatched, AEvent))
            return true;
    } else if (AWatched == FUi->edtCode) {
        CodeBoxEvent(AEvent);
    } else if (AWatched == FUi->TreeView1) {
        if (type == QEvent::KeyRelease)
            ShowTreeSelection();
    } else if (AWatched == FUi->pnlChapterDesc || AWatched == FUi->pnlSubChapterDesc) {
        if (DescriptionLabelEvent(static_cast<QLabel*>(AWatched), AEvent))
            return true;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

bool TfrmKeyWordSearch::TakesWindowKeys(const QObject* AWatched) const {
    return AWatched == FUi->RichEdit1 || AWatched == FUi->edtCode || AWatched == FUi->edtKeyWord ||
           AWatched == FUi->TreeView1;
}

bool TfrmKeyWordSearch::WindowKeyPressed(const QObject* AWatched, const QKeyEvent* AKey) {
    // Ctrl+D in the page, the boxes or the list (a line edit would read it as Delete).
    if (IsAddFavoriteKey(AKey)) {
        AddToFavorites();
        return true;
    }
    if (AWatched == FUi->RichEdit1) {
        HideStatus();
        if (AKey->matches(QKeySequence::Copy)) {
            CopySelection();
            return true;
        }
        return HandleWindowKey(AKey->key());
    }
    // Enter in the code box goes to its code, which shuts the suggestions itself; Escape must see
    // whether a panel was open, so it does its own hiding.
    const bool enter = AKey->key() == Qt::Key_Return || AKey->key() == Qt::Key_Enter;
    // So Enter in the tree hides the prompt, while Enter elsewhere and Escape do not.
    if (!(enter && AWatched != FUi->TreeView1) && AKey->key() != Qt::Key_Escape)
        HidePrompt();
    return HandleWindowKey(AKey->key());
}

// On the text area itself, a resize is laid out after the event through a zero timer, and the
// pointer entering hides the prompt. On its viewport the wheel turns pages instead of scrolling,
// and a double-click widens the selection once the default handling has selected a word.
bool TfrmKeyWordSearch::TextAreaEvent(const QObject* AWatched, QEvent* AEvent) {
    const QEvent::Type type = AEvent->type();
    if (AWatched == FUi->RichEdit1) {
        if (type == QEvent::Resize) // laid out once the resize has been handled
            QTimer::singleShot(0, this, &TfrmKeyWordSearch::TextAreaResized);
        else if (type == QEvent::Enter)
            HidePrompt();
        return false;
    }
    if (type == QEvent::Wheel) {
        WheelTurned(static_cast<QWheelEvent*>(AEvent)->angleDelta().y());
        AEvent->accept();
        return true;
    }
    if (type == QEvent::MouseButtonDblClick)
        QTimer::singleShot(0, this, &TfrmKeyWordSearch::WidenSelectionToCode);
    return false;
}

// The click handler runs from a zero timer, so the line edit has placed its caret first.
void TfrmKeyWordSearch::CodeBoxEvent(const QEvent* AEvent) {
    if (AEvent->type() == QEvent::KeyRelease)
        CodeBoxKeyReleased();
    else if (AEvent->type() == QEvent::MouseButtonRelease &&
             static_cast<const QMouseEvent*>(AEvent)->button() == Qt::LeftButton)
        QTimer::singleShot(0, this, &TfrmKeyWordSearch::CodeBoxClicked);
}

// A pointing hand shows over a label that has text. A left release on the chapter label jumps to
// the chapter, on the other label to the subchapter, and is consumed.
bool TfrmKeyWordSearch::DescriptionLabelEvent(QLabel* ALabel, const QEvent* AEvent) {
    const QEvent::Type type = AEvent->type();
    if (type == QEvent::Enter && !ALabel->text().isEmpty()) {
        ALabel->setCursor(Qt::PointingHandCursor);
    } else if (type == QEvent::Leave) {
        ALabel->unsetCursor();
    } else if (type == QEvent::MouseButtonRelease &&
               static_cast<const QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
        if (ALabel == FUi->pnlChapterDesc)
            JumpToChapter();
        else
            JumpToSection();
        return true;
    }
    return false;
}

void TfrmKeyWordSearch::keyPressEvent(QKeyEvent* AEvent) {
    // Escape from any other control (a check box, a button) also closes a panel first.
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier &&
        FSearchBox->HideFloatingPanels()) {
        AEvent->accept();
        return;
    }
    if (IsAddFavoriteKey(AEvent)) {
        AddToFavorites();
        AEvent->accept();
        return;
    }
    // Enter that a control left unused (the code box after Go, the result list, the page) must
    // not press the dialog's default button, which is whichever button follows the first focus
    // (the history button). A focused button takes its Enter before it comes here.
    if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) {
        AEvent->accept();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

void TfrmKeyWordSearch::reject() {
    done(TSearchResult::Back);
}

// Turning full text off unchecks and disables every condition. Turning it on enables them and
// checks Description, so a full-text search has a condition at once.
void TfrmKeyWordSearch::FullTextToggled(bool AChecked) {
    for (QCheckBox* box : {FUi->ckDescription, FUi->ckInclusion, FUi->ckIncludes, FUi->ckCodeFirst,
                           FUi->ckCodeAlso, FUi->ckExclude1, FUi->ckExclude2}) {
        box->setEnabled(AChecked);
        if (!AChecked)
            box->setChecked(false);
    }
    if (AChecked)
        FUi->ckDescription->setChecked(true);
}

// Also resets the code box. With AAlsoResults the tree, both descriptions and the page are emptied
// as well.
void TfrmKeyWordSearch::ClearKeywords(bool AAlsoResults) {
    FSearchBox->Clear();
    ResetCodeBox();
    if (!AAlsoResults)
        return;
    FUi->TreeView1->clear();
    FCurCodeItem = nullptr;
    FUi->pnlChapterDesc->clear();
    FUi->pnlSubChapterDesc->clear();
    FUi->RichEdit1->clear();
}

void TfrmKeyWordSearch::HidePrompt() {
    FSearchBox->HidePrompt();
}
