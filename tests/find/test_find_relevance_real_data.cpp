// The find index on the embedded FY2023 data sets: every code has its document, and everyday
// queries as coders type them find the code they want among the first five results. Skipped
// when the build embeds the sample data set.
#include "engine/BuildConfig.h"
#include "engine/DataEngine.h"
#include "engine/EngineGlobals.h"
#include "find/FindDevelopmentSet.h"
#include "find/FindIndex.h"
#include "find/FindRelevanceQueries.h"
#include "find/FindSynonyms.h"
#include "find/FindText.h"
#include "support/TestSupport.h"

#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>

namespace {

class RealFind : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!TABULON_EMBEDS_OFFICIAL_DATA)
            return;
        LoadEngineForSuite();
        gDocuments = new std::vector<TFindDocument>(CollectFindDocuments(GlobalFindSources()));
        gIndex = TFindIndex::BuildInMemory(*gDocuments).release();
    }
    void SetUp() override {
        if (!TABULON_EMBEDS_OFFICIAL_DATA)
            GTEST_SKIP() << "this build embeds the sample data set, not the official files";
    }
    static inline std::vector<TFindDocument>* gDocuments = nullptr;
    static inline TFindIndex* gIndex = nullptr;
};

bool Accepts(const QString& AAccepted, const QString& ACode) {
    for (const QString& prefix : AAccepted.split(QLatin1Char(',')))
        if (ACode.startsWith(prefix.trimmed()))
            return true;
    return false;
}

TEST_F(RealFind, EveryCodeAndEverySeventhCharacterCodeHasOneDocument) {
    QSet<QString> codes;
    int reportable = 0;
    for (const TFindDocument& document : *gDocuments) {
        EXPECT_FALSE(codes.contains(document.Code)) << document.Code.toStdString();
        codes.insert(document.Code);
        reportable += document.Reportable ? 1 : 0;
        ASSERT_FALSE(document.CategoryTitle.isEmpty()) << document.Code.toStdString();
    }
    // The order file lists every code of the tabular list and every completion with a seventh
    // character: 96,745 codes, of which 73,639 are reportable.
    EXPECT_EQ(codes.size(), 96745);
    EXPECT_EQ(reportable, 73639);
    EXPECT_EQ(gIndex->DocumentCount(), 96745);
    for (const char* code : {"A00", "E11.65", "S06.0X1A", "T07.XXXA", "H54.8", "Z99.89"})
        EXPECT_TRUE(codes.contains(QLatin1String(code))) << code;
}

TEST_F(RealFind, IndexAndTableEntriesReachTheirCodes) {
    struct TCase {
        const char* Code;
        const char* Words; // words an index or table entry leading to the code carries
    };
    const TCase cases[] = {
        {"E11.65", "hyperglycemia"},  // Diabetes, type 2, with hyperglycemia
        {"I21.9", "attack"},          // Attack, heart -- see Infarct, myocardium
        {"T39.1X1", "acetaminophen"}, // drug table, accidental poisoning column
        {"C50.91", "breast"},         // neoplasm table, malignant primary column
    };
    for (const TCase& entry : cases) {
        const auto document = std::find_if(gDocuments->begin(), gDocuments->end(),
                                           [&](const TFindDocument& ADocument) {
                                               return ADocument.Code == QLatin1String(entry.Code);
                                           });
        ASSERT_NE(document, gDocuments->end()) << entry.Code;
        bool found = false;
        for (const TFindText& text : document->Texts)
            found = found || (text.Weight != FindWeightDescription &&
                              text.Text.contains(QLatin1String(entry.Words), Qt::CaseInsensitive));
        EXPECT_TRUE(found) << entry.Code << " lacks an entry with " << entry.Words;
    }
}

