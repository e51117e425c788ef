/*
 * Turns the keyword box's text into search keywords and finds the categories that match them,
 * either by their keyword lists or by words in chosen texts of a code and its descendants.
 * SearchCategories asks a word index for candidate categories and passes each through
 * TCategoryMatcher; when no index answers it falls back to SearchCategoriesByScan, which walks
 * chapters, sections and categories. Keyword-mode searches and counts read the shared keyword
 * lists only once Settled reports no loader writing them. BuildKeywordVariants derives hyphen,
 * blank and plural forms for highlighting. TKeywordSuggestions keeps the last partial keyword, the
 * paged suggestion list and a cache of filtered code-keyword entries keyed by the earlier keywords
 * and the keyword-list generation.
 */
#include "windows/logic/KeywordSearchEngine.h"

#include "engine/CodeQueries.h"
#include "engine/EngineGlobals.h"
#include "engine/KeywordMatch.h"
#include "engine/TextDataSets.h"
#include "engine/TextHelpers.h"
#include "windows/logic/SearchIndexes.h"
#include "windows/logic/WordBoundaries.h"

#include <map>
#include <optional>
#include <vector>

namespace {

// The raw comma pieces (untrimmed), with the quoting rule.
QStringList RawPieces(const QString& AText) {
    QStringList pieces;
    QString piece;
    qsizetype i = 0;
    const qsizetype n = AText.size();
    bool atPieceStart = true;
    while (i < n) {
        const QChar c = AText[i];
        // A quote opens a quoted run only as the very first character of a piece; a blank before
        // it makes it plain text, so a, "b,c" splits into a, ␠"b and c".
        if (atPieceStart && c == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (AText[i] == QLatin1Char('"')) {
                    // A doubled quote inside the run stands for one quote; an unterminated run
                    // takes the rest of the text, commas included.
                    if (i + 1 < n && AText[i + 1] == QLatin1Char('"')) {
                        piece += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    // After the closing quote, characters up to the next comma are appended
                    // unquoted, since atPieceStart is now false.
                    ++i;
                    break;
                }
                piece += AText[i++];
            }
            atPieceStart = false;
            continue;
        }
        if (c == QLatin1Char(',')) {
            pieces << piece;
            piece.clear();
            atPieceStart = true;
        } else {
            piece += c;
            atPieceStart = false;
        }
        ++i;
    }
    // The last piece is always added, so an empty text gives one empty piece and a trailing comma
    // gives an empty last piece.
    pieces << piece;
    return pieces;
}

// True when a bit of AConditions selects the note's dynamic type; SearchDescription selects no
// note, as OwnTextsContain tests the description on its own.
bool NoteSelected(const TNoteBase& ANote, int AConditions) {
    return ((AConditions & SearchInclusion) && dynamic_cast<const TInclusionTerm*>(&ANote)) ||
           ((AConditions & SearchIncludes) && dynamic_cast<const TIncludes*>(&ANote)) ||
           ((AConditions & SearchCodeFirst) && dynamic_cast<const TCodeFirst*>(&ANote)) ||
           ((AConditions & SearchCodeAlso) && dynamic_cast<const TCodeAlso*>(&ANote)) ||
           ((AConditions & SearchExcludes1) && dynamic_cast<const TExcludes1*>(&ANote)) ||
           ((AConditions & SearchExcludes2) && dynamic_cast<const TExcludes2*>(&ANote));
}

// ContainsWord (AWord, AText upper-cased) without building the upper case when both are ASCII,
// where a case-blind search finds exactly what a search in the upper case finds. A full-text
// search tests every text of every code, most of them plain ASCII.
bool ContainsWordIgnoringCase(const QString& AWord, bool AWordAscii, const QString& AText) {
    // The case-blind path is taken only when both strings are ASCII; otherwise the text is
    // upper-cased, so AWord must already be upper case to match.
    if (!AWordAscii || !IsAscii(AText))
        return ContainsWord(AWord, AText.toUpper());
    return ContainsWord(AWord, AText, Qt::CaseInsensitive);
}

// ContainsWordOrJoined for a text that is not upper-cased yet.
struct TFullTextWord {
    // Only the first "-" is removed, so X-RAY-TEST also tries XRAY-TEST but never XRAYTEST; Joined
    // shares the ASCII flag because removing a dash keeps it.
    explicit TFullTextWord(const QString& AWord) : Word(AWord), Ascii(IsAscii(AWord)) {
        if (const qsizetype dash = AWord.indexOf(QLatin1Char('-')); dash >= 0)
            Joined = QString(AWord).remove(dash, 1);
    }
    bool In(const QString& AText) const {
        return ContainsWordIgnoringCase(Word, Ascii, AText) ||
               (!Joined.isNull() && ContainsWordIgnoringCase(Joined, Ascii, AText));
    }
    QString Word;
    QString Joined; // null when the word has no "-"
    bool Ascii;
};

// Tests the description when selected, then every line of each note whose type is selected; items
// that are not notes are skipped, and the first hit ends the search.
bool OwnTextsContain(const TCodeInfo& ACode, const TFullTextWord& AKeyword, int AConditions) {
    if ((AConditions & SearchDescription) && AKeyword.In(ACode.FDesc))
        return true;
    for (const auto& item : ACode.FItemList)
        if (const auto* note = dynamic_cast<const TNoteBase*>(item.get());
            note && NoteSelected(*note, AConditions))
            for (const QString& line : note->FNoteList)
                if (AKeyword.In(line))
                    return true;
    return false;
}

// Each keyword must be in this code's own texts or else in a child that matches every keyword
// itself. With A and B, a parent holding A and a child holding only B fail; a child holding both
// succeeds. Empty keywords are skipped, so an empty list matches.
bool MatchFullTextWords(const TCodeInfo& ACode, const QList<TFullTextWord>& AKeywords,
                        int AConditions) {
    for (const TFullTextWord& keyword : AKeywords) {
        if (keyword.Word.isEmpty() || OwnTextsContain(ACode, keyword, AConditions))
            continue;
        bool byChild = false;
        for (const auto& child : ACode.FSubCodeList)
            if (MatchFullTextWords(*child, AKeywords, AConditions)) {
                byChild = true;
                break;
            }
        if (!byChild)
            return false;
    }
    return true;
}

QList<TFullTextWord> FullTextWords(const QStringList& AKeywords) {
    QList<TFullTextWord> words;
    for (const QString& keyword : AKeywords)
        words << TFullTextWord(keyword);
    return words;
}

// Whether no loader writes the data set any more: it is whole, failed or never started. A load
// that was asked to stop may still be writing.
bool Settled(const TLoadState& AState) {
    const int state = ReadState(AState);
    return state != LoadRunning && state != LoadStopRequested;
}

bool IsVowel(QChar AChar) {
    return QStringLiteral("AEIOU").contains(AChar);
}

void AppendPlurals(QStringList& AOut, const QString& AFirst, const QString& ASecond, int ACount) {
    AOut << AFirst.toUpper();
    if (ACount == 2)
        AOut << ASecond.toUpper();
}

} // namespace

