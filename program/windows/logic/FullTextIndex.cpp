/*
 * Builds a word index over the categories of the tabular list and answers which category positions
 * may match a set of search keywords. The constructor first fixes the category order, then walks
 * each category's subtree and splits its description and searchable note lines into upper-cased
 * index words. Each word is recorded against the category position together with the condition
 * bits of the text it came from, and the posting lists are finished once every text has been
 * added. Candidates splits each keyword form into words, looks each word up, intersects their
 * postings and filters them by condition bits. It then unites the forms of a keyword and
 * intersects the results across keywords. FUpper is a scratch buffer used only while building and
 * released at the end of the constructor.
 */
#include "windows/logic/FullTextIndex.h"

#include "engine/TextHelpers.h"
#include "windows/logic/KeywordSearchEngine.h"
#include "windows/logic/WordBoundaries.h"

namespace {

// AText upper-cased as the full-text search compares it: an ASCII text letter by letter into the
// reused buffer (no allocation for the many plain texts), any other text by QString::toUpper.
const QString& UpperForIndex(const QString& AText, QString& ABuffer) {
    // The buffer is sized first so the ASCII path can write each upper-cased character straight
    // into it through the pointer.
    ABuffer.resize(AText.size());
    char16_t* out = reinterpret_cast<char16_t*>(ABuffer.data());
    for (const QChar c : AText) {
        const char16_t u = c.unicode();
        // The first character outside ASCII abandons the partial copy: the whole text is
        // upper-cased by toUpper instead, overwriting what was written so far.
        if (u >= 0x80) {
            ABuffer = AText.toUpper();
            return ABuffer;
        }
        *out++ = u >= u'a' && u <= u'z' ? static_cast<char16_t>(u - 32) : u;
    }
    return ABuffer;
}

} // namespace

// Computed once at static initialisation. SeparatesIndexWords treats every character from 128 up
// as part of a word.
const std::array<bool, 128> IndexWordSeparators = [] {
    std::array<bool, 128> separators{};
    for (char16_t c = 0; c < separators.size(); ++c)
        separators[c] = MayStandBeforeWord(QChar(c)) || MayStandAfterWord(QChar(c));
    return separators;
}();

// Each test runs independently, so a note whose class derives from several of these types gets
// every matching bit. A note of none of them gets 0, and AddSubtree then skips its lines.
int NoteConditionBits(const TNoteBase& ANote) {
    int bits = 0;
    if (dynamic_cast<const TInclusionTerm*>(&ANote))
        bits |= SearchInclusion;
    if (dynamic_cast<const TIncludes*>(&ANote))
        bits |= SearchIncludes;
    if (dynamic_cast<const TCodeFirst*>(&ANote))
        bits |= SearchCodeFirst;
    if (dynamic_cast<const TCodeAlso*>(&ANote))
        bits |= SearchCodeAlso;
    if (dynamic_cast<const TExcludes1*>(&ANote))
        bits |= SearchExcludes1;
    if (dynamic_cast<const TExcludes2*>(&ANote))
        bits |= SearchExcludes2;
    return bits;
}

// Uses a local buffer but the same upper-casing and splitting as AddText, so tests see exactly the
// words the index stores.
QStringList IndexWordsOf(const QString& AText) {
    QString buffer;
    QStringList words;
    ForEachIndexWord(UpperForIndex(AText, buffer),
                     [&](QStringView AWord) { words << AWord.toString(); });
    return words;
}

TFullTextIndex::TFullTextIndex(const TOwningList<TChapter>& AChapters) {
    // The categories are collected before any indexing, so each category's position is fixed when
    // its words are added.
    for (const auto& chapter : AChapters)
        for (const auto& section : chapter->FSubList)
            for (const auto& category : section->FCodeList)
                FCategories.push_back(category.get());
    // A category's whole subtree is indexed under the category's own position, so a word found in
    // a sub-code names its category.
    for (std::uint32_t position = 0; position < FCategories.size(); ++position)
        AddSubtree(*FCategories[position], position);
    // Finish needs the final word count, so it must follow the last Add. The scratch buffer is
    // then released.
    FPostings.Finish(FWords.Size());
    FWords.Squeeze();
    FUpper = QString();
}

void TFullTextIndex::AddSubtree(const TCodeInfo& ACode, std::uint32_t APosition) {
    AddText(ACode.FDesc, SearchDescription, APosition);
    // Only items that are notes with nonzero condition bits contribute, and each line of a note is
    // split and indexed on its own.
    for (const auto& item : ACode.FItemList)
        if (const auto* note = dynamic_cast<const TNoteBase*>(item.get()))
            if (const int bits = NoteConditionBits(*note))
                for (const QString& line : note->FNoteList)
                    AddText(line, bits, APosition);
    for (const auto& child : ACode.FSubCodeList)
        AddSubtree(*child, APosition);
}