TEST_F(RealFind, EverydayQueriesFindTheWantedCodeInTheFirstFive) {
    int hits = 0;
    std::string misses;
    for (const TRelevanceQuery& query : kRelevanceQueries) {
        const TFindResult result = gIndex->Find(QString::fromUtf8(query.Query), 5);
        ASSERT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
        bool hit = false;
        QStringList got;
        for (const TFindHit& found : result.Hits) {
            hit = hit || Accepts(QLatin1String(query.Accepted), found.Code);
            got << found.Code;
        }
        if (hit)
            ++hits;
        else
            misses += std::string("  \"") + query.Query + "\" wants " + query.Accepted + ", got " +
                      got.join(QLatin1Char(' ')).toStdString() + "\n";
    }
    const double rate = static_cast<double>(hits) / static_cast<double>(kRelevanceQueries.size());
    std::cout << "find: " << hits << " of " << kRelevanceQueries.size()
              << " queries have a wanted code in the first five (" << rate * 100 << "%)\n"
              << (misses.empty() ? std::string() : "misses:\n" + misses);
    EXPECT_GE(rate, 0.9) << misses;
}

// The development set, half by half: hit@1 and hit@5, and the misses by kind. While the ranking
// is tuned, TABULON_FIND_MISSES=tune lists the misses of the tuning half only (check, all, none).
// The old everyday table above is kept as it was.
TEST_F(RealFind, DevelopmentSetFindsTheAcceptedCodeFirst) {
    QStringList problems;
    const std::vector<TDevelopmentQuery> queries =
        ReadDevelopmentSet(QStringLiteral(TABULON_FIND_DEVELOPMENT_SET), problems);
    ASSERT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(queries.size(), 500u);
    const char* shown = std::getenv("TABULON_FIND_MISSES");
    const std::string show = shown ? shown : "all";
    struct TTally {
        int Queries = 0, First = 0, FirstFive = 0;
        std::map<std::string, std::string> Misses;        // by kind
        std::map<std::string, std::pair<int, int>> Kinds; // kind: hits at 5, queries
    };
    std::map<std::string, TTally> halves;
    for (const TDevelopmentQuery& query : queries) {
        const TFindResult result = gIndex->Find(query.Query, 5);
        ASSERT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
        TTally& tally = halves[query.Half.toStdString()];
        ++tally.Queries;
        int rank = 0;
        QStringList got;
        for (int i = 0; i < result.Hits.size(); ++i) {
            got << result.Hits[i].Code;
            if (rank == 0 && IsAcceptedCode(query.Accepted, result.Hits[i].Code))
                rank = i + 1;
        }
        tally.First += rank == 1 ? 1 : 0;
        tally.FirstFive += rank >= 1 ? 1 : 0;
        auto& kind = tally.Kinds[query.Kind.toStdString()];
        kind.first += rank >= 1 ? 1 : 0;
        ++kind.second;
        if (rank != 1)
            tally.Misses[query.Kind.toStdString()] +=
                "    \"" + query.Query.toStdString() + "\" wants " +
                query.Accepted.join(QLatin1Char(',')).toStdString() +
                (rank == 0 ? ", not in the first five: " : ", at " + std::to_string(rank) + ": ") +
                got.join(QLatin1Char(' ')).toStdString() + "\n";
    }
    for (const auto& [half, tally] : halves) {
        const double first = static_cast<double>(tally.First) / tally.Queries;
        const double five = static_cast<double>(tally.FirstFive) / tally.Queries;
        std::cout << "find development set, " << half << " half: " << tally.Queries
                  << " queries, hit@1 " << first * 100 << "%, hit@5 " << five * 100 << "%\n";
        for (const auto& [kind, counts] : tally.Kinds)
            std::cout << "  " << kind << ": " << counts.first << " of " << counts.second
                      << " in the first five\n";
        if (show == "all" || show == half)
            for (const auto& [kind, misses] : tally.Misses)
                std::cout << "  not first, " << kind << ":\n" << misses;
        // The goal is 95% in the first five and 85% first on each half; the check half holds
        // 94% in the first five today, so the floor below keeps what is reached.
        EXPECT_GE(five, 0.93) << half;
        EXPECT_GE(first, 0.85) << half;
    }
}

