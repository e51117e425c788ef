// The order of Find's results once the index has found them: what each code's description says
// of the query decides among the codes the search ranked alike. Widget-free and without the
// search library: the hits come in with what the search knew of them.
#pragma once

#include "find/FindIndex.h"
#include "find/FindQuery.h"

#include <string>
#include <unordered_set>
#include <vector>

// Gives the stem of a word (the index's stemmer).
class TFindStemmer;

// A result while it is ranked: the hit, where it came from and what its description says of the
// query.
struct TRankedHit {
    TFindHit Hit;
    unsigned Document = 0; // the index's document
    int Tier = 0;          // the turn of the search that found it (all words before some, ...)
    // 2 when one of its names is exactly what was typed, 1 when it is what was typed but the
    // words said to be absent ("Diabetes" for "diabetes without complications"), else 0.
    int Named = 0;
    // The words asked for that one of its texts says are absent ("without urinary retention").
    std::vector<std::string> SaidAbsent;
    // Filled by RankResults:
    bool Contradicts = false; // says present what the query says absent, or the other way round
    bool Final = false;       // reportable, or completed by a seventh character
    int Covered = 0;          // parts of the query its description says
    int SaysAbsentToo = 0;    // words the query says are absent that its description says so
    int Extra = 0;            // things its description says beyond the query
};

// What one part of the query is, as stems: the words typed (or their correction) first, then
// each meaning of a vocabulary entry.
using TPartStems = std::vector<std::vector<std::string>>;

struct TRankingQuery {
    std::vector<TPartStems> Parts;
    std::vector<std::string> Absent; // the words said to be absent, not also asked for
    std::vector<std::string> Named;  // every stem typed, the absent ones included
    TFindSide Side = TFindSide::None;
};

// Orders the first AConsidered hits: by the turn that found them; codes that contradict the
// query last; codes that can be reported (or completed) before headers; a code named exactly as
// typed; the code whose description says the most parts of the query, and the most of what it
// says is absent, then the least beyond it; a code named as typed but for the absent words; then
// as the search ranked them. Then a category's unspecified code comes first when the query
// names nothing that the first code's text names beyond it ("copd": J44.9 before J44.1).
void RankResults(std::vector<TRankedHit>& AHits, std::size_t AConsidered,
                 const TRankingQuery& AQuery, const TFindStemmer& AStems);
