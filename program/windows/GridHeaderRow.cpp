/*
 * Paints the first row of a grid as a header: a filled cell with bold, centred, word-wrapped text.
 * HeaderCellLook shrinks the font one pixel at a time until every word fits the cell's width and
 * the wrapped text fits its height. Rows other than the first are painted the default way.
 */
#include "windows/GridHeaderRow.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The smallest pixel size a header shrinks to.
const int kSmallestHeaderPixels = 8;

// A single word wider than the cell cannot be wrapped to fit, so that check comes first. Then the
// text, wrapped to the cell width in a very tall rectangle, must be no taller than the cell.
bool Fits(const THeaderCellLook& ALook, const QSize& ACell) {
    const QFontMetrics metrics(ALook.Font);
    const QStringList words =
        ALook.Text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& word : words)
        if (metrics.horizontalAdvance(word) > ACell.width())
            return false;
    const QRect used =
        metrics.boundingRect(QRect(0, 0, ACell.width(), 100000), ALook.Flags, ALook.Text);
    return used.height() <= ACell.height();
}

} // namespace

THeaderCellLook HeaderCellLook(const QString& AText, const QFont& AGridFont, const QSize& ACell) {
    THeaderCellLook look;
    look.Fill = QColor(206, 221, 240);
    look.Font = AGridFont;
    look.Font.setBold(true);
    look.Flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    look.Text = AText;
    look.Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Shrinks only for a valid cell and a pixel-sized font; pixelSize() is -1 for a point-sized
    // font. The loop stops at 8 pixels even when the text still does not fit.
    if (ACell.isValid() && look.Font.pixelSize() > 0)
        while (look.Font.pixelSize() > kSmallestHeaderPixels && !Fits(look, ACell))
            look.Font.setPixelSize(look.Font.pixelSize() - 1);
    return look;
}

void THeaderRowDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
                               const QModelIndex& AIndex) const {
    if (AIndex.row() != 0) {
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        return;
    }
    const THeaderCellLook look = LookFor(AOption, AIndex);
    APainter->save();
    APainter->fillRect(AOption.rect, look.Fill);
    APainter->setFont(look.Font);
    APainter->setPen(AOption.palette.color(QPalette::WindowText));
    APainter->drawText(TextRoom(AOption.rect), look.Flags, look.Text);
    APainter->restore();
}

// The text keeps a margin on the left, top and right, and none at the bottom.
QRect THeaderRowDelegate::TextRoom(const QRect& ACell) {
    return ACell.adjusted(HeaderMargin, HeaderMargin, -HeaderMargin, 0);
}

THeaderCellLook THeaderRowDelegate::LookFor(const QStyleOptionViewItem& AOption,
                                            const QModelIndex& AIndex) {
    return HeaderCellLook(AIndex.data().toString(), AOption.font, TextRoom(AOption.rect).size());
}