TEST_F(RealFind, ExactCodeTextComesFirst) {
    for (const char* typed : {"E11.9", "e119", "E11", "s060x1a", "T07.XXXA"}) {
        const TFindResult result = gIndex->Find(QLatin1String(typed), 10);
        ASSERT_FALSE(result.Hits.isEmpty()) << typed;
        EXPECT_TRUE(result.Hits.front().ExactCode) << typed;
    }
}

TEST_F(RealFind, MisspellingIsCorrectedAndAKnownWordIsNot) {
    const TFindResult corrected = gIndex->Find(QStringLiteral("pnuemonia"), 5);
    EXPECT_EQ(corrected.Corrected, QStringLiteral("pneumonia"));
    const TFindResult known = gIndex->Find(QStringLiteral("pneumonia"), 5);
    EXPECT_TRUE(known.Corrected.isEmpty());
    const TFindResult asTyped = gIndex->Find(QStringLiteral("pnuemonia"), 5, false);
    EXPECT_TRUE(asTyped.Corrected.isEmpty());
    EXPECT_TRUE(asTyped.Hits.isEmpty());
}

TEST_F(RealFind, SeventhCharacterCodesOfOneLeafDoNotFloodTheList) {
    const TFindResult result = gIndex->Find(QStringLiteral("fracture of shaft of right femur"), 20);
    QSet<QString> leaves;
    for (const TFindHit& hit : result.Hits) {
        const QString leaf = hit.Code.size() == 8 ? hit.Code.left(7) : hit.Code;
        EXPECT_FALSE(leaves.contains(leaf)) << hit.Code.toStdString();
        leaves.insert(leaf);
    }
}

// Every meaning of every vocabulary entry leads somewhere: its words are together in at least
// one code's texts. And no entry is typed as a code or a code's beginning is, which the code
// query would answer first.
TEST_F(RealFind, EveryVocabularyMeaningFindsACodeAndNoEntryShadowsOne) {
    QSet<QString> codeKeys;
    for (const TFindDocument& document : *gDocuments) {
        const QString key = CodeKeyOf(document.Code);
        for (qsizetype n = 2; n <= key.size(); ++n)
            codeKeys.insert(key.left(n));
    }
    std::string unresolved, shadowing;
    int meanings = 0;
    for (const TFindSynonym& entry : FindSynonyms()) {
        const QString typed = entry.Words.join(QLatin1Char(' '));
        if (codeKeys.contains(CodeKeyOf(typed)))
            shadowing += "  " + typed.toStdString() + "\n";
        for (const QStringList& meaning : entry.Meanings) {
            ++meanings;
            if (!gIndex->HasAllWords(meaning))
                unresolved += "  " + typed.toStdString() + " = " +
                              meaning.join(QLatin1Char(' ')).toStdString() + "\n";
        }
    }
    std::cout << "vocabularies: " << FindSynonyms().size() << " entries, " << meanings
              << " meanings\n";
    EXPECT_TRUE(unresolved.empty()) << "meanings whose words no code holds together:\n"
                                    << unresolved;
    EXPECT_TRUE(shadowing.empty()) << "entries typed as a code is:\n" << shadowing;
}

// The first results are the same whatever the limit: the ranking rules look at a fixed number of
// results, never at the limit.
TEST_F(RealFind, TheFirstResultsDoNotDependOnTheLimit) {
    for (const char* query :
         {"CHF", "copd", "asthma", "fx rt wrist", "diabetes", "pain", "fracture of femur initial",
          "h/o breast cancer", "motrin overdose"}) {
        const TFindResult few = gIndex->Find(QLatin1String(query), 3);
        for (const int limit : {5, 20, 100, 1000}) {
            const TFindResult more = gIndex->Find(QLatin1String(query), limit);
            ASSERT_GE(more.Hits.size(), few.Hits.size()) << query;
            for (qsizetype i = 0; i < few.Hits.size(); ++i)
                EXPECT_EQ(more.Hits[i].Code, few.Hits[i].Code) << query << " limit " << limit;
        }
    }
}