// Upper-cased before splitting, so quoted pieces are upper-cased too; empty pieces stay, e.g.
// "heart," gives HEART and an empty keyword.
QStringList SearchKeywordsOf(const QString& ATrimmedText) {
    return ATrimmedText.isEmpty() ? QStringList() : SplitKeywords(ATrimmedText.toUpper());
}

TSearchMode SearchModeFor(bool AFullText, const QStringList& AKeywords) {
    if (AFullText)
        return TSearchMode::FullText;
    // Any piece, even an empty one, makes it a keyword search; only a list with no pieces lists
    // every category.
    return AKeywords.isEmpty() ? TSearchMode::All : TSearchMode::Keywords;
}

QStringList SplitKeywords(const QString& AText) {
    // Trimming comes after quote handling, so blanks at the edges of a quoted piece are trimmed
    // away as well.
    QStringList pieces = RawPieces(AText);
    for (QString& piece : pieces)
        piece = piece.trimmed();
    return pieces;
}

bool ContainsWordOrJoined(const QString& AWord, const QString& AText) {
    if (ContainsWord(AWord, AText))
        return true;
    // As in TFullTextWord, only the first "-" is dropped.
    const qsizetype dash = AWord.indexOf(QLatin1Char('-'));
    return dash >= 0 && ContainsWord(QString(AWord).remove(dash, 1), AText);
}

