// Inside the find index: the Xapian database and the layout of its documents, shared by the
// writer and the search.
#pragma once

#include "find/FindIndex.h"
#include "find/FindQuery.h"
#include "find/FindSpeller.h"
#include "find/FindSynonyms.h"

#include <xapian.h>

#include <QHash>
#include <QTemporaryDir>

#include <string>
#include <unordered_set>
#include <vector>

// The English stem of a word as FindWords reads it, remembered once made (the same words come
// back again and again). One object serves one thread.
class TFindStemmer {
  public:
    std::string StemOf(const QString& AWord) const;
    // The stems of words, in order; and as a set.
    std::vector<std::string> StemsOf(const QStringList& AWords) const;
    std::unordered_set<std::string> StemSetOf(const QStringList& AWords) const;

  private:
    Xapian::Stem FStemmer{"english"};
    mutable QHash<QString, std::string> FCache;
};

struct TFindIndex::TImpl {
    Xapian::Database Database;
    bool InMemory = false;
    // The private folder of an index that is not kept (removed with the index).
    std::unique_ptr<QTemporaryDir> TemporaryFolder;
    TFindStemmer Stems;
    // The compiled-in vocabularies and the abbreviations mined from this index's texts.
    std::vector<TFindSynonym> Mined;
    TFindSynonymTable Vocabulary;
    // Fills Vocabulary from the compiled-in lists and the mined ones stored with the index.
    void ReadVocabulary();
    // The speller of the index's spelling table, the vocabularies' typed words and the medical
    // words; made when a word first needs a correction, as most searches need none.
    const TFindSpeller& Speller() const;

  private:
    mutable std::unique_ptr<TFindSpeller> FSpeller;
};

namespace FindLayout {
inline constexpr Xapian::valueno GroupSlot = 0; // the group key: one result per group
inline constexpr Xapian::valueno CodeSlot = 1;  // the code, for listing codes in order
inline constexpr const char* CodePrefix = "Q";  // boolean term: Q + the code without its point
// An index folder holds this many databases (part0, part1, ...), written in parallel.
inline constexpr int Shards = 2;
inline constexpr const char* KeyMetadata = "tabulon-find-key";
inline constexpr const char* CountMetadata = "tabulon-find-documents";
inline constexpr char FieldSeparator = '\x1f';
inline constexpr const char* NamePrefix = "T";     // a name of the code: N + its stems, sorted
inline constexpr const char* CategoryPrefix = "C"; // boolean term: C + the code's category
// Boolean term: the side the code's description names (L, R or B for bilateral).
inline constexpr const char* SidePrefix = "X";
// A word the code's description says is absent ("without complications"): N + its stem.
inline constexpr const char* AbsentPrefix = "N";
inline constexpr const char* MinedMetadata = "tabulon-find-mined-abbreviations";

// The side term of a side ("XL"); empty for TFindSide::None.
std::string SideTerm(TFindSide ASide);

// The term of a name made of these stems (order and repeats do not matter); empty when the name
// is too long to be a term.
std::string NameTerm(std::vector<std::string> AStems);

std::string DocumentData(const TFindDocument& ADocument);

// The abbreviations the documents' texts define, as vocabulary lines ("sle = systemic lupus
// erythematosus"), sorted.
QString MinedAbbreviationText(const std::vector<TFindDocument>& ADocuments);
TFindHit HitOf(const std::string& AData);
} // namespace FindLayout
