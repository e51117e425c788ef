// Searching the find index: code queries, then word queries read through the vocabularies and
// the chart shorthand, with prefix matching of the word being typed, spelling correction of
// unknown words, and the ranking rules (the side and encounter named, what is said to be absent,
// a code named exactly, a category's unspecified code).
#include "find/FindIndexImpl.h"

#include "find/FindRanking.h"
#include "find/FindText.h"

#include <QSet>

#include <algorithm>
#include <tuple>
#include <unordered_set>

namespace {

constexpr Xapian::termcount kPrefixExpansions = 40;
// Every query is ranked over at least this many results, and the rules that reorder results look
// at these only: the first N results are then the same for every limit of N or more.
constexpr qsizetype kRankedWindow = 50;

// One part of a word query: a word, or a run of words that a vocabulary entry names.
struct TQueryPart {
    QStringList Words; // as read from the query
    const TFindSynonym* Synonym = nullptr;
    bool Partial = false; // the last word, still being typed
    QString Correction;   // the spelling correction used instead, if any
    bool Unknown = false; // neither the index nor the speller knows it

    // The words searched for: the correction when there is one.
    QStringList Searched() const { return Correction.isEmpty() ? Words : QStringList{Correction}; }
};

bool EndsInsideWord(const QString& AQuery) {
    return !AQuery.isEmpty() && AQuery.back().isLetterOrNumber();
}

std::vector<TQueryPart> SplitQuery(const QStringList& AWords, bool ALastIsPartial,
                                   const TFindSynonymTable& AVocabulary) {
    std::vector<TQueryPart> parts;
    for (qsizetype i = 0; i < AWords.size();) {
        const TFindSynonym* best = AVocabulary.LongestAt(AWords, i);
        TQueryPart part;
        part.Synonym = best;
        part.Words = best ? AWords.mid(i, best->Words.size()) : AWords.mid(i, 1);
        i += part.Words.size();
        part.Partial = ALastIsPartial && i == AWords.size() && !best;
        parts.push_back(std::move(part));
    }
    return parts;
}

// The stems of a part: the words searched for (as typed, or their correction) first, then each
// meaning of its vocabulary entry.
TPartStems FormsOf(const TQueryPart& APart, const TFindStemmer& AStems) {
    TPartStems forms{AStems.StemsOf(APart.Searched())};
    if (APart.Synonym)
        for (const QStringList& meaning : APart.Synonym->Meanings)
            forms.push_back(AStems.StemsOf(meaning));
    return forms;
}

Xapian::Query AllOf(const std::vector<Xapian::Query>& AQueries) {
    if (AQueries.empty())
        return Xapian::Query();
    return Xapian::Query(Xapian::Query::OP_AND, AQueries.begin(), AQueries.end());
}

Xapian::Query AnyOf(const std::vector<Xapian::Query>& AQueries) {
    if (AQueries.empty())
        return Xapian::Query();
    return Xapian::Query(Xapian::Query::OP_OR, AQueries.begin(), AQueries.end());
}

// A part found by any of its forms, each with all its words.
Xapian::Query AnyForm(const TPartStems& AForms) {
    std::vector<Xapian::Query> forms;
    for (const std::vector<std::string>& form : AForms)
        forms.push_back(AllOf(std::vector<Xapian::Query>(form.begin(), form.end())));
    return AnyOf(forms);
}

bool HasPrefix(const Xapian::Database& ADatabase, const std::string& APrefix) {
    auto it = ADatabase.allterms_begin(APrefix);
    return it != ADatabase.allterms_end(APrefix);
}

// A word typed as an abbreviation is: in capitals, or without a vowel ("BPPV", "htn").
bool LooksAbbreviated(const QString& AWord, const QStringList& ACapitalised) {
    if (ACapitalised.contains(AWord))
        return true;
    return std::none_of(AWord.begin(), AWord.end(), [](QChar AChar) {
        return QStringLiteral("aeiouy").contains(AChar) || AChar.isDigit();
    });
}

// A code, whole or begun: the code first, then the codes below it in code order (one per
// group). False when AKey is no code's beginning.
bool ListCodes(const Xapian::Database& ADatabase, const QString& AKey, Xapian::doccount ALimit,
               QList<TFindHit>& AHits) {
    if (AKey.isEmpty())
        return false;
    const std::string term = FindLayout::CodePrefix + AKey.toStdString();
    Xapian::docid exact = 0;
    if (ADatabase.term_exists(term)) {
        exact = *ADatabase.postlist_begin(term);
        TFindHit hit = FindLayout::HitOf(ADatabase.get_document(exact).get_data());
        hit.ExactCode = true;
        AHits.append(hit);
    }
    if (AKey.size() >= 3 && HasPrefix(ADatabase, term)) {
        Xapian::Enquire below(ADatabase);
        below.set_query(Xapian::Query(Xapian::Query::OP_WILDCARD, term));
        below.set_sort_by_value(FindLayout::CodeSlot, false);
        below.set_collapse_key(FindLayout::GroupSlot);
        const Xapian::MSet codes = below.get_mset(0, ALimit + 1);
        for (auto it = codes.begin();
             it != codes.end() && AHits.size() < static_cast<qsizetype>(ALimit); ++it) {
            if (*it == exact)
                continue;
            TFindHit hit = FindLayout::HitOf(it.get_document().get_data());
            hit.Collapsed = static_cast<int>(it.get_collapse_count());
            AHits.append(hit);
        }
    }
    return !AHits.isEmpty();
}

// The seven-character code of a leaf for an encounter: the one whose description says the
// encounter and most of the query's other words ("initial encounter for open fracture" when the
// query says open), the first in code order among equals (A before B: a fracture not said to be
// open is coded closed).
void ChooseEncounterCode(const Xapian::Database& ADatabase, TFindHit& AHit,
                         TFindEncounter AEncounter, const std::vector<std::string>& AQueryStems,
                         const TFindStemmer& AStems) {
    if (AEncounter == TFindEncounter::None)
        return;
    const QString leaf = AHit.Code.size() == 8 ? AHit.Code.left(7) : AHit.Code;
    QString key = CodeKeyOf(leaf);
    if (key.size() > 6)
        return;
    const QString padded = key.leftJustified(6, QLatin1Char('X'));
    const char* said = AEncounter == TFindEncounter::Initial      ? "initial"
                       : AEncounter == TFindEncounter::Subsequent ? "subsequent"
                                                                  : "sequela";
    const std::string saidStem = AStems.StemOf(QLatin1String(said));
    const std::string prefix = FindLayout::CodePrefix + padded.toStdString();
    int bestScore = -1;
    TFindHit best;
    for (auto it = ADatabase.allterms_begin(prefix); it != ADatabase.allterms_end(prefix); ++it) {
        if ((*it).size() != prefix.size() + 1)
            continue;
        const TFindHit candidate =
            FindLayout::HitOf(ADatabase.get_document(*ADatabase.postlist_begin(*it)).get_data());
        const std::unordered_set<std::string> described =
            AStems.StemSetOf(FindKeyWords(candidate.Description));
        if (described.count(saidStem) == 0)
            continue;
        int score = 0;
        for (const std::string& stem : AQueryStems)
            score += described.count(stem) > 0 ? 1 : 0;
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (bestScore < 0)
        return;
    best.Collapsed = AHit.Collapsed;
    AHit = best;
}

} // namespace

TFindResult TFindIndex::Find(const QString& AQuery, int ALimit, bool ACorrect) const {
    TFindResult result;
    result.Query = AQuery;
    const auto limit = static_cast<Xapian::doccount>(std::clamp(ALimit, 1, 1000));
    const auto window = std::max<Xapian::doccount>(limit, kRankedWindow);
    const Xapian::Database& database = FImpl->Database;
    const TFindStemmer& stems = FImpl->Stems;
    try {
        if (ListCodes(database, CodeKeyOf(AQuery.trimmed()), limit, result.Hits))
            return result;

        const TFindQueryReading reading = ReadFindQuery(AQuery);
        if (reading.RuleOut)
            result.Hints << QStringLiteral(
                "\u201cr/o\u201d (rule out) is not a diagnosis: code the signs and symptoms "
                "until it is confirmed. Searched for the rest of the query.");
        QStringList words = reading.Words;
        words.removeDuplicates(); // a word said twice asks for nothing more
        std::vector<TQueryPart> parts =
            SplitQuery(words, EndsInsideWord(AQuery), FImpl->Vocabulary);
        std::vector<Xapian::Query> required;
        for (TQueryPart& part : parts) {
            if (part.Synonym) {
                required.push_back(AnyForm(FormsOf(part, stems)));
                continue;
            }
            const QString& word = part.Words.front();
            const std::string stem = stems.StemOf(word);
            std::vector<Xapian::Query> alternatives{Xapian::Query(stem)};
            bool known = database.term_exists(stem);
            const bool abbreviated = LooksAbbreviated(word, reading.Capitalised);
            if ((part.Partial || (abbreviated && !known)) && word.size() >= 2) {
                for (const std::string& prefix : {word.toStdString(), stem})
                    if (HasPrefix(database, prefix)) {
                        alternatives.emplace_back(Xapian::Query::OP_WILDCARD, prefix,
                                                  kPrefixExpansions,
                                                  Xapian::Query::WILDCARD_LIMIT_MOST_FREQUENT);
                        known = true;
                    }
            }
            if (!known && abbreviated && !word[0].isDigit()) {
                // Never guessed into another word: "BPPV" is not "hpv".
                result.Hints << QStringLiteral("No abbreviation known for \u201c%1\u201d; searched "
                                               "for the rest of the query.")
                                    .arg(word.toUpper());
            } else if (!known && ACorrect && !word[0].isDigit()) {
                const QString correction = FImpl->Speller().Correct(word);
                if (!correction.isEmpty()) {
                    // A correction to a vocabulary word finds what that word means too.
                    part.Correction = correction;
                    part.Synonym = FImpl->Vocabulary.LongestAt(QStringList{correction}, 0);
                    alternatives = {AnyForm(FormsOf(part, stems))};
                    known = true;
                }
            }
            if (!known) {
                part.Unknown = true;
                continue;
            }
            required.emplace_back(Xapian::Query::OP_OR, alternatives.begin(), alternatives.end());
        }
        // "h/o" asks for a history: the word must be there.
        for (const QString& word : reading.PreferenceWords)
            required.emplace_back(stems.StemOf(word));
        if (required.empty())
            return result;

        // What the ranking needs of the query: each part as stems (its meanings too), the words
        // said to be absent, every word typed.
        TRankingQuery ranking;
        ranking.Side = reading.Side;
        std::vector<std::string> typedStems, expandedStems, positiveStems;
        for (const TQueryPart& part : parts) {
            if (part.Unknown)
                continue;
            TPartStems forms = FormsOf(part, stems);
            typedStems.insert(typedStems.end(), forms.front().begin(), forms.front().end());
            const std::vector<std::string>& expansion = forms.size() > 1 ? forms[1] : forms[0];
            expandedStems.insert(expandedStems.end(), expansion.begin(), expansion.end());
            ranking.Parts.push_back(std::move(forms));
        }
        for (const QString& word : reading.PreferenceWords) {
            ranking.Parts.push_back({{stems.StemOf(word)}});
            typedStems.push_back(stems.StemOf(word));
            expandedStems.push_back(stems.StemOf(word));
        }
        std::unordered_set<std::string> wanted;
        for (const TPartStems& part : ranking.Parts)
            wanted.insert(part.front().begin(), part.front().end());
        std::vector<Xapian::Query> boosts;
        positiveStems = typedStems;
        // A code that says the absent words are absent ("without complications").
        for (const QString& word : reading.Negated) {
            const std::string stem = stems.StemOf(word);
            typedStems.push_back(stem);
            expandedStems.push_back(stem);
            if (wanted.count(stem) == 0)
                ranking.Absent.push_back(stem);
            const std::string term = FindLayout::AbsentPrefix + stem;
            if (database.term_exists(term))
                boosts.emplace_back(term);
        }
        ranking.Named = typedStems;
        // The encounter's words, when a condition is named with them: they lift the codes that
        // say them and pick the seven-character code, but do not decide what is found.
        std::vector<std::string> encounterStems = expandedStems;
        for (const QString& word : reading.EncounterWords) {
            encounterStems.push_back(stems.StemOf(word));
            if (database.term_exists(encounterStems.back()))
                boosts.emplace_back(encounterStems.back());
        }
        // A query that says exactly what one of a code's names says (in any order) ranks that
        // code first: "hypertension" is the index's main term for I10, "dog bite" its "Bite, dog".
        std::vector<std::string> nameTerms, positiveNameTerms;
        for (const std::string& term :
             {FindLayout::NameTerm(typedStems), FindLayout::NameTerm(expandedStems)})
            if (!term.empty() && database.term_exists(term)) {
                nameTerms.push_back(term);
                boosts.emplace_back(term);
            }
        if (!reading.Negated.isEmpty()) {
            const std::string term = FindLayout::NameTerm(positiveStems);
            if (!term.empty() && database.term_exists(term))
                positiveNameTerms.push_back(term);
        }
        const auto withBoosts = [&](const Xapian::Query& AWords) {
            return boosts.empty()
                       ? AWords
                       : Xapian::Query(Xapian::Query::OP_AND_MAYBE, AWords, AnyOf(boosts));
        };

        if (std::any_of(parts.begin(), parts.end(),
                        [](const TQueryPart& APart) { return !APart.Correction.isEmpty(); })) {
            QStringList corrected;
            for (const TQueryPart& part : parts)
                corrected << part.Searched();
            result.Corrected = corrected.join(QLatin1Char(' '));
        }

        // The filters tried in turn: the side named, then codes of no other side; the codes a
        // shorthand asks for, then all.
        std::vector<std::pair<Xapian::Query, bool>> sideFilters; // query, excluding
        const std::string left = FindLayout::SideTerm(TFindSide::Left);
        const std::string right = FindLayout::SideTerm(TFindSide::Right);
        switch (reading.Side) {
        case TFindSide::Left:
        case TFindSide::Right: {
            const std::string& other = reading.Side == TFindSide::Left ? right : left;
            sideFilters.emplace_back(Xapian::Query(FindLayout::SideTerm(reading.Side)), false);
            sideFilters.emplace_back(Xapian::Query(other), true);
            break;
        }
        case TFindSide::Bilateral:
            sideFilters.emplace_back(Xapian::Query(FindLayout::SideTerm(reading.Side)), false);
            sideFilters.emplace_back(
                Xapian::Query(Xapian::Query::OP_OR, Xapian::Query(left), Xapian::Query(right)),
                true);
            sideFilters.emplace_back(Xapian::Query(), false);
            break;
        case TFindSide::None:
            sideFilters.emplace_back(Xapian::Query(), false);
            break;
        }
        std::vector<Xapian::Query> categoryFilters;
        if (reading.Preference != TFindPreference::None) {
            std::vector<Xapian::Query> categories;
            for (const QString& category : PreferredCategories(reading.Preference))
                categories.emplace_back(FindLayout::CategoryPrefix + category.toStdString());
            categoryFilters.push_back(AnyOf(categories));
        }
        categoryFilters.emplace_back();

        Xapian::Enquire enquire(database);
        enquire.set_weighting_scheme(Xapian::BM25Weight(1.2, 0, 1, 0, 0.5));
        enquire.set_collapse_key(FindLayout::GroupSlot);
        QSet<std::string> groups;
        std::vector<TRankedHit> ranked;
        int tier = 0;
        const auto take = [&](const Xapian::Query& AWordQuery) {
            for (const auto& [side, excluding] : sideFilters)
                for (const Xapian::Query& category : categoryFilters) {
                    ++tier;
                    if (ranked.size() >= window)
                        return;
                    Xapian::Query query = withBoosts(AWordQuery);
                    if (!side.empty())
                        query = Xapian::Query(excluding ? Xapian::Query::OP_AND_NOT
                                                        : Xapian::Query::OP_FILTER,
                                              query, side);
                    if (!category.empty())
                        query = Xapian::Query(Xapian::Query::OP_FILTER, query, category);
                    enquire.set_query(query);
                    const Xapian::MSet matches = enquire.get_mset(0, window);
                    for (auto it = matches.begin(); it != matches.end(); ++it) {
                        if (ranked.size() >= window)
                            return;
                        const Xapian::Document document = it.get_document();
                        const std::string group = document.get_value(FindLayout::GroupSlot);
                        if (groups.contains(group))
                            continue;
                        groups.insert(group);
                        TRankedHit hit;
                        hit.Hit = FindLayout::HitOf(document.get_data());
                        hit.Hit.Collapsed = static_cast<int>(it.get_collapse_count());
                        hit.Document = *it;
                        hit.Tier = tier;
                        ranked.push_back(std::move(hit));
                    }
                }
        };
        take(AllOf(required));
        if (ranked.size() < window && required.size() > 1)
            take(Xapian::Query(Xapian::Query::OP_OR, required.begin(), required.end()));

        // The codes named exactly as typed, and those that say a word asked for is absent
        // ("without urinary retention" for "urinary retention"), among those found.
        const auto hasTerm = [&](const std::string& ATerm, Xapian::docid ADocument) {
            Xapian::PostingIterator it = database.postlist_begin(ATerm);
            it.skip_to(ADocument);
            return it != database.postlist_end(ATerm) && *it == ADocument;
        };
        const std::size_t considered = std::min<std::size_t>(ranked.size(), kRankedWindow);
        for (std::size_t i = 0; i < considered; ++i) {
            TRankedHit& hit = ranked[i];
            const auto namedBy = [&](const std::vector<std::string>& ATerms) {
                return std::any_of(ATerms.begin(), ATerms.end(), [&](const std::string& ATerm) {
                    return hasTerm(ATerm, hit.Document);
                });
            };
            hit.Named = namedBy(nameTerms) ? 2 : namedBy(positiveNameTerms) ? 1 : 0;
            for (const std::string& stem : wanted)
                if (hasTerm(FindLayout::AbsentPrefix + stem, hit.Document))
                    hit.SaidAbsent.push_back(stem);
        }
        RankResults(ranked, considered, ranking, stems);
        for (const TRankedHit& hit : ranked)
            result.Hits.append(hit.Hit);
        if (result.Hits.size() > static_cast<qsizetype>(limit))
            result.Hits.resize(limit);
        for (TFindHit& hit : result.Hits)
            ChooseEncounterCode(database, hit, reading.Encounter, encounterStems, stems);
    } catch (const Xapian::Error& error) {
        result.Hits.clear();
        result.Error = QString::fromStdString(error.get_description());
    }
    return result;
}

bool TFindIndex::HasAllWords(const QStringList& AWords) const {
    std::vector<Xapian::Query> terms;
    for (const QString& word : AWords)
        for (const QString& key : FindKeyWords(word))
            terms.emplace_back(FImpl->Stems.StemOf(key));
    if (terms.empty())
        return false;
    Xapian::Enquire enquire(FImpl->Database);
    enquire.set_query(AllOf(terms));
    return !enquire.get_mset(0, 1).empty();
}
