/*
 * Reads synonym lines of the form "words = meaning | meaning" into entries, collects them from the
 * vocabulary files compiled in, merges them into a lookup table and mines acronym definitions such
 * as "words (ABC)" from free text. FindVocabularyFiles builds its list on the first call, and
 * FindSynonyms parses every file once, also on its first call. FindSynonymText joins the files
 * with a header line for each. TFindSynonymTable::Add stores each entry once and indexes it by its
 * whole word list and by its first word, so that LongestAt can find the longest entry starting at
 * a position in a word list. All words go through FindKeyWords, so stop words never count.
 */
#include "find/FindSynonyms.h"

#include "find/FindText.h"

#include <QRegularExpression>

#include <algorithm>

// Generated at configure time from the files of program/find/vocabulary/.
extern const TFindVocabularySource kFindVocabularySources[];
extern const int kFindVocabularySourceCount;

// A line is kept only when it has an '=' after at least one character, key words before it, and a
// key word in every '|'-separated meaning. Any other line that is not blank or a # comment is
// reported with its 1-based number and skipped. For example, "mi = myocardial infarction | heart
// attack" gives Words [mi] and two meanings.
std::vector<TFindSynonym> ParseFindSynonyms(const QString& AText, QStringList* AProblems,
                                            TFindVocabulary ASource) {
    std::vector<TFindSynonym> synonyms;
    const QStringList lines = AText.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        TFindSynonym synonym;
        synonym.Source = ASource;
        bool emptyMeaning = false;
        // A line starting with '=' or holding no '=' leaves Words empty, so it falls to the report
        // below.
        if (equals > 0) {
            synonym.Words = FindKeyWords(line.left(equals));
            for (const QString& meaning : line.mid(equals + 1).split(QLatin1Char('|'))) {
                QStringList words = FindKeyWords(meaning);
                if (words.isEmpty())
                    emptyMeaning = true;
                else
                    synonym.Meanings.push_back(std::move(words));
            }
        }
        // One empty meaning rejects the whole line rather than dropping just that meaning: "x = b
        // || c" is reported.
        if (synonym.Words.isEmpty() || synonym.Meanings.empty() || emptyMeaning) {
            if (AProblems)
                AProblems->append(QStringLiteral("line %1: %2").arg(i + 1).arg(line));
            continue;
        }
        synonyms.push_back(std::move(synonym));
    }
    return synonyms;
}

const std::vector<TFindVocabularyFile>& FindVocabularyFiles() {
    // The names and texts are converted from UTF-8 in the order of the generated array.
    static const std::vector<TFindVocabularyFile> files = [] {
        std::vector<TFindVocabularyFile> list;
        for (int i = 0; i < kFindVocabularySourceCount; ++i)
            list.push_back({QString::fromUtf8(kFindVocabularySources[i].Name),
                            kFindVocabularySources[i].Source,
                            QString::fromUtf8(kFindVocabularySources[i].Text)});
        return list;
    }();
    return files;
}

QString FindSynonymText() {
    QString text;
    // Each file is preceded by a "# file NAME" line, which ParseFindSynonyms skips as a comment,
    // so the joined text parses like the files one after another.
    for (const TFindVocabularyFile& file : FindVocabularyFiles())
        text += QStringLiteral("# file %1\n").arg(file.Name) + file.Text + QLatin1Char('\n');
    return text;
}

const std::vector<TFindSynonym>& FindSynonyms() {
    // Problems are not collected here, so a bad line is silently dropped. Entries keep file order,
    // and equal word lists from different files stay separate; only TFindSynonymTable::Add merges
    // them.
    static const std::vector<TFindSynonym> synonyms = [] {
        std::vector<TFindSynonym> all;
        for (const TFindVocabularyFile& file : FindVocabularyFiles()) {
            std::vector<TFindSynonym> entries = ParseFindSynonyms(file.Text, nullptr, file.Source);
            all.insert(all.end(), std::make_move_iterator(entries.begin()),
                       std::make_move_iterator(entries.end()));
        }
        return all;
    }();
    return synonyms;
}

void TFindSynonymTable::Add(const std::vector<TFindSynonym>& AEntries) {
    for (const TFindSynonym& entry : AEntries) {
        // An entry whose word list is already known only adds the meanings the known entry lacks,
        // so adding the same entries twice changes nothing.
        if (TFindSynonym* known = FByWords.value(entry.Words)) {
            for (const QStringList& meaning : entry.Meanings)
                if (std::find(known->Meanings.begin(), known->Meanings.end(), meaning) ==
                    known->Meanings.end())
                    known->Meanings.push_back(meaning);
            continue;
        }
        TFindSynonym& added = FEntries.emplace_back(entry);
        FByWords.insert(added.Words, &added);
        FByFirstWord.insert(added.Words.front(), &added);
        for (const QString& word : added.Words)
            FTypedWords.insert(word);
    }
}

