#include "find/FindRanking.h"

#include "find/FindIndexImpl.h"
#include "find/FindText.h"

#include <QSet>

#include <algorithm>
#include <tuple>

namespace {

// A seven-character code's description ends with its encounter ("..., initial encounter for
// closed fracture", "..., sequela"): that says nothing about the condition.
QString WithoutEncounter(const QString& ADescription) {
    const qsizetype comma = ADescription.lastIndexOf(QLatin1Char(','));
    if (comma < 0)
        return ADescription;
    const QString tail = ADescription.mid(comma + 1);
    if (tail.contains(QLatin1String("encounter")) || tail.trimmed() == QLatin1String("sequela"))
        return ADescription.left(comma);
    return ADescription;
}

// Words that say what the classification codes when a record says nothing more: a condition
// "unspecified", a poisoning of unknown intent "accidental (unintentional)", a fracture not said
// to be open "closed", nor said to be nondisplaced "displaced", asthma without more
// "uncomplicated", a healing not said otherwise "routine healing", a hernia not said to be
// bilateral "unilateral".
constexpr const char* kDefaultWords[] = {"unspecified", "accidental", "unintentional",
                                         "closed",      "displaced",  "uncomplicated",
                                         "routine",     "healing",    "unilateral"};

// The stems a description says are there and that tell it from its siblings: not those in
// parentheses (nonessential modifiers), not those said to be absent, not the side when the query
// names one (its side is weighed apart), and not the thing "unspecified" qualifies ("Fracture of
// unspecified carpal bone" says no more than a fracture of the wrist; "... of unspecified blood
// vessel at wrist" still says wrist).
std::unordered_set<std::string> EssentialStems(const QString& ADescription, TFindSide ASide,
                                               const TFindStemmer& AStems) {
    std::unordered_set<std::string> stems;
    for (const QString& clause : WithoutParentheses(ADescription, true).split(QLatin1Char(','))) {
        const TFindNegationSplit split = SplitNegation(clause);
        const QSet<QString> present(split.Present.begin(), split.Present.end());
        bool qualified = false;
        for (const QString& word : FindWords(clause)) {
            if (word == QLatin1String("unspecified")) {
                qualified = true;
                continue;
            }
            if (IsFindStopWord(word)) {
                qualified = false;
                continue;
            }
            const bool side = word == QLatin1String("left") || word == QLatin1String("right") ||
                              word == QLatin1String("bilateral");
            if (qualified || !present.contains(word) || (side && ASide != TFindSide::None))
                continue;
            stems.insert(AStems.StemOf(word));
        }
    }
    return stems;
}

bool CoversAll(const std::vector<std::string>& AStems,
               const std::unordered_set<std::string>& APresent) {
    return std::all_of(AStems.begin(), AStems.end(),
                       [&](const std::string& AStem) { return APresent.count(AStem) > 0; });
}

struct TDescribed {
    std::unordered_set<std::string> Present, Absent;
};

// Every stem the query holds: its words, absent ones included, and its parts' meanings.
std::unordered_set<std::string> QueriedStems(const TRankingQuery& AQuery) {
    std::unordered_set<std::string> queried(AQuery.Named.begin(), AQuery.Named.end());
    for (const TPartStems& part : AQuery.Parts)
        for (const std::vector<std::string>& form : part)
            queried.insert(form.begin(), form.end());
    return queried;
}

void Describe(TRankedHit& AHit, const TRankingQuery& AQuery,
              const std::unordered_set<std::string>& AQueried, const TFindStemmer& AStems,
              TDescribed& ADescribed) {
    const QString description = WithoutEncounter(AHit.Hit.Description);
    const TFindNegationSplit split = SplitNegation(description);
    ADescribed.Present = AStems.StemSetOf(split.Present);
    ADescribed.Absent = AStems.StemSetOf(split.Absent);
    const auto& present = ADescribed.Present;
    const bool saysAbsentPresent =
        std::any_of(AQuery.Absent.begin(), AQuery.Absent.end(),
                    [&](const std::string& AStem) { return present.count(AStem) > 0; });
    const bool saysAskedAbsent =
        std::any_of(AHit.SaidAbsent.begin(), AHit.SaidAbsent.end(),
                    [&](const std::string& AStem) { return present.count(AStem) == 0; });
    AHit.Contradicts = saysAbsentPresent || saysAskedAbsent;
    AHit.Final = AHit.Hit.Reportable || AHit.Hit.TakesSeventh;
    AHit.Covered = 0;
    AHit.SaysAbsentToo = static_cast<int>(
        std::count_if(AQuery.Absent.begin(), AQuery.Absent.end(), [&](const std::string& AStem) {
            return ADescribed.Absent.count(AStem) > 0;
        }));
    for (const TPartStems& part : AQuery.Parts)
        AHit.Covered += std::any_of(part.begin(), part.end(),
                                    [&](const std::vector<std::string>& AForm) {
                                        return CoversAll(AForm, present);
                                    })
                            ? 1
                            : 0;
    // Beyond the query: every other word said present, but those in parentheses (nonessential
    // modifiers) and those that say what is coded when nothing is said (below); and an "other"
    // (a code for what its siblings do not name).
    static const std::unordered_set<std::string> defaults = [&] {
        std::unordered_set<std::string> set;
        for (const char* word : kDefaultWords)
            set.insert(AStems.StemOf(QLatin1String(word)));
        return set;
    }();
    AHit.Extra = 0;
    for (const std::string& stem : EssentialStems(description, AQuery.Side, AStems))
        AHit.Extra += AQueried.count(stem) > 0 || defaults.count(stem) > 0 ? 0 : 1;
    for (const QString& word : FindWords(description))
        AHit.Extra += word == QLatin1String("other") ? 1 : 0;
}

auto RankKey(const TRankedHit& AHit) {
    return std::make_tuple(AHit.Tier, AHit.Contradicts, !AHit.Final, AHit.Named < 2 ? 1 : 0,
                           -AHit.Covered, -AHit.SaysAbsentToo, AHit.Extra, AHit.Named == 1 ? 0 : 1);
}

// A category's unspecified code names nothing beyond the query but "unspecified", says every
// word the query names (present or absent), names the side asked for (or none when none is),
// and contradicts nothing.
bool IsGeneral(const TRankedHit& AHit, const TDescribed& ADescribed, const TRankingQuery& AQuery,
               const TFindStemmer& AStems) {
    static const std::string unspecified = AStems.StemOf(QStringLiteral("unspecified"));
    static const std::string specified = AStems.StemOf(QStringLiteral("specified"));
    static const std::string negation = AStems.StemOf(QStringLiteral("not"));
    const bool saysUnspecified =
        ADescribed.Present.count(unspecified) > 0 || ADescribed.Absent.count(specified) > 0;
    if (!saysUnspecified || AHit.Contradicts || !AHit.Final)
        return false;
    if (SideNamedBy(AHit.Hit.Description) != AQuery.Side)
        return false;
    return std::all_of(AQuery.Named.begin(), AQuery.Named.end(), [&](const std::string& AStem) {
        return ADescribed.Present.count(AStem) > 0 || ADescribed.Absent.count(AStem) > 0 ||
               AStem == negation;
    });
}

} // namespace