// Builds the word forms on every call; TCategoryMatcher builds them once per search instead.
bool MatchFullText(const TCodeInfo& ACode, const QStringList& AKeywords, int AConditions) {
    return MatchFullTextWords(ACode, FullTextWords(AKeywords), AConditions);
}

namespace {

// Whether the mode accepts ACategory: the one matching rule of both ways of searching.
class TCategoryMatcher {
  public:
    // FWords is derived once so that every category checked reuses each keyword's joined form and
    // ASCII flag.
    TCategoryMatcher(TSearchMode AMode, const QStringList& AKeywords, int AConditions)
        : FMode(AMode), FKeywords(AKeywords), FWords(FullTextWords(AKeywords)),
          FConditions(AConditions) {}
    bool Accepts(TCodeInfo& ACategory) const {
        switch (FMode) {
        case TSearchMode::All:
            return true;
        case TSearchMode::Keywords:
            return MatchKeywords(ACategory, FKeywords);
        case TSearchMode::FullText:
            return MatchFullTextWords(ACategory, FWords, FConditions);
        }
        // Reached only for a value outside the three modes.
        return false;
    }

  private:
    TSearchMode FMode;
    // Held by reference, so the matcher must not outlive the keyword list it was given; both
    // callers use it within the call.
    const QStringList& FKeywords;
    QList<TFullTextWord> FWords;
    int FConditions;
};

// The categories that may match, in tabular order, from a word index; nullopt without one.
std::optional<std::vector<TCodeInfo*>> IndexedCandidates(const TOwningList<TChapter>& AChapters,
                                                         TSearchMode AMode,
                                                         const QStringList& AKeywords,
                                                         int AConditions) {
    // All mode and a missing index both give nullopt, leaving the choice to the scan.
    if (AMode == TSearchMode::Keywords) {
        if (const auto index = KeywordIndexFor(AChapters))
            return index->Categories(AKeywords);
    } else if (AMode == TSearchMode::FullText) {
        if (const auto index = FullTextIndexFor(AChapters)) {
            const std::optional<std::vector<std::uint32_t>> positions =
                index->Candidates(AKeywords, AConditions);
            // The full-text index may decline to narrow the search, and then every category is
            // scanned.
            if (!positions)
                return std::nullopt;
            std::vector<TCodeInfo*> categories;
            categories.reserve(positions->size());
            // The index returns positions into its own category table, mapped here back to
            // category pointers.
            for (const std::uint32_t position : *positions)
                categories.push_back(index->Categories()[position]);
            return categories;
        }
    }
    return std::nullopt;
}

} // namespace

QList<TCodeInfo*> SearchCategories(const TOwningList<TChapter>& AChapters, TSearchMode AMode,
                                   const QStringList& AKeywords, int AConditions) {
    // While the keyword loader writes, keyword mode finds nothing instead of reading a half-built
    // list.
    if (AMode == TSearchMode::Keywords && !Settled(KeywordLoadState))
        return {};
    const std::optional<std::vector<TCodeInfo*>> candidates =
        IndexedCandidates(AChapters, AMode, AKeywords, AConditions);
    if (!candidates)
        return SearchCategoriesByScan(AChapters, AMode, AKeywords, AConditions);
    // The index only narrows the set; every candidate is still checked by the same rule the scan
    // uses, so both paths give the same result.
    const TCategoryMatcher matcher(AMode, AKeywords, AConditions);
    QList<TCodeInfo*> found;
    for (TCodeInfo* category : *candidates)
        if (matcher.Accepts(*category))
            found << category;
    return found;
}

QList<TCodeInfo*> SearchCategoriesByScan(const TOwningList<TChapter>& AChapters, TSearchMode AMode,
                                         const QStringList& AKeywords, int AConditions) {
    QList<TCodeInfo*> found;
    // Repeated here because this function is also called directly, not only as the fallback.
    if (AMode == TSearchMode::Keywords && !Settled(KeywordLoadState))
        return found;
    const TCategoryMatcher matcher(AMode, AKeywords, AConditions);
    // Chapter, then section, then category order gives the tabular order of the result.
    for (const auto& chapter : AChapters)
        for (const auto& section : chapter->FSubList)
            for (const auto& category : section->FCodeList)
                if (matcher.Accepts(*category))
                    found << category.get();
    return found;
}