// Looks at the entries filed under AWords[AAt] and returns the one with the most words that
// matches AWords from AAt on, or null. With entries [heart] and [heart, attack], the words [heart,
// attack, pain] at 0 give [heart, attack]. AAt must be a valid index.
const TFindSynonym* TFindSynonymTable::LongestAt(const QStringList& AWords, qsizetype AAt) const {
    const TFindSynonym* best = nullptr;
    for (auto it = FByFirstWord.constFind(AWords[AAt]);
         it != FByFirstWord.constEnd() && it.key() == AWords[AAt]; ++it) {
        const TFindSynonym* entry = it.value();
        const qsizetype n = entry->Words.size();
        if (AAt + n <= AWords.size() && AWords.mid(AAt, n) == entry->Words &&
            (!best || n > best->Words.size()))
            best = entry;
    }
    return best;
}

namespace {
// An acronym has 2 to 8 characters, all ASCII capitals or digits, at least two of them capitals:
// "HIV" and "T2DM" pass, while "T2", "Hiv" and "COVID-19" do not.
bool IsAcronym(const QString& AText) {
    if (AText.size() < 2 || AText.size() > 8)
        return false;
    int letters = 0;
    for (const QChar c : AText) {
        if (c.unicode() >= 128 || !(c.isUpper() || c.isDigit()))
            return false;
        letters += c.isUpper() ? 1 : 0;
    }
    return letters >= 2;
}
} // namespace

// For each "(" or "[" past the start of AText, takes the text up to the next closing sign of the
// same kind. When that text is an acronym, its letters are matched right to left against the
// initials of the words before it. The acronym is stored in lower case as the key.
void MineAbbreviations(const QString& AText, QHash<QString, QString>& AFound) {
    static const QRegularExpression opening(QStringLiteral("[(\\[]"));
    static const QRegularExpression boundary(QStringLiteral("[,;:()\\[\\]]"));
    for (qsizetype open = AText.indexOf(opening); open > 0;
         open = AText.indexOf(opening, open + 1)) {
        const QChar closing = AText[open] == QLatin1Char('(') ? QLatin1Char(')') : QLatin1Char(']');
        const qsizetype close = AText.indexOf(closing, open);
        if (close < 0)
            return;
        const QString acronym = AText.mid(open + 1, close - open - 1).trimmed();
        if (!IsAcronym(acronym))
            continue;
        // The words before the parenthesis, back to the previous punctuation; the acronym's
        // letters must be their initials, last letter to last word (digits stand for
        // themselves: "type 2" in "(T2DM)" is not mined, which is no loss).
        QString before = AText.left(open);
        const qsizetype cut = before.lastIndexOf(boundary);
        if (cut >= 0)
            before = before.mid(cut + 1);
        // Hyphens split ("gastro-esophageal" is two initials), without the joined form.
        before.replace(QLatin1Char('-'), QLatin1Char(' '));
        const QStringList words = FindWords(before);
        const QString letters = acronym.toLower();
        qsizetype w = words.size() - 1;
        qsizetype l = letters.size() - 1;
        QStringList expansion;
        // For "myocardial infarction (MI)", letters "mi": i matches infarction and m matches
        // myocardial, so l ends at -1 and the expansion is "myocardial infarction". For "disease
        // of the heart (DH)", "the" and "of" are skipped and the expansion is "disease heart".
        while (l >= 0 && w >= 0) {
            const QString& word = words[w];
            // A stop word is skipped only when its initial does not fit; one whose initial fits
            // becomes part of the expansion.
            if (IsFindStopWord(word) && word.front() != letters[l]) {
                --w;
                continue;
            }
            if (word.front() != letters[l])
                break;
            expansion.prepend(word);
            --w;
            --l;
        }
        // Every letter must be matched; words left over in front of the first match do not matter.
        if (l >= 0 || expansion.isEmpty())
            continue;
        // The first expansion found for a key wins, in this text and in earlier calls that share
        // AFound.
        if (!AFound.contains(letters))
            AFound.insert(letters, expansion.join(QLatin1Char(' ')));
    }
}
