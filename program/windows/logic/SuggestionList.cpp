/*
 * Keeps keywords in one vector sorted by comparison form, so the keywords that begin with a typed
 * text form one run found by binary search. Add appends each keyword's form to a shared character
 * buffer and packs its leading units into numbers, Finish sorts once, and Beginning searches the
 * sorted items and folds keywords that share an upper case. Beginning relies on Finish having run
 * after the last Add.
 */
#include "windows/logic/SuggestionList.h"

#include <algorithm>

namespace {
// Only a to z are upper-cased, by subtracting 32, and "-" becomes a blank: "a-b" becomes "A B";
// every other unit, ASCII or not, is kept.
char16_t SuggestionChar(char16_t AChar) {
    if (AChar >= u'a' && AChar <= u'z')
        return static_cast<char16_t>(AChar - 32);
    return AChar == u'-' ? u' ' : AChar;
}
} // namespace

QString SuggestionForm(const QString& AText) {
    QString form = AText;
    for (QChar& c : form)
        c = QChar(SuggestionChar(c.unicode()));
    return form;
}

QStringView TSuggestionList::FormOf(const TItem& AItem) const {
    return QStringView(FForms.data() + AItem.FormStart, AItem.FormSize);
}

void TSuggestionList::Add(const QString& AKeyword, std::uint32_t AOrder) {
    TItem item{0,
               0,
               static_cast<std::uint32_t>(FForms.size()),
               static_cast<std::uint32_t>(AKeyword.size()),
               AOrder,
               true,
               &AKeyword};
    for (qsizetype i = 0; i < AKeyword.size(); ++i) {
        item.Ascii = item.Ascii && AKeyword[i].unicode() < 0x80;
        const char16_t c = SuggestionChar(AKeyword[i].unicode());
        FForms.push_back(c);
        // Unit i lands at bit 16 * (3 - i): for the form "AB", Lead is 0x0041004200000000, the
        // unfilled low units left 0.
        if (i < 4)
            item.Lead |= std::uint64_t{c} << (16 * (3 - i));
    }
    // Only a keyword with a non-ASCII unit pays for a full upper-case copy; for ASCII keywords a
    // to z are shifted in place below, and "-" stays as it is.
    const QString upper = item.Ascii ? QString() : AKeyword.toUpper();
    for (qsizetype i = 0; i < 4; ++i) {
        char16_t c = 0;
        if (!item.Ascii)
            c = i < upper.size() ? upper[i].unicode() : 0;
        else if (i < AKeyword.size())
            c = AKeyword[i].unicode() >= u'a' && AKeyword[i].unicode() <= u'z'
                    ? static_cast<char16_t>(AKeyword[i].unicode() - 32)
                    : AKeyword[i].unicode();
        // Shifting left on each of the four steps leaves the first unit in the top 16 bits, as in
        // Lead.
        item.UpperLead = (item.UpperLead << 16) | c;
    }
    FItems.push_back(item);
}

void TSuggestionList::Finish() {
    // The numbers order as the forms do, or tie; most pairs need no comparison of texts.
    std::sort(FItems.begin(), FItems.end(), [this](const TItem& A, const TItem& B) {
        if (A.Lead != B.Lead)
            return A.Lead < B.Lead;
        const int order = FormOf(A).compare(FormOf(B));
        return order != 0 ? order < 0 : A.Order < B.Order;
    });
    FItems.shrink_to_fit();
    FForms.shrink_to_fit();
}

QStringList TSuggestionList::Beginning(const QString& APartial) const {
    const QString partial = SuggestionForm(APartial);
    // Forms beginning with partial sort together, starting at the first form not below partial, so
    // the loop stops at the first form that does not begin with it; an empty partial matches every
    // keyword.
    auto at = std::lower_bound(FItems.begin(), FItems.end(), partial,
                               [this](const TItem& AItem, const QString& AForm) {
                                   return FormOf(AItem).compare(AForm) < 0;
                               });
    std::vector<const TItem*> matches;
    for (; at != FItems.end() && FormOf(*at).startsWith(partial); ++at)
        matches.push_back(&*at);
    // Sorted by upper case; of the keywords with one upper case, the one met first stands for
    // them.
    std::sort(matches.begin(), matches.end(), [](const TItem* A, const TItem* B) {
        const int order = CompareUpper(*A, *B);
        return order != 0 ? order < 0 : A->Order < B->Order;
    });
    QStringList keywords;
    keywords.reserve(static_cast<qsizetype>(matches.size()));
    // Equal upper cases are neighbours after the sort, and only the first of each run, the lowest
    // Order, is kept: of "ABC" at order 1 and "Abc" at order 2 only "ABC" comes back. "A-B" and "A
    // B" share a form but not an upper case, so both stay.
    for (std::size_t i = 0; i < matches.size(); ++i)
        if (i == 0 || CompareUpper(*matches[i - 1], *matches[i]) != 0)
            keywords << *matches[i]->Keyword;
    return keywords;
}

int TSuggestionList::CompareUpper(const TItem& A, const TItem& B) {
    if (A.UpperLead != B.UpperLead)
        return A.UpperLead < B.UpperLead ? -1 : 1;
    if (!A.Ascii || !B.Ascii)
        return A.Keyword->toUpper().compare(B.Keyword->toUpper());
    const QString& a = *A.Keyword;
    const QString& b = *B.Keyword;
    const auto upper = [](QChar AChar) {
        const char16_t c = AChar.unicode();
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    };
    // Two ASCII keywords are compared unit by unit; a text comes before a longer one that begins
    // with it.
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i)
        if (const char16_t ca = upper(a[i]), cb = upper(b[i]); ca != cb)
            return ca < cb ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