void RankResults(std::vector<TRankedHit>& AHits, std::size_t AConsidered,
                 const TRankingQuery& AQuery, const TFindStemmer& AStems) {
    const std::size_t n = std::min(AConsidered, AHits.size());
    std::vector<TDescribed> described(AHits.size());
    const std::unordered_set<std::string> queried = QueriedStems(AQuery);
    for (std::size_t i = 0; i < n; ++i)
        Describe(AHits[i], AQuery, queried, AStems, described[i]);
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t A, std::size_t B) {
        return RankKey(AHits[A]) < RankKey(AHits[B]);
    });
    std::vector<TRankedHit> sorted;
    std::vector<TDescribed> sortedDescribed;
    for (const std::size_t i : order) {
        sorted.push_back(std::move(AHits[i]));
        sortedDescribed.push_back(std::move(described[i]));
    }
    std::move(sorted.begin(), sorted.end(), AHits.begin());

    // The unspecified code of the first result's category, among the first ten of its turn.
    if (n < 2 || AHits.front().Named == 2 ||
        IsGeneral(AHits.front(), sortedDescribed.front(), AQuery, AStems))
        return;
    const std::size_t looked = std::min<std::size_t>(n, 10);
    for (std::size_t i = 1; i < looked; ++i) {
        const TRankedHit& hit = AHits[i];
        if (hit.Tier != AHits.front().Tier ||
            hit.Hit.CategoryCode != AHits.front().Hit.CategoryCode)
            continue;
        if (hit.Extra <= AHits.front().Extra &&
            IsGeneral(hit, sortedDescribed[i], AQuery, AStems)) {
            std::rotate(AHits.begin(), AHits.begin() + static_cast<std::ptrdiff_t>(i),
                        AHits.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return;
        }
    }
}
