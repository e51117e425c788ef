/*
 * Splits and trims text by UTF-16 code unit. SplitDelimitedText walks the text once, handing
 * quoted parts to ReadQuoted and taking any other item up to a blank, a control character or the
 * delimiter. The trims drop code units up to U+0020 at both ends.
 */
#include "engine/DelimitedText.h"

static bool IsBlankOrControl(QChar c) {
    return c.unicode() >= 1 && c.unicode() <= 0x20;
}

QString TrimControl(const QString& AText) {
    const QStringView trimmed = TrimControlView(AText);
    // The view points into AText, so its offset from AText's start gives the position for mid.
    return AText.mid(trimmed.data() - AText.data(), trimmed.size());
}

QStringView TrimControlView(QStringView AText) {
    qsizetype begin = 0, end = AText.size();
    while (begin < end && AText[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && AText[end - 1].unicode() <= 0x20)
        --end;
    return AText.mid(begin, end - begin);
}

// Reads a quoted part starting at the opening quote; stops after the closing quote or at the
// end of the text when the quote is never closed.
static QString ReadQuoted(const QString& AText, qsizetype& APos) {
    const QChar quote = QLatin1Char('"');
    QString result;
    ++APos;
    while (APos < AText.size()) {
        if (AText[APos] == quote) {
            // A doubled quote stands for one quote: "say ""hi""" reads as say "hi".
            if (APos + 1 < AText.size() && AText[APos + 1] == quote) {
                result += quote;
                APos += 2;
                continue;
            }
            ++APos;
            return result;
        }
        result += AText[APos++];
    }
    return result;
}

QStringList SplitDelimitedText(const QString& AText, QChar ADelimiter) {
    QStringList items;
    qsizetype pos = 0;
    const qsizetype size = AText.size();
    auto skipBlanks = [&] {
        while (pos < size && IsBlankOrControl(AText[pos]))
            ++pos;
    };
    skipBlanks();
    while (pos < size) {
        if (AText[pos] == QLatin1Char('"')) {
            items << ReadQuoted(AText, pos);
        } else {
            const qsizetype start = pos;
            while (pos < size && AText[pos].unicode() > 0x20 && AText[pos] != ADelimiter)
                ++pos;
            items << AText.mid(start, pos - start);
        }
        skipBlanks();
        // After an item, one delimiter is taken together with the blanks around it. Thus "a,,b"
        // gives a, an empty item and b, and "a b" gives a and b, because a blank also ends an
        // item.
        if (pos < size && AText[pos] == ADelimiter) {
            if (pos + 1 == size)
                items << QString(); // a trailing delimiter ends with an empty item
            ++pos;
            skipBlanks();
        }
    }
    return items;
}
