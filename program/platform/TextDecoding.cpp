/*
 * Decodes a file's bytes to text. A UTF-8 or UTF-16 byte-order mark picks that encoding; otherwise
 * strict UTF-8 is tried. Any decoding error falls back to Latin-1, which maps each byte to one
 * character and cannot fail.
 */
#include "platform/TextDecoding.h"

#include <QStringDecoder>

#include <optional>

namespace {
std::optional<QString> DecodeStrictly(QStringConverter::Encoding AEncoding, QByteArrayView ABytes) {
    // The caller has taken off the one byte-order mark it looked at; a further U+FEFF is text.
    QStringDecoder decoder(AEncoding, QStringConverter::Flag::Stateless |
                                          QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(ABytes);
    // isValidUtf16 also rejects unpaired surrogates, which the decoder may let through.
    if (decoder.hasError() || !text.isValidUtf16())
        return std::nullopt;
    return text;
}
} // namespace

QString DecodeFileText(const QByteArray& ABytes) {
    std::optional<QString> text;
    // A UTF-16 mark is trusted only with an even byte count; an odd one is tried as UTF-8 instead.
    if (ABytes.startsWith("\xEF\xBB\xBF"))
        text = DecodeStrictly(QStringConverter::Utf8, QByteArrayView(ABytes).sliced(3));
    else if (ABytes.startsWith("\xFF\xFE") && ABytes.size() % 2 == 0)
        text = DecodeStrictly(QStringConverter::Utf16LE, QByteArrayView(ABytes).sliced(2));
    else if (ABytes.startsWith("\xFE\xFF") && ABytes.size() % 2 == 0)
        text = DecodeStrictly(QStringConverter::Utf16BE, QByteArrayView(ABytes).sliced(2));
    else
        text = DecodeStrictly(QStringConverter::Utf8, ABytes);
    return text ? *text : QString::fromLatin1(ABytes);
}
