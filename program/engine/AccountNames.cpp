/*
 * Maps user names to account file names and back through base64, and wraps base64 text into lines.
 * The name's UTF-8 bytes are base64-encoded, switching to the URL-safe alphabet when the standard
 * one produces '/', a character that cannot appear in a file name. Decoding folds both alphabets
 * back to the standard one before decoding. AccountFileNameFits checks the whole file name against
 * a 255-byte limit.
 */
#include "engine/AccountNames.h"

#include <QStringDecoder>

namespace {
constexpr qsizetype kMaxFileNameBytes = 255;
}

QString WrappedBase64(const QByteArray& ABytes) {
    const QString plain = QString::fromLatin1(ABytes.toBase64());
    QString wrapped;
    // Splits the text into lines of 76 characters joined by CRLF, with no break after the last
    // line. For example, 100 characters become 76, CRLF, 24.
    for (qsizetype i = 0; i < plain.size(); i += 76) {
        if (i > 0)
            wrapped += QStringLiteral("\r\n");
        wrapped += plain.mid(i, 76);
    }
    return wrapped;
}

QString AccountFileName(const QString& AUserName) {
    QByteArray stem = AUserName.toUtf8().toBase64();
    // The URL-safe alphabet is used only when a '/' occurs. A stem that contains only '+' keeps
    // the standard alphabet.
    if (stem.contains('/'))
        stem = AUserName.toUtf8().toBase64(QByteArray::Base64UrlEncoding);
    return QString::fromLatin1(stem) + AccountFileExtension;
}

QString DecodeAccountFileStem(const QString& AStem) {
    QByteArray text;
    // '-' and '_' map back to '+' and '/'. Any character outside both alphabets, such as a stray
    // dot, is dropped.
    for (const QChar c : AStem) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            u == '+' || u == '/' || u == '=')
            text += static_cast<char>(u);
        else if (u == '-')
            text += '+';
        else if (u == '_')
            text += '/';
    }
    const QByteArray bytes = QByteArray::fromBase64(text);
    // A name may begin with U+FEFF: it is a character of the name, not a byte-order mark.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                    QStringConverter::Flag::ConvertInitialBom);
    QString name = utf8(bytes);
    // Bytes that are not valid UTF-8 fall back to Latin-1, so every stem decodes to some name.
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return name;
}

bool AccountFileNameFits(const QString& AUserName) {
    return AccountFileName(AUserName).toUtf8().size() <= kMaxFileNameBytes;
}