int FindSpecialPlural(const QString& AWord, QString& AFirst, QString& ASecond) {
    // No irregular list loaded means no special plural.
    if (!SpecialKeywordList)
        return 0;
    // Exact, case-sensitive comparison; the first entry with that keyword wins.
    for (const auto& entry : *SpecialKeywordList)
        if (entry->FKeyWord == AWord) {
            AFirst = entry->FSpecial1;
            // ASecond is left untouched when the entry has a single plural.
            if (entry->FSpecial2.isEmpty())
                return 1;
            ASecond = entry->FSpecial2;
            return 2;
        }
    return 0;
}

QStringList BuildKeywordVariants(const QStringList& AKeywords) {
    QStringList variants;
    for (const QString& raw : AKeywords) {
        // Suffix rules below compare with QString::endsWith, which is case-sensitive, so they fire
        // only on upper-case keywords such as SearchKeywordsOf gives.
        const QString p = raw.trimmed();
        if (p.isEmpty())
            continue;
        variants << p;
        QString first, second;
        // An irregular plural replaces every other variant, the hyphen and blank forms included.
        if (const int count = FindSpecialPlural(p.toLower(), first, second)) {
            AppendPlurals(variants, first, second, count);
            continue;
        }
        QString d = p;
        // A dash wins over a blank: X-RAY gives X RAY and XRAY, and the plural rules then work on
        // XRAY.
        if (p.contains(QLatin1Char('-'))) {
            variants << QString(p).replace(QLatin1Char('-'), QLatin1Char(' '));
            d = QString(p).remove(QLatin1Char('-'));
            variants << d;
        } else if (p.contains(QLatin1Char(' '))) {
            variants << QString(p).replace(QLatin1Char(' '), QLatin1Char('-'));
            d = QString(p).remove(QLatin1Char(' '));
            variants << d;
        }
        // The joined form gets its own irregular lookup, so a joined word listed there takes that
        // plural.
        if (d != p) {
            if (const int count = FindSpecialPlural(d.toLower(), first, second)) {
                AppendPlurals(variants, first, second, count);
                continue;
            }
        }
        const auto endsWith = [&d](const char* AEnd) { return d.endsWith(QLatin1String(AEnd)); };
        // Only the first suffix rule that applies is used: CITY gives CITIES, DAY keeps its Y
        // since A is a vowel.
        if (endsWith("US"))
            variants << d.chopped(2) + QStringLiteral("I");
        else if (endsWith("IS"))
            variants << d.chopped(2) + QStringLiteral("ES");
        else if (endsWith("UM"))
            variants << d.chopped(2) + QStringLiteral("A");
        else if (endsWith("IX"))
            variants << d.chopped(2) + QStringLiteral("ICES");
        else if (endsWith("CH") || endsWith("SH") || endsWith("S") || endsWith("X") ||
                 endsWith("O"))
            variants << d + QStringLiteral("ES");
        else if (endsWith("Y") && d.size() >= 2 && !IsVowel(d[d.size() - 2]))
            variants << d.chopped(1) + QStringLiteral("IES");
        else if (endsWith("A"))
            variants << d + QStringLiteral("E");
        // Added after any rule above unless d ends in S, so CITY yields CITY, CITIES and CITYS.
        if (!endsWith("S"))
            variants << d + QStringLiteral("S");
    }
    return variants;
}

int KeywordRefCount(const QString& AKeyword) {
    // Zero when no distinct-keyword list exists or while the keyword file is loading.
    if (!KeywordRefList || !Settled(KeywordLoadState))
        return 0;
    // The current index answers when present; otherwise the list is searched and the first exact
    // match counts.
    if (const auto index = CurrentKeywordIndex())
        return index->RefCount(AKeyword);
    for (const auto& ref : *KeywordRefList)
        if (ref->FUpperKey == AKeyword)
            return ref->FRefCount;
    return 0;
}

namespace {
// Splits on every comma with no quote rule, unlike SplitKeywords; pieces stay untrimmed so the row
// can follow the raw widths. One trailing empty piece is dropped, so "heart," counts one keyword.
QStringList CountedPieces(const QString& ARawText) {
    QStringList pieces = ARawText.split(QLatin1Char(','));
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    for (QString& piece : pieces)
        piece = piece.toUpper();
    return pieces;
}
} // namespace