void TFullTextIndex::AddText(const QString& AText, int ABits, std::uint32_t APosition) {
    ForEachIndexWord(UpperForIndex(AText, FUpper), [&](QStringView AWord) {
        FPostings.Add(FWords.Add(AWord), APosition, static_cast<std::uint32_t>(ABits));
    });
}

bool TFullTextIndex::LookUp(const QString& AForm, TFormWords& AWords) const {
    bool faithful = true;
    QString upper;
    ForEachIndexWord(AForm, [&](QStringView AWord) {
        // The search compares a plain ASCII word with a plain ASCII text without regard to case,
        // and anything else with the text's upper case; a word that toUpper changes could match
        // a text of another case than the one the index holds.
        if (!faithful)
            return;
        const QString word = AWord.toString();
        const QString& key = UpperForIndex(word, upper);
        // An ASCII word is always upper-cased faithfully. A word with other characters is accepted
        // only when it is already upper case: "ÉTAT" is looked up as it stands, while "état" makes
        // the whole form unfaithful.
        if (!IsAscii(word) && key != word) {
            faithful = false;
            return;
        }
        // An unknown word does not stop the walk; it marks the form Unknown, and CandidatesOf then
        // returns nothing for it.
        const std::uint32_t id = FWords.Find(key);
        if (id == TWordTable::NotFound)
            AWords.Unknown = true;
        else
            AWords.Words.push_back(id);
    });
    return faithful;
}

std::vector<std::uint32_t> TFullTextIndex::CandidatesOf(const TFormWords& AForm,
                                                        int AConditions) const {
    std::vector<std::uint32_t> positions;
    // No category holds a word the index has never seen, so the form matches nowhere.
    if (AForm.Unknown)
        return positions;
    std::vector<std::span<const std::uint32_t>> lists;
    for (const std::uint32_t word : AForm.Words)
        lists.push_back(FPostings.Of(word));
    // One text holds every word of an occurrence: the kinds of text must meet.
    for (const std::uint32_t item : IntersectPostings(std::move(lists)))
        if (TPostingLists::BitsOf(item) & static_cast<std::uint32_t>(AConditions))
            positions.push_back(TPostingLists::NumberOf(item));
    return positions;
}

std::optional<std::vector<std::uint32_t>> TFullTextIndex::Candidates(const QStringList& AKeywords,
                                                                     int AConditions) const {
    // Stays empty until a keyword actually narrows the search; an empty optional means that no
    // keyword has narrowed anything.
    std::optional<std::vector<std::uint32_t>> narrowed;
    for (const QString& keyword : AKeywords) {
        if (keyword.isEmpty())
            continue;
        // The search also accepts the keyword without its first "-" (X-RAY as XRAY).
        QStringList forms{keyword};
        // Only the first dash is removed, so "A-B-C" adds the form "AB-C".
        if (const qsizetype dash = keyword.indexOf(QLatin1Char('-')); dash >= 0)
            forms << QString(keyword).remove(dash, 1);
        std::vector<std::uint32_t> positions;
        bool narrowsNothing = false;
        for (const QString& form : forms) {
            TFormWords words;
            // A single unfaithful form makes the whole search unnarrowable, and the caller then
            // tries every category.
            if (!LookUp(form, words))
                return std::nullopt;
            // A form made only of separators (such as "-") makes the whole keyword narrow nothing,
            // and its other forms are not tried.
            if (words.Words.empty() && !words.Unknown) {
                narrowsNothing = true; // only separators: nothing to look up
                break;
            }
            // A category matches the keyword when it matches any of the keyword's forms.
            positions = UniteNumbers(positions, CandidatesOf(words, AConditions));
        }
        if (narrowsNothing)
            continue;
        // Categories must match every keyword. Once the intersection is empty it stays empty, so
        // the remaining keywords are skipped.
        narrowed = narrowed ? IntersectNumbers(*narrowed, positions) : std::move(positions);
        if (narrowed->empty())
            break;
    }
    if (narrowed)
        return narrowed;
    // No keyword narrowed the search, so every position 0 .. count-1 is a candidate.
    std::vector<std::uint32_t> every(FCategories.size());
    for (std::uint32_t position = 0; position < every.size(); ++position)
        every[position] = position;
    return every;
}
