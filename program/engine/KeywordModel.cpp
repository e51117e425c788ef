/*
 * Makes the upper-case key that distinct keywords are sorted by, and keeps one code's keywords in
 * case-insensitive order without repeats. A keyword that belongs after the last one is appended
 * directly; any other goes through a binary search.
 */
#include "engine/KeywordModel.h"

#include <algorithm>

QString KeywordSortKey(const QString& AKeyword) {
    const char16_t* units = reinterpret_cast<const char16_t*>(AKeyword.utf16());
    // One unit at 0x80 or above sends the whole text through QString::toUpper. Otherwise each a to
    // z drops by 32 and every other unit stays, so "ab-1" becomes "AB-1".
    if (std::any_of(units, units + AKeyword.size(), [](char16_t c) { return c >= 0x80; }))
        return AKeyword.toUpper();
    QString upper(AKeyword.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(upper.data());
    for (qsizetype i = 0; i < AKeyword.size(); ++i)
        out[i] = units[i] >= u'a' && units[i] <= u'z' ? char16_t(units[i] - 32) : units[i];
    return upper;
}

bool TCodeKeywords::AddKeyword(const QString& AKeyword) {
    const auto less = [](const QString& A, const QString& B) {
        return A.compare(B, Qt::CaseInsensitive) < 0;
    };
    // A keyword file lists each code's keywords in order, so most keywords go after the last.
    if (FKeywords.isEmpty() || less(FKeywords.back(), AKeyword)) {
        FKeywords.append(AKeyword);
        return true;
    }
    const auto at = std::lower_bound(FKeywords.begin(), FKeywords.end(), AKeyword, less);
    if (at != FKeywords.end() && at->compare(AKeyword, Qt::CaseInsensitive) == 0)
        return false;
    FKeywords.insert(at, AKeyword);
    return true;
}