// For "heart, failure" with counts 12 and 3, the row is 12 padded to 6 then 3 padded to 9; a
// number wider than its field is not cut, shifting later numbers right.
QString KeywordCountRow(const QString& ARawText) {
    QString row;
    for (const QString& piece : CountedPieces(ARawText))
        row += QString::number(KeywordRefCount(piece.trimmed()))
                   .leftJustified(piece.size() + 1, QLatin1Char(' '));
    return row;
}

int CombinedKeywordCount(const QString& ARawText) {
    QStringList keywords = CountedPieces(ARawText);
    for (QString& keyword : keywords)
        keyword = keyword.trimmed();
    // -1 also when no chapter list exists; it tells loading apart from a search that found
    // nothing.
    if (!ChapterList || !Settled(TabularLoadState) || !Settled(KeywordLoadState))
        return -1;
    return static_cast<int>(
        SearchCategories(*ChapterList, TSearchMode::Keywords, keywords, NoFullTextConditions)
            .size());
}

// "a,b" gives a and b; ",x" gives an empty before (comma at 0) and x; "abc" gives a null before
// and abc. ABefore is not trimmed.
void SplitAtLastComma(const QString& AText, QString& ABefore, QString& APartial) {
    const qsizetype comma = AText.lastIndexOf(QLatin1Char(','));
    ABefore = comma >= 1 ? AText.left(comma) : QString();
    APartial = (comma < 0 ? AText : AText.mid(comma + 1)).trimmed();
}

// "HEART, fai" with FAILURE gives "HEART,FAILURE,"; the trailing comma leaves the box ready for
// the next keyword.
QString TextAfterChoosing(const QString& AText, const QString& ASuggestion) {
    QString before, partial;
    SplitAtLastComma(AText, before, partial);
    return before.isEmpty() ? ASuggestion + QLatin1Char(',')
                            : before + QLatin1Char(',') + ASuggestion + QLatin1Char(',');
}

// The earlier keywords are taken on every call, even when nothing is recomputed, and
// FilterCodeKeywords clears them once used.
bool TKeywordSuggestions::Refresh(const QString& AText, bool AFullText) {
    QString before, partial;
    SplitAtLastComma(AText, before, partial);
    FTmpInputedKWs = SplitKeywords(before.toUpper());
    // Empty pieces from ",," or a leading comma are not keywords.
    FTmpInputedKWs.removeAll(QString());
    if (partial == FLastPromptKeyword)
        return false;
    FLastPromptKeyword = partial;
    FGotPromptList.clear();
    // A new partial keyword starts again at page 1; an empty one leaves the list empty.
    FLastPromptPage = 1;
    if (!FLastPromptKeyword.isEmpty())
        Collect(AFullText);
    return true;
}

void TKeywordSuggestions::FilterCodeKeywords() {
    // Order and case are ignored when comparing keyword sets: "b,A" and "a,B" both give A,B.
    const auto joined = [](const QStringList& AList) {
        QStringList sorted = AList;
        sorted.sort(Qt::CaseInsensitive);
        sorted.removeDuplicates();
        return sorted.join(QLatin1Char(',')).toUpper();
    };
    // Entries kept from an earlier keyword list are gone with it, even when the new list has as
    // many entries or the earlier keywords stay.
    const unsigned generation = CodeKeywordsGeneration();
    // A new generation means the cached entry pointers belong to a replaced list, so they are
    // rebuilt even if the keywords are unchanged.
    const bool listReplaced = generation != FFilteredGeneration;
    if (!FTmpInputedKWs.isEmpty()) {
        if (listReplaced || joined(FTmpInputedKWs) != joined(FInputedKWs)) {
            FInputedKWs = FTmpInputedKWs;
            FFiltedCodeKWs.clear();
            // The index names the entries that may carry the keywords; MatchKeywords confirms each
            // one.
            if (const auto index = CurrentKeywordIndex()) {
                for (TCodeKeywords* entry : index->Entries(FInputedKWs))
                    if (MatchKeywords(entry, FInputedKWs))
                        FFiltedCodeKWs << entry;
            } else {
                for (const auto& entry : *CodeKeywordsList)
                    if (MatchKeywords(entry.get(), FInputedKWs))
                        FFiltedCodeKWs << entry.get();
            }
            ++FFilterRuns;
        }
    } else {
        FInputedKWs.clear();
        // CodeKeywordsList is read without a null check here; Collect tests it before calling.
        if (listReplaced ||
            FFiltedCodeKWs.size() != static_cast<qsizetype>(CodeKeywordsList->size())) {
            FFiltedCodeKWs.clear();
            for (const auto& entry : *CodeKeywordsList)
                FFiltedCodeKWs << entry.get();
            ++FFilterRuns;
        }
    }
    // Stored on every call so the next call can tell whether the list was replaced.
    FFilteredGeneration = generation;
    FTmpInputedKWs.clear();
}

