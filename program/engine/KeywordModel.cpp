#include "engine/KeywordModel.h"

#include <algorithm>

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
