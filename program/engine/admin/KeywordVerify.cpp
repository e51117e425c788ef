/*
 * Builds a review listing that puts each distinct keyword above the codes of the entries carrying
 * it, and writes it beside the arranged keyword file. KeywordVerifyLines indexes the whole list
 * once into a hash from comparison form to entry positions, then walks the distinct keywords in
 * their given order. ExtractKeywordsForVerify must reload the program's global keyword list from
 * the arranged file first, because that global CodeKeywordsList is what the listing is built from.
 */
#include "engine/admin/KeywordVerify.h"

#include "engine/EngineGlobals.h"

#include <QHash>

#include <vector>

namespace {

// The form in which two keywords compare: upper case, a hyphen read as a blank.
QString MatchKey(const QString& AKeyword) {
    return AKeyword.toUpper().replace(QLatin1Char('-'), QLatin1Char(' '));
}

} // namespace

QString VerifyFileName(const QString& AArrangedFile) {
    return AArrangedFile + QStringLiteral("-Verify.txt");
}

QStringList KeywordVerifyLines(const TCodeKeywordsList& AList, const QStringList& ADistinct) {
    // The entries that carry each keyword, found once for the whole list rather than by
    // walking every entry for every distinct keyword.
    QHash<QString, std::vector<int>> carriers;
    for (int i = 0; i < static_cast<int>(AList.size()); ++i)
        for (const QString& keyword : AList[static_cast<std::size_t>(i)]->FKeywords) {
            std::vector<int>& entries = carriers[MatchKey(keyword)];
            // An entry holding the same keyword twice, or two spellings with one comparison form
            // such as "X-RAY" and "x ray", is recorded once; since i only grows, a repeat can only
            // be the last position stored.
            if (entries.empty() || entries.back() != i)
                entries.push_back(i);
        }
    const QString indent(9, QLatin1Char(' '));
    QStringList out;
    for (const QString& keyword : ADistinct) {
        out << keyword;
        // A distinct keyword that no entry carries still gets its own line, with no code lines
        // after it.
        const auto found = carriers.constFind(MatchKey(keyword));
        if (found == carriers.constEnd())
            continue;
        QStringList codes;
        for (const int entry : *found) {
            codes << AList[static_cast<std::size_t>(entry)]->FCode;
            // Seven carriers, for example, give one line of five codes and then a line of two.
            if (codes.size() == 5) {
                out << indent + codes.join(QStringLiteral(", "));
                codes.clear();
            }
        }
        if (!codes.isEmpty())
            out << indent + codes.join(QStringLiteral(", "));
    }
    return out;
}

TAdminOutcome ExtractKeywordsForVerify(const QString& AArrangedFile, const QString& ADistinctFile,
                                       bool ACapitalize) {
    TKeywordLoadOptions options;
    options.Capitalize = ACapitalize;
    TAdminOutcome outcome = ReloadCodeKeywords(AArrangedFile, options);
    if (!outcome)
        return outcome;
    TAdminOutput out(VerifyFileName(AArrangedFile));
    if (!out.Open())
        return TAdminOutcome::NotOpened(out.Error());
    // The output is already open here; when this read fails the function returns without reaching
    // Commit.
    const std::optional<QStringList> distinct = ReadAdminLines(ADistinctFile, outcome);
    if (!distinct)
        return outcome;
    out.WriteLines(KeywordVerifyLines(*CodeKeywordsList, *distinct));
    if (!out.Commit())
        return TAdminOutcome::Failed(out.Error());
    return {};
}
