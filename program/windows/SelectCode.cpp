/*
 * A modal dialog that lists the reportable codes beneath the code set as its header. The opener
 * calls SetCodeHeader, then GetAllAvailableCodes to fill FCodeList and FDescList. Each show made
 * by the program runs FillCodeList, and the filter box reruns it on every edit. Selecting a row
 * shows the row's short description; the copy buttons and a double-click put a code, a description
 * or both on the clipboard and record FSelectedCode.
 */
#include "windows/SelectCode.h"

#include "engine/CodeQueries.h"
#include "engine/EngineGlobals.h"
#include "engine/Waiting.h"
#include "ui_SelectCode.h"
#include "windows/KeyboardState.h"
#include "windows/MessageService.h"
#include "windows/ModalResults.h"
#include "windows/ScreenFit.h"
#include "windows/WindowStyle.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>

TfrmSelectCode::TfrmSelectCode(TMessageService& AMessages, QWidget* AParent)
    : QDialog(AParent, DialogWindowFlags), FUi(new Ui::TfrmSelectCode), FMessages(AMessages) {
    FUi->setupUi(this);
    setWindowTitle(QStringLiteral("Please Select Reportable Code "));
    // The design client size. On a smaller screen the controls move into a scroll area and the
    // dialog opens maximised.
    ScrollWhenTooLarge(this, QSize(1062, 457));
    setFont(TahomaFont(11, false));
    SetBackgroundColor(this, TColors::SkyBlue);
    for (QWidget* label : {FUi->Label1, FUi->Label2})
        label->setFont(TahomaFont(13));
    FUi->Label3->setFont(TahomaFont(11));
    FUi->Edit1->setReadOnly(true);
    QPalette header = FUi->Edit1->palette();
    header.setColor(QPalette::Base, TColors::Silver);
    FUi->Edit1->setPalette(header);
    FUi->Edit3->setReadOnly(true);
    SetTextColor(FUi->Label4, TColors::Red);

    QTreeWidget* list = FUi->ListView1;
    list->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description")});
    list->setColumnWidth(0, 80);
    list->setColumnWidth(1, 900);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setFont(PixelFont(QStringLiteral("Courier New"), 14));
    // Descriptions are shown whole: the column widens to the longest one and the list scrolls
    // sideways to it (each row's tooltip holds it too), and the list is exactly as tall as the
    // whole rows it shows, so that no row is cut at its foot.
    list->setUniformRowHeights(true);
    list->setTextElideMode(Qt::ElideNone);
    list->header()->setStretchLastSection(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Row height is the font height plus 4 pixels, and FillCodeList gives every row this height.
    // The list is then cut to whole rows. Example: a 310-pixel list with 60 pixels of frame,
    // header and scroll bar and 20-pixel rows gives (310 - 60) / 20 = 12 rows, so the list becomes
    // 60 + 240 = 300 pixels high. At least one row is always kept.
    FRowHeight = QFontMetrics(list->font()).height() + 4;
    const int chrome = 2 * list->frameWidth() + list->header()->sizeHint().height() +
                       list->horizontalScrollBar()->sizeHint().height();
    const int rows = std::max(1, (list->height() - chrome) / FRowHeight);
    list->resize(list->width(), chrome + rows * FRowHeight);

    // Typed text is upper-cased in place with the cursor kept where it was. setText does not raise
    // textEdited again, so this does not recurse.
    connect(FUi->Edit2, &QLineEdit::textEdited, this, [this](const QString& AText) {
        const QString upper = AText.toUpper();
        if (upper != AText) {
            const int position = FUi->Edit2->cursorPosition();
            FUi->Edit2->setText(upper);
            FUi->Edit2->setCursorPosition(position);
        }
        FillCodeList();
    });
    connect(list, &QTreeWidget::itemSelectionChanged, this, &TfrmSelectCode::SelectionChanged);
    connect(list, &QTreeWidget::itemDoubleClicked, this, &TfrmSelectCode::RowDoubleClicked);
    connect(FUi->Button1, &QPushButton::clicked, this, [this] { CopyClicked(TCopy::Code); });
    connect(FUi->Button3, &QPushButton::clicked, this, [this] { CopyClicked(TCopy::LongDesc); });
    connect(FUi->Button4, &QPushButton::clicked, this,
            [this] { CopyClicked(TCopy::CodeLongDesc); });
    connect(FUi->Button5, &QPushButton::clicked, this, [this] { CopyClicked(TCopy::ShortDesc); });
    connect(FUi->Button6, &QPushButton::clicked, this,
            [this] { CopyClicked(TCopy::CodeShortDesc); });
    connect(FUi->Button2, &QPushButton::clicked, this, [this] { done(TDialogResult::Cancel); });
}

TfrmSelectCode::~TfrmSelectCode() = default;

void TfrmSelectCode::SetCodeHeader(const QString& AHeader) {
    FUi->Edit1->setText(AHeader.size() == 3 ? AHeader + QLatin1Char('.') : AHeader);
}

// An unknown code returns 0 and leaves both lists as they were. Otherwise both lists are cleared
// before GetAllValideCodes refills them.
int TfrmSelectCode::GetAllAvailableCodes() {
    // The header may end in a full stop (a category); the code queries take it without.
    QString code = FUi->Edit1->text();
    if (code.endsWith(QLatin1Char('.')))
        code.chop(1);
    const TCodeInfo* node = FindCode(code);
    if (!node)
        return 0;
    FCodeList.clear();
    FDescList.clear();
    node->GetAllValideCodes(FCodeList, FDescList);
    return static_cast<int>(FCodeList.size());
}

QString TfrmSelectCode::GetShortDesc(const QString& ACode, const QString& AFallback) const {
    // Blocks until the short-description load has finished. If there is then no map, or no entry
    // for ACode, AFallback is returned; every caller here passes the long description.
    WaitWhileLoading(ShortDescLoadState);
    if (!ShortDescMap)
        return AFallback;
    return ShortDescMap->value(ACode, AFallback);
}

void TfrmSelectCode::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // Shows made by show or exec are not spontaneous, so the list is rebuilt when the dialog is
    // opened, not when the window system merely re-exposes it.
    if (!AEvent->spontaneous())
        FillCodeList();
}

