/*
 * Fills a TTermLevelWindow's grid with one page of a table's terms. Row 0 is a header row whose
 * texts depend on FType. Each row after it is a term: a "+" marker when it has sub-terms, its
 * title holding the term pointer, and six code cells. FormShow sets the header, searches, and for
 * a table of one main term steps into that term. It then sizes the columns and derives the page
 * length from the viewport height less the header row. The other overrides answer the base class's
 * virtual hooks: the term at hand, double-clicks, F5 and the pop-up menu.
 */
#include "windows/DrugNeopSearch.h"

#include "ui_DrugNeopSearch.h"
#include "windows/GridHeaderRow.h"
#include "windows/WindowStyle.h"
#include "windows/logic/IndexCodeText.h"
#include "windows/logic/Paging.h"

#include <QHeaderView>
#include <QMenu>

#include <algorithm>
#include <array>

namespace {

// The eight columns are the sub-term marker, the title and six code cells.
const int kColumnCount = 8;
const int kTitleColumn = 1;

// The grid's own header texts, one per column.
using THeaderTexts = std::array<const char*, kColumnCount>;
// The leading line break in two of these headers puts their text on the header row's second line.
const THeaderTexts kDrugHeaders = {
    "",
    "\r\nSubstance",
    "Poisoning, Accidental unintentional",
    "Poisoning, Intentional self-harm",
    "Poisoning, Assault",
    "Poisoning, Undetermined",
    "Adverse effect",
    "\r\nUnderdosing",
};
// The neoplasm header leaves both the marker and the title column blank.
const THeaderTexts kNeoplasmHeaders = {
    "",           "",       "Malignant Primary",  "Malignant Secondary",
    "Ca in situ", "Benign", "Uncertain Behavior", "Unspecified Behavior",
};

QTableWidgetItem* TextItem(const QString& AText) {
    auto* item = new QTableWidgetItem(AText);
    // Cells are enabled and selectable but never editable.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

TfrmDrugNeopSearch::TfrmDrugNeopSearch(TMessageService& AMessages, TCodeOpener AOpenCode,
                                       QWidget* AParent)
    : TTermLevelWindow(AMessages, std::move(AOpenCode), AParent), FUi(new Ui::TfrmDrugNeopSearch) {
    // Ties this file's title column to the base class's, which the base uses too.
    static_assert(kTitleColumn == TitleColumn);
    FUi->setupUi(this);
    QTableWidget* grid = FUi->StringGrid1;
    // The viewport's resizes re-page: it has its new size only once the grid has laid it out.
    SetUpLevelWindow({FUi->plTitle, FUi->pnlTree, FUi->TreeView1, FUi->Panel1, FUi->lbLevel,
                      FUi->edtMain, FUi->Button1, FUi->lbCount, grid, grid->viewport(), FUi->Panel4,
                      FUi->btnBack, FUi->btnBackMain, FUi->btnPrior, FUi->lbPage, FUi->btnNext});

    grid->setFont(PixelFont(QStringLiteral("Courier New"), 13));
    // The delegate draws the grid's own header row.
    grid->setItemDelegate(new THeaderRowDelegate(grid));
    grid->setWordWrap(false);
    // A minimum of 1 lets the fixed widths and heights set below be smaller than Qt's default
    // minimum.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Both entries are enabled per cell in PopupMenu1Popup each time the menu opens.
    ViewCode1 = AddMenuEntry("ViewCode1", QStringLiteral("View Code (F5)"));
    ViewSubTermS1 = AddMenuEntry("ViewSubTermS1", QStringLiteral("View Sub-Term (&F11)"));
    connect(ViewCode1, &QAction::triggered, this, &TfrmDrugNeopSearch::ViewCode);
    connect(ViewSubTermS1, &QAction::triggered, this, &TfrmDrugNeopSearch::ViewSubTerm);
}

TfrmDrugNeopSearch::~TfrmDrugNeopSearch() = default;

void TfrmDrugNeopSearch::FormShow() {
    SetHeaderRow();
    if (FType == TTermData::NeoplasmTable) {
        FUi->plTitle->setText(QStringLiteral("Neoplasms Alphabetical Search"));
        FUi->btnBackMain->setText(QStringLiteral("Back To Level #1"));
    } else {
        FUi->plTitle->setText(QStringLiteral("Drugs & Chemicals Alphabetical Search"));
    }
    Search();
    // Only the first window, which has no FCurItem, steps in, and only when the search found
    // exactly one term. The second Search then lists that term's sub-terms, and "Back To Level #1"
    // is hidden because this level is already the first.
    if (!FCurItem && FItemList.size() == 1) {
        // A table of one main term (the neoplasm table) opens on that term's sub-terms.
        FCurItem = FItemList.first();
        Search();
        FUi->btnBackMain->hide();
    }
    ShowLevel(false);
    // The grid takes the room of the panels hidden above at once, and the page size follows
    // the grid's height with this table's header row (the resizes before showing did not know
    // the table yet).
    layout()->activate();
    SetColumnWidths();
    // For example, a viewport of 536 pixels less the neoplasm header of 36 leaves 500 pixels, room
    // for 25 rows of 20.
    FLinesPerPage = LinesPerPageFor(FUi->StringGrid1->viewport()->height() - HeaderHeight(),
                                    DataRowHeight, FLinesPerPage);
    RenderPage();
    FUi->StringGrid1->setFocus();
}

void TfrmDrugNeopSearch::SetHeaderRow() {
    QTableWidget* grid = FUi->StringGrid1;
    // Cutting to one row drops all data rows and keeps the header row.
    grid->setRowCount(1);
    const THeaderTexts& texts = FType == TTermData::NeoplasmTable ? kNeoplasmHeaders : kDrugHeaders;
    for (int column = 0; column < kColumnCount; ++column)
        grid->setItem(0, column,
                      TextItem(QString::fromLatin1(texts[static_cast<std::size_t>(column)])));
    grid->setRowHeight(0, HeaderHeight());
}

void TfrmDrugNeopSearch::SetColumnWidths() {
    QTableWidget* grid = FUi->StringGrid1;
    grid->setColumnWidth(0, 20);
    // The other columns take 20 + 6 × 100 = 620 pixels, and 630 leaves 10 to spare. A viewport of
    // 1000 gives a 370-pixel title column; below 730 the title stays at 100 and the horizontal
    // scroll bar appears.
    grid->setColumnWidth(kTitleColumn, std::max(100, grid->viewport()->width() - 630));
    for (int column = 2; column < kColumnCount; ++column)
        grid->setColumnWidth(column, 100);
}

void TfrmDrugNeopSearch::ShowTerms(const QList<const TTerm*>& APageTerms) {
    QTableWidget* grid = FUi->StringGrid1;
    // The current column carries over between pages; with none, the title column is used.
    const int column = grid->currentColumn() < 0 ? kTitleColumn : grid->currentColumn();
    // Updates are off while rows are rebuilt and turned back on at the end.
    grid->setUpdatesEnabled(false);
    grid->setRowCount(1);
    // The header row is made current while the data rows are gone.
    grid->setCurrentCell(0, column);
    for (const TTerm* term : APageTerms) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        grid->setRowHeight(row, DataRowHeight);
        grid->setItem(row, 0,
                      TextItem(term->FSubTermList.empty() ? QString() : QStringLiteral("+")));
        QTableWidgetItem* title = TextItem(term->GetFullTitle(false));
        // The pointer is stored as void*; TermAtHand casts it back to a const TTerm.
        title->setData(Qt::UserRole,
                       QVariant::fromValue(const_cast<void*>(static_cast<const void*>(term))));
        grid->setItem(row, kTitleColumn, title);
        // Code cells 0 to 5 go to grid columns 2 to 7.
        for (int cell = 0; cell < 6; ++cell)
            grid->setItem(row, cell + 2,
                          TextItem(term->FCodesInCell[static_cast<std::size_t>(cell)]));
    }
    // The first data row is current, never the header row, so Enter and F5 act at once.
    if (grid->rowCount() > 1)
        grid->setCurrentCell(1, column);
    grid->setUpdatesEnabled(true);
}

void TfrmDrugNeopSearch::FormResize() {
    SetColumnWidths();
    QTableWidget* grid = FUi->StringGrid1;
    const int row = grid->currentRow();
    const int column = std::max(grid->currentColumn(), 0);
    // RepageKeeping works on data-row indexes, so the header row is taken off first (-1 when the
    // header or nothing is current). Adding 1 turns the result back into a grid row.
    const int newRow = RepageKeeping(row >= 1 ? row - 1 : -1,
                                     grid->viewport()->height() - HeaderHeight(), DataRowHeight) +
                       1;
    // A row past the grid's end is not made current.
    if (newRow < grid->rowCount())
        grid->setCurrentCell(newRow, column);
}

const TTerm* TfrmDrugNeopSearch::TermAtHand() const {
    const QTableWidget* grid = FUi->StringGrid1;
    // The header row (0), or no current row (-1), has no term.
    if (grid->currentRow() < 1)
        return nullptr;
    const QTableWidgetItem* title = grid->item(grid->currentRow(), kTitleColumn);
    return title ? static_cast<const TTerm*>(title->data(Qt::UserRole).value<void*>()) : nullptr;
}

std::unique_ptr<TTermLevelWindow> TfrmDrugNeopSearch::NewSubTermWindow() {
    // The sub-term window shares this window's message service and code opener and is parented on
    // this one.
    return std::make_unique<TfrmDrugNeopSearch>(FMessages, FOpenCode, this);
}

bool TfrmDrugNeopSearch::KeepsOpenOnBackToMainTerm() const {
    // True only in the neoplasm table while the current item is a level-0 term.
    return FType == TTermData::NeoplasmTable && FCurItem && FCurItem->FLevel == 0;
}

void TfrmDrugNeopSearch::EnterList() {
    QTableWidget* grid = FUi->StringGrid1;
    grid->setFocus();
    // With no data rows, only the focus moves.
    if (grid->rowCount() > 1)
        grid->setCurrentCell(1, grid->currentColumn() < 0 ? kTitleColumn : grid->currentColumn());
}

bool TfrmDrugNeopSearch::HandleViewKey(int AKey) {
    // Only F5 is claimed; false leaves other keys to the base class.
    if (AKey != Qt::Key_F5)
        return false;
    ViewCode();
    return true;
}

void TfrmDrugNeopSearch::ListDoubleClick(const QPoint& APos) {
    QTableWidget* grid = FUi->StringGrid1;
    const QModelIndex index = grid->indexAt(APos);
    if (!index.isValid())
        return;
    grid->setCurrentCell(index.row(), index.column());
    // A code cell views its code; a title cell with a term opens its sub-terms; other cells only
    // become current.
    if (IsCodeCell(index.row(), index.column()))
        ViewCode();
    else if (index.column() == kTitleColumn && TermAtHand())
        ViewSubTerm();
}

void TfrmDrugNeopSearch::PopupMenu1Popup() {
    const QTableWidget* grid = FUi->StringGrid1;
    const QTableWidgetItem* cell = grid->currentItem();
    // View Code is enabled only on a code cell whose text IndexCodeText reads as a code.
    ViewCode1->setEnabled(IsCodeCell(grid->currentRow(), grid->currentColumn()) && cell &&
                          IndexCodeText(cell->text()).has_value());
    const TTerm* term = TermAtHand();
    ViewSubTermS1->setEnabled(term && !term->FSubTermList.empty());
}

void TfrmDrugNeopSearch::ViewCode() {
    // With no current cell, nothing opens.
    if (const QTableWidgetItem* cell = FUi->StringGrid1->currentItem())
        ViewCodeText(cell->text());
}
