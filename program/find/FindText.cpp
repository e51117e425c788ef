/*
 * Turns text into lower-case words for the find index and for queries, and holds the small helpers
 * that share that folding. FindWords first folds accents and possessives through the text helpers,
 * then reads the text one character at a time, with a fast path for pure ASCII. IsFindStopWord
 * checks a fixed set built once, and FindKeyWords combines the two. CodeKeyOf normalises a typed
 * code, and WithoutParentheses drops bracketed text.
 */
#include "find/FindText.h"

#include "engine/TextHelpers.h"

#include <QSet>

#include <algorithm>

QStringList FindWords(const QString& AText) {
    // Most texts are plain ASCII: nothing to unaccent, and no Unicode tables needed to read them.
    const bool ascii = IsAscii(AText);
    QString text = ascii ? AText : WithoutAccents(AText);
    // Possessives are removed only when the text holds an apostrophe at all.
    if (std::any_of(text.begin(), text.end(), IsApostrophe))
        text = WithoutPossessives(text);
    QStringList words;
    QString word;
    // "pre-eclampsia" is also written "preeclampsia": a hyphenated pair of letter words gives
    // the joined word after its parts.
    QString beforeHyphen;
    const auto isLetters = [](const QString& AWord) {
        return std::all_of(AWord.begin(), AWord.end(),
                           [](QChar AChar) { return AChar.isLetter(); });
    };
    // Ends the current word, adding the joined form when it was the second part of a hyphenated
    // letter pair. beforeHyphen is cleared each time, so only neighbouring pairs join:
    // "x-ray-like" gives x, ray, xray, like, raylike.
    const auto flush = [&] {
        if (!word.isEmpty()) {
            words.append(word);
            if (!beforeHyphen.isEmpty() && isLetters(word))
                words.append(beforeHyphen + word);
        }
        beforeHyphen.clear();
        word.clear();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (ascii) {
            const char16_t u = c.unicode();
            // In ASCII text, letters and digits are added directly, with lower case made by
            // arithmetic. Every other character falls through to the apostrophe, hyphen and
            // separator rules.
            if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')) {
                word += c;
                continue;
            }
            if (u >= u'A' && u <= u'Z') {
                word += QChar(u + (u'a' - u'A'));
                continue;
            }
        } else if (c.isLetterOrNumber()) {
            word += c.toLower();
            continue;
        }
        // The possessives are gone: an apostrophe between letters joins them (o'clock), any
        // other ends the word.
        if (IsApostrophe(c) && !word.isEmpty() && i + 1 < n && text[i + 1].isLetterOrNumber())
            continue;
        // A hyphen pairs two words only when the word before it is all letters and a letter
        // follows: "type-2" gives type and 2, with no joined word.
        if (c == QLatin1Char('-') && !word.isEmpty() && isLetters(word) && i + 1 < n &&
            text[i + 1].isLetter()) {
            const QString first = word;
            flush();
            beforeHyphen = first;
            continue;
        }
        flush();
    }
    // The last word has no separator after it.
    flush();
    return words;
}

bool IsFindStopWord(const QString& AWord) {
    static const QSet<QString> stopWords = [] {
        QSet<QString> set;
        for (const char* word : {"a",     "an",   "and",  "are",  "as",    "at",      "be",   "by",
                                 "for",   "from", "in",   "into", "is",    "it",      "its",  "of",
                                 "on",    "or",   "the",  "to",   "with",  "without", "w",    "due",
                                 "other", "than", "that", "this", "which", "these",   "such", "s"})
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return stopWords.contains(AWord);
}

QStringList FindKeyWords(const QString& AText) {
    QStringList words = FindWords(AText);
    words.removeIf([](const QString& AWord) { return IsFindStopWord(AWord); });
    return words;
}

// Points are dropped wherever they stand, but any other non-ASCII or non-alphanumeric character,
// an inner blank included, makes the key empty. For example, " e11.9 " gives "E119", while "E 11",
// "11E" and "E" give empty.
QString CodeKeyOf(const QString& AText) {
    QString key;
    for (const QChar c : AText.trimmed()) {
        if (c == QLatin1Char('.'))
            continue;
        if (c.unicode() >= 128 || !c.isLetterOrNumber())
            return {};
        key += c.toUpper();
    }
    if (key.size() < 2 || key.size() > 7 || !key[0].isLetter() || !key[1].isDigit())
        return {};
    return key;
}

// Depth counting drops nested groups whole, and an opening sign that is never closed drops the
// rest of the text. A closing sign with no opening one is kept. "a (b (c) d) e" gives "a  e".
// Without ABrackets, '[' and ']' stay as plain text.
QString WithoutParentheses(const QString& AText, bool ABrackets) {
    QString text;
    text.reserve(AText.size());
    int depth = 0;
    for (const QChar c : AText) {
        if (c == QLatin1Char('(') || (ABrackets && c == QLatin1Char('[')))
            ++depth;
        else if ((c == QLatin1Char(')') || (ABrackets && c == QLatin1Char(']'))) && depth > 0)
            --depth;
        else if (depth == 0)
            text += c;
    }
    return text;
}
