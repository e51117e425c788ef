/*
 * Normalises search box text and finds index terms by title prefix. SearchTextOf trims the box
 * text and capitalises a-z, and TitleStartsWith compares a title prefix the same way.
 * SearchMainTerms picks a letter group through LetterMatches and filters its main terms,
 * SearchSubTerms filters one term's sub-terms, and TrailOf climbs the parent links.
 */
#include "windows/logic/IndexSearch.h"

#include <algorithm>
#include <variant>

namespace {

bool IsTrimmed(QChar AChar) {
    // Code points up to 0x20 (blank and C0 controls) are trimmed, and so are other control
    // characters such as DEL.
    return AChar.unicode() <= 0x20 || AChar.category() == QChar::Other_Control;
}

// Only ASCII a-z change, so "é" stays as it is and titles are compared by the same rule the search
// text was made with.
QString UpperAsciiLetters(QString AText) {
    for (QChar& c : AText)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - u'a' + u'A');
    return AText;
}

} // namespace

QString SearchTextOf(const QString& ABoxText) {
    qsizetype first = 0;
    qsizetype last = ABoxText.size();
    while (first < last && IsTrimmed(ABoxText[first]))
        ++first;
    while (last > first && IsTrimmed(ABoxText[last - 1]))
        --last;
    return UpperAsciiLetters(ABoxText.mid(first, last - first));
}

bool TitleStartsWith(const QString& ATitle, const QString& ASearch) {
    if (ASearch.isEmpty())
        return true;
    // A shorter title cannot begin with the search; without this check left() would return the
    // whole title.
    if (ATitle.size() < ASearch.size())
        return false;
    // Only the prefix is capitalised: "Abscess" searched with "ABS" compares "ABS" with "ABS".
    return UpperAsciiLetters(ATitle.left(ASearch.size())) == ASearch;
}

bool LetterMatches(const QString& ALetter, QChar AFirst, TLetterRule ARule) {
    if (ALetter == QString(AFirst))
        return true;
    // Under DigitsInHash, "1" through "9" also pick the "#" group, while "0" never does.
    return ARule == TLetterRule::DigitsInHash && AFirst >= QLatin1Char('1') &&
           AFirst <= QLatin1Char('9') && ALetter == QStringLiteral("#");
}

QList<const TTerm*> SearchMainTerms(const TAlphaLetterList* ALetters, const QString& ASearch,
                                    TLetterRule ARule) {
    QList<const TTerm*> result;
    if (!ALetters)
        return result;
    if (ASearch.isEmpty()) {
        for (const auto& letter : *ALetters)
            for (const auto& term : letter->FMainTermList)
                result << term.get();
        return result;
    }
    // Only the first matching group is searched; later groups with the same letter are ignored.
    const auto letter = std::find_if(ALetters->begin(), ALetters->end(), [&](const auto& AItem) {
        return LetterMatches(AItem->FLetter, ASearch[0], ARule);
    });
    if (letter == ALetters->end())
        return result;
    for (const auto& term : (*letter)->FMainTermList)
        if (TitleStartsWith(term->FTitle, ASearch))
            result << term.get();
    return result;
}

QList<const TTerm*> SearchSubTerms(const TTerm& AItem, const QString& ASearch) {
    QList<const TTerm*> result;
    for (const auto& term : AItem.FSubTermList)
        if (TitleStartsWith(term->FTitle, ASearch))
            result << term.get();
    return result;
}

QList<const TTerm*> TrailOf(const TTerm& AItem) {
    QList<const TTerm*> trail;
    for (const TTerm* term = &AItem; term;) {
        trail.prepend(term);
        // Climbing stops when the parent variant holds something other than a term, such as the
        // letter.
        TTerm* const* parent = std::get_if<TTerm*>(&term->FParent);
        term = parent ? *parent : nullptr;
    }
    return trail;
}