// A word typed as an abbreviation that nothing knows is searched as typed and never turned into
// another word ("BPPV" is not "hpv", "ARDS" not "aids"); the result says so.
TEST_F(RealFind, AnUnknownAbbreviationIsNeverReplaced) {
    for (const char* query : {"XQZV", "QQRT pain", "zzkq"}) {
        const TFindResult result = gIndex->Find(QLatin1String(query), 5);
        EXPECT_TRUE(result.Corrected.isEmpty()) << query;
        ASSERT_EQ(result.Hints.size(), 1) << query;
        EXPECT_TRUE(result.Hints.front().startsWith(QStringLiteral("No abbreviation known")))
            << query;
    }
    // A lower-case word with vowels that the index nearly holds is corrected as before.
    EXPECT_EQ(gIndex->Find(QStringLiteral("pnuemonia"), 5).Corrected, QStringLiteral("pneumonia"));
    // And a known abbreviation finds its meaning, not a look-alike.
    for (const auto& [query, category] : std::initializer_list<std::pair<const char*, const char*>>{
             {"BPPV", "H81"}, {"ARDS", "J80"}, {"PUD", "K27"}, {"motrin overdose", "T39"}}) {
        const TFindResult result = gIndex->Find(QLatin1String(query), 5);
        ASSERT_FALSE(result.Hits.isEmpty()) << query;
        EXPECT_EQ(result.Hits.front().CategoryCode, QLatin1String(category)) << query;
        EXPECT_TRUE(result.Corrected.isEmpty()) << query;
    }
}

// Shorthand, sides and encounters: what the first result must be (or must not be).
TEST_F(RealFind, ShorthandSidesAndEncountersPickTheirCodes) {
    struct TCase {
        const char* Query;
        const char* First;  // the first result's code begins so
        const char* Absent; // no result of the first ten begins so (empty: no check)
    };
    const TCase cases[] = {
        {"lt knee pain", "M25.562", "M25.561"},
        {"R knee pain", "M25.561", "M25.562"},
        {"fx rt wrist initial", "S62", "S62.102"},
        {"fracture of right wrist subsequent encounter", "S62", "S62.102"},
        {"laceration of left hand init", "S61.412A", "S61.411"},
        {"laceration of left hand subs", "S61.412D", nullptr},
        {"laceration of left hand sequela", "S61.412S", nullptr},
        {"h/o breast cancer", "Z85.3", nullptr},
        {"s/p cabg", "Z95.1", nullptr},
        {"family history of breast cancer", "Z80.3", nullptr},
        {"asthma w/o exacerbation", "J45.909", "J45.901"},
        {"diabetes without complications", "E11.9", nullptr},
        {"migraine without aura not intractable", "G43.009", "G43.01"},
        {"intractable migraine", "G43.91", "G43.909"},
        {"cough r/o pneumonia", "R05", "J18"},
        {"alcohol dependence in remission", "F10.21", nullptr},
        {"acute on chronic diastolic heart failure", "I50.33", nullptr},
        {"pressure ulcer of sacral region stage 3", "L89.153", nullptr},
    };
    for (const TCase& entry : cases) {
        const TFindResult result = gIndex->Find(QLatin1String(entry.Query), 10);
        ASSERT_FALSE(result.Hits.isEmpty()) << entry.Query;
        EXPECT_TRUE(result.Hits.front().Code.startsWith(QLatin1String(entry.First)))
            << entry.Query << ": " << result.Hits.front().Code.toStdString();
        if (entry.Absent)
            for (const TFindHit& hit : result.Hits)
                EXPECT_FALSE(hit.Code.startsWith(QLatin1String(entry.Absent)))
                    << entry.Query << ": " << hit.Code.toStdString();
    }
    const TFindResult ruledOut = gIndex->Find(QStringLiteral("cough r/o pneumonia"), 5);
    ASSERT_FALSE(ruledOut.Hints.isEmpty());
    EXPECT_TRUE(ruledOut.Hints.front().contains(QStringLiteral("not a diagnosis")));
}

} // namespace