// A map keyed by the upper case sorts case-blindly and drops case-only duplicates; emplace keeps
// the first form met.
void TKeywordSuggestions::Collect(bool AFullText) {
    // Sorted without regard to case, the first form met kept.
    std::map<QString, QString> found;
    const int n = static_cast<int>(FLastPromptKeyword.size());
    const auto consider = [&](const QString& AKeyword) {
        // Compares the first n characters of the candidate with the partial keyword through
        // CompareLeadingLoose; shorter candidates are never offered.
        if (AKeyword.size() >= n && CompareLeadingLoose(AKeyword, FLastPromptKeyword, n, true) == 0)
            found.emplace(AKeyword.toUpper(), AKeyword);
    };
    const auto index = CurrentKeywordIndex();
    if (AFullText) {
        // The index supplies its own list, so the map and the sorting below are bypassed.
        if (index) {
            FGotPromptList =
                index->KeywordsBeginning(FLastPromptKeyword, TSuggestionSource::DistinctKeywords);
            return;
        }
        // Without an index every distinct keyword is tested in list order.
        if (KeywordRefList)
            for (const auto& ref : *KeywordRefList)
                consider(ref->FKeyWord);
    } else if (CodeKeywordsList) {
        FilterCodeKeywords();
        // Without earlier keywords every entry is left: the index has their keywords sorted.
        if (index && FInputedKWs.isEmpty()) {
            FGotPromptList =
                index->KeywordsBeginning(FLastPromptKeyword, TSuggestionSource::EntryKeywords);
            return;
        }
        // Only entries left by the earlier keywords offer suggestions.
        for (const TCodeKeywords* entry : FFiltedCodeKWs)
            for (const QString& keyword : entry->FKeywords)
                consider(keyword);
    }
    for (const auto& [key, keyword] : found)
        FGotPromptList << keyword;
}

int TKeywordSuggestions::Pages() const {
    // At least one page, even with no suggestions; 81 suggestions make 3 pages of 40.
    return std::max<int>(
        1, static_cast<int>((FGotPromptList.size() + CellsPerPage - 1) / CellsPerPage));
}

bool TKeywordSuggestions::ShowPage(int APage) {
    if (FGotPromptList.isEmpty())
        return false;
    // An empty list keeps the page; otherwise APage is clamped, so 0 shows page 1 and 9 of 3 shows
    // page 3.
    FLastPromptPage = std::clamp(APage, 1, Pages());
    return true;
}

QStringList TKeywordSuggestions::PageCells() const {
    // The last page may hold fewer than 40 cells.
    return FGotPromptList.mid((FLastPromptPage - 1) * CellsPerPage, CellsPerPage);
}

QString TKeywordSuggestions::Caption() const {
    return QStringLiteral("%1/%2  Please use a comma to separate keywords. For example: %3")
        .arg(FLastPromptPage)
        .arg(Pages())
        .arg(KeywordsExample);
}

QString NothingFoundMessage(const QString& ATrimmedText, bool AFullText) {
    QString message = AFullText
                          ? QStringLiteral("No category holds all of \"%1\" in the texts chosen.")
                          : QStringLiteral("No category has all the keywords of \"%1\".");
    message = message.arg(ATrimmedText);
    // "heart failure" is one keyword; the user most likely meant two.
    if (ATrimmedText.contains(QLatin1Char(' ')) && !ATrimmedText.contains(QLatin1Char(',')))
        message += QStringLiteral("\n\nSeparate keywords with commas, for example: %1")
                       .arg(KeywordsExample);
    return message;
}