void TfrmSelectCode::FillCodeList() {
    QTreeWidget* list = FUi->ListView1;
    list->clear();
    int counts[4] = {0, 0, 0, 0}; // codes of 4, 5, 6 and 7 characters
    const QString filter = FUi->Edit2->text().trimmed();
    // The filter is matched after the header. Example: header "A00." and filter "1" give prefix
    // "A00.1", and only codes at least five characters long that pass CompareLeading on those five
    // are listed. An empty filter lists every code.
    const QString prefix = FUi->Edit1->text() + filter;
    int rows = 0;
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (qsizetype i = 0; i < FCodeList.size(); ++i) {
        const QString& code = FCodeList[i];
        if (!filter.isEmpty() &&
            (code.size() < prefix.size() ||
             CompareLeading(code, prefix, static_cast<int>(prefix.size()), true, false) != 0))
            continue;
        const QString desc = FDescList.value(i);
        widest = std::max(widest, metrics.horizontalAdvance(desc));
        auto* item = new QTreeWidgetItem(list, {code, desc});
        item->setForeground(0, TColors::Green);
        item->setForeground(1, TColors::WindowText);
        item->setSizeHint(0, QSize(0, FRowHeight));
        item->setToolTip(0, desc);
        item->setToolTip(1, desc);
        ++rows;
        // Lengths 5 to 8 fall into counts[0] to counts[3]; for example, a code 6 characters long
        // goes to counts[1]. A code of any other length is listed but counted only in the total.
        const qsizetype length = code.size();
        if (length >= 5 && length <= 8)
            ++counts[length - 5];
    }
    // At least the designed 900 pixels, wider when a description needs it (with the room the
    // style leaves around a cell's text).
    list->setColumnWidth(1, std::max(900, widest + 16));
    FUi->Label3->setText(
        QStringLiteral("Total: %1    (4 chars code: %2    5 chars code: %3    6 chars code: %4    "
                       "7 chars code: %5)")
            .arg(rows)
            .arg(counts[0])
            .arg(counts[1])
            .arg(counts[2])
            .arg(counts[3]));
}

// Reads the first selected row; the list allows at most one selection.
bool TfrmSelectCode::SelectedRow(QString& ACode, QString& ADesc) const {
    const QList<QTreeWidgetItem*> selected = FUi->ListView1->selectedItems();
    if (selected.isEmpty())
        return false;
    ACode = selected.first()->text(0);
    ADesc = selected.first()->text(1);
    return true;
}

void TfrmSelectCode::SelectionChanged() {
    QString code, desc;
    if (SelectedRow(code, desc))
        FUi->Edit3->setText(code + QStringLiteral("  ") + GetShortDesc(code, desc));
}

void TfrmSelectCode::CopyClicked(TCopy AWhat) {
    QString code, desc;
    if (!SelectedRow(code, desc)) {
        FMessages.Information(this, QStringLiteral("Please select code first!"));
        return;
    }
    QString text;
    switch (AWhat) {
    case TCopy::Code:
        text = code;
        break;
    case TCopy::LongDesc:
        text = desc;
        break;
    case TCopy::CodeLongDesc:
        text = code + QStringLiteral("  ") + desc;
        break;
    case TCopy::ShortDesc:
        text = GetShortDesc(code, desc);
        break;
    case TCopy::CodeShortDesc:
        text = code + QStringLiteral("  ") + GetShortDesc(code, desc);
        break;
    }
    QGuiApplication::clipboard()->setText(text);
    FSelectedCode = code;
    // Without Ctrl the dialog stays open after copying, so several copies can be made; with Ctrl
    // held it closes with Ok.
    if (CtrlKeyDown())
        done(TDialogResult::Ok);
}

void TfrmSelectCode::RowDoubleClicked() {
    QString code, desc;
    if (!SelectedRow(code, desc))
        return;
    QGuiApplication::clipboard()->setText(code + QStringLiteral("  ") + desc);
    FSelectedCode = code;
    done(TDialogResult::Ok);
}

// Escape and the window's close button end with Cancel, as Close does, instead of QDialog's own
// reject result.
void TfrmSelectCode::reject() {
    done(TDialogResult::Cancel);
}
