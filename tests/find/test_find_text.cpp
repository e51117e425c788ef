// How the find index reads words and codes, and the synonym list it is given.
#include "find/FindSpeller.h"
#include "find/FindSynonyms.h"
#include "find/FindText.h"
#include "support/TestSupport.h"

#include <QSet>
#include <gtest/gtest.h>

#include <map>

namespace {

// Words wraps FindWords so each case can be written as a UTF-8 literal; the accented inputs such
// as "Sézary" and "SJÖGREN" only reach FindWords intact because they are read with fromUtf8.
QStringList Words(const char* AText) {
    return FindWords(QString::fromUtf8(AText));
}
// List builds the expected word list from UTF-8 literals in the given order, because the tests
// compare whole lists and order counts.
QStringList List(std::initializer_list<const char*> AWords) {
    QStringList list;
    for (const char* word : AWords)
        list << QString::fromUtf8(word);
    return list;
}

// The expected words are lower case and lose their accents. Straight and typographic apostrophes
// are removed without splitting the word, so "o'clock" gives "oclock". Commas, parentheses and
// dots split words, so "S06.0X1A" gives "s06" and "0x1a".
TEST(FindWords, FoldCaseAccentsAndPossessivesAndKeepNumbers) {
    struct TCase {
        const char* Text;
        QStringList Expected;
    };
    // In the hyphenated cases the joined form follows its two parts, and only when both parts are
    // letters: "A00-B99" gives no "a00b99". Empty text and text made only of punctuation give an
    // empty list.
    const TCase cases[] = {
        {"Type 2 diabetes mellitus", List({"type", "2", "diabetes", "mellitus"})},
        {"Sézary disease", List({"sezary", "disease"})},
        {"SJÖGREN", List({"sjogren"})},
        {"Charcôt's joint", List({"charcot", "joint"})},
        {"Alzheimer's disease", List({"alzheimer", "disease"})},
        {"Alzheimer\u2019s", List({"alzheimer"})},
        {"patients' rights", List({"patients", "rights"})},
        {"o'clock", List({"oclock"})},
        {"COVID-19, S06.0X1A", List({"covid", "19", "s06", "0x1a"})},
        {"gas, Abdomen (abdominal)", List({"gas", "abdomen", "abdominal"})},
        {"'quoted'", List({"quoted"})},
        // Hyphenated letter words are also read joined; numbers are not joined.
        {"Pre-eclampsia", List({"pre", "eclampsia", "preeclampsia"})},
        {"x-ray of non-union", List({"x", "ray", "xray", "of", "non", "union", "nonunion"})},
        {"A00-B99 1-2", List({"a00", "b99", "1", "2"})},
        {"", {}},
        {" -- , ", {}},
    };
    for (const TCase& entry : cases)
        EXPECT_EQ(Words(entry.Text), entry.Expected) << entry.Text;
}

// FindKeyWords keeps the order of FindWords and drops stop words only, so text made only of stop
// words gives an empty list. A number is not a stop word, so "type 2" keeps its "2".
TEST(FindWords, StopWordsAreLeftOutOfKeyWords) {
    EXPECT_EQ(FindKeyWords(QStringLiteral("Fracture of the neck of femur, with delayed healing")),
              List({"fracture", "neck", "femur", "delayed", "healing"}));
    EXPECT_TRUE(FindKeyWords(QStringLiteral("of the and")).isEmpty());
    EXPECT_TRUE(IsFindStopWord(QStringLiteral("with")));
    EXPECT_FALSE(IsFindStopWord(QStringLiteral("unspecified")));
    EXPECT_FALSE(IsFindStopWord(QStringLiteral("2")));
}

// An empty key means the text is not read as a code. Case is folded, the dot and surrounding
// spaces go, and a trailing dot is allowed. A lone letter, digits alone, two leading letters, a
// following word, a hyphen, an accented letter, or the eight characters of "E11.91234" all give an
// empty key. The seven characters of "S06.0X1A" are accepted.
TEST(CodeKeyOf, ReadsCodesAsTypedAndRejectsWords) {
    struct TCase {
        const char* Typed;
        const char* Key;
    };
    const TCase cases[] = {
        {"E11.9", "E119"},
        {"e119", "E119"},
        {"E11", "E11"},
        {"e1", "E1"},
        {"s06.0x1a", "S060X1A"},
        {" T07.XXXA ", "T07XXXA"},
        {"E11.", "E11"},
        {"E", ""},
        {"11", ""},
        {"EE1", ""},
        {"E11.9 x", ""},
        {"heart", ""},
        {"E11.91234", ""},
        {"É11", ""},
        {"E11-9", ""},
    };
    for (const TCase& entry : cases)
        EXPECT_EQ(CodeKeyOf(QString::fromUtf8(entry.Typed)), QLatin1String(entry.Key))
            << entry.Typed;
}

// Comment lines and blank lines are skipped silently, and a CRLF ending is accepted. Both sides
// are read as words with stop words dropped, so "calculus of kidney" gives calculus and kidney.
// Problems are numbered by physical line, blanks and comments included, and quote the trimmed
// line. A line fails with no equals sign, with an empty left side, when a side holds only stop
// words ("of = the"), or when one alternative after "|" is empty.
TEST(FindSynonyms, ParseEntriesAndReportBadLines) {
    QStringList problems;
    const std::vector<TFindSynonym> synonyms = ParseFindSynonyms(
        QStringLiteral("# comment\n\nCHF = congestive heart failure\r\n"
                       "kidney stone = calculus of kidney\nno equals sign\n = empty left\n"
                       "of = the\nMS = multiple sclerosis | mitral stenosis\nra = | rheumatoid\n"),
        &problems, TFindVocabulary::LayTerm);
    // Only CHF, kidney stone and MS survive. A rejected line leaves no partial entry, so "ra" does
    // not keep "rheumatoid".
    ASSERT_EQ(synonyms.size(), 3u);
    EXPECT_EQ(synonyms[0].Words, List({"chf"}));
    ASSERT_EQ(synonyms[0].Meanings.size(), 1u);
    EXPECT_EQ(synonyms[0].Meanings[0], List({"congestive", "heart", "failure"}));
    // The source given as the third argument is stamped on every parsed entry.
    EXPECT_EQ(synonyms[0].Source, TFindVocabulary::LayTerm);
    EXPECT_EQ(synonyms[1].Words, List({"kidney", "stone"}));
    EXPECT_EQ(synonyms[1].Meanings[0], List({"calculus", "kidney"}));
    EXPECT_EQ(synonyms[2].Words, List({"ms"}));
    ASSERT_EQ(synonyms[2].Meanings.size(), 2u);
    EXPECT_EQ(synonyms[2].Meanings[0], List({"multiple", "sclerosis"}));
    EXPECT_EQ(synonyms[2].Meanings[1], List({"mitral", "stenosis"}));
    EXPECT_EQ(problems, List({"line 5: no equals sign", "line 6: = empty left", "line 7: of = the",
                              "line 9: ra = | rheumatoid"}));
}

// Every compiled vocabulary file must parse without problems. The sum of the per-file entries must
// equal the size of FindSynonyms, and the abbreviation, lay term and brand name lists must each
// reach a minimum size.
TEST(FindSynonyms, TheCompiledListsAreCleanLargeAndHaveTheCommonAbbreviations) {
    std::size_t total = 0;
    std::map<TFindVocabulary, int> counts;
    // typed is shared across the loop over files, so the same typed words listed in two different
    // files fail just as a repeat within one file does.
    QSet<QStringList> typed;
    for (const TFindVocabularyFile& file : FindVocabularyFiles()) {
        QStringList problems;
        const std::vector<TFindSynonym> entries =
            ParseFindSynonyms(file.Text, &problems, file.Source);
        EXPECT_TRUE(problems.isEmpty())
            << file.Name.toStdString() << ": " << problems.join(QLatin1Char('\n')).toStdString();
        for (const TFindSynonym& entry : entries) {
            EXPECT_FALSE(typed.contains(entry.Words))
                << file.Name.toStdString()
                << " lists again: " << entry.Words.join(QLatin1Char(' ')).toStdString();
            typed.insert(entry.Words);
        }
        counts[file.Source] += static_cast<int>(entries.size());
        total += entries.size();
    }
    EXPECT_EQ(total, FindSynonyms().size());
    EXPECT_GE(counts[TFindVocabulary::Abbreviation], 500);
    EXPECT_GE(counts[TFindVocabulary::LayTerm], 300);
    EXPECT_GE(counts[TFindVocabulary::BrandName], 300);
    const std::vector<TFindSynonym>& synonyms = FindSynonyms();
    // Each abbreviation must be an entry whose typed side is exactly that one word; an entry with
    // more typed words that contains it does not count.
    for (const char* abbreviation : {"copd", "uti", "chf", "mi", "dvt", "pe", "gerd", "ckd", "esrd",
                                     "hiv", "adhd", "uri", "bph", "bppv", "ards", "pud", "ms"}) {
        const bool listed =
            std::any_of(synonyms.begin(), synonyms.end(), [&](const TFindSynonym& ASynonym) {
                return ASynonym.Words == QStringList{QLatin1String(abbreviation)};
            });
        EXPECT_TRUE(listed) << abbreviation;
    }
}

// Add merges entries typed alike. The two "ms" lists become one entry whose meanings are multiple
// sclerosis and then mitral stenosis, so the mined repeat of multiple sclerosis is not added
// twice.
TEST(FindSynonyms, TheTableMergesEntriesTypedAlikeAndFindsTheLongest) {
    const std::vector<TFindSynonym> listed =
        ParseFindSynonyms(QStringLiteral("ms = multiple sclerosis\nkidney stone = calculus kidney\n"
                                         "kidney = renal\n"));
    const std::vector<TFindSynonym> mined =
        ParseFindSynonyms(QStringLiteral("ms = mitral stenosis\nms = multiple sclerosis\n"),
                          nullptr, TFindVocabulary::Mined);
    TFindSynonymTable table;
    table.Add(listed);
    table.Add(mined);
    // LongestAt(words, start) returns the entry with the most typed words that match the words
    // beginning at index start, or null when none does.
    const TFindSynonym* ms = table.LongestAt(List({"ms"}), 0);
    ASSERT_NE(ms, nullptr);
    ASSERT_EQ(ms->Meanings.size(), 2u);
    EXPECT_EQ(ms->Meanings[1], List({"mitral", "stenosis"}));
    // At index 1 of "left kidney stone", the two-word "kidney stone" wins over the one-word
    // "kidney".
    const TFindSynonym* stone = table.LongestAt(List({"left", "kidney", "stone"}), 1);
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->Words, List({"kidney", "stone"}));
    EXPECT_EQ(table.LongestAt(List({"kidney", "pain"}), 0)->Words, List({"kidney"}));
    // "stone" begins no entry, so LongestAt gives null. IsTypedWord is still true because "stone"
    // appears in a typed side. Words found only in meanings, such as "calculus", are not typed
    // words.
    EXPECT_EQ(table.LongestAt(List({"stone"}), 0), nullptr);
    EXPECT_TRUE(table.IsTypedWord(QStringLiteral("stone")));
    EXPECT_FALSE(table.IsTypedWord(QStringLiteral("calculus")));
}

// An acronym in parentheses or brackets is mined when its capitals match the initials of the words
// just before it. "Gastro-esophageal" counts as two words, a small word such as "of" may supply a
// letter, and CKD matches "chronic kidney disease" rather than "Hypertensive". Text after the
// acronym is ignored, and a lower-case word, mismatched initials or the roman numeral "III" mine
// nothing.
TEST(FindSynonyms, AbbreviationsAreMinedFromTheirDefinitions) {
    struct TCase {
        const char* Text;
        const char* Acronym; // empty: nothing is mined
        const char* Words;
    };
    const TCase cases[] = {
        {"Systemic lupus erythematosus (SLE)", "sle", "systemic lupus erythematosus"},
        {"Gastro-esophageal reflux disease (GERD) with esophagitis", "gerd",
         "gastro esophageal reflux disease"},
        {"Human immunodeficiency virus [HIV] disease", "hiv", "human immunodeficiency virus"},
        {"Dependence on continuous positive airway pressure (CPAP) ventilation", "cpap",
         "continuous positive airway pressure"},
        {"Acute respiratory distress syndrome (ARDS)", "ards",
         "acute respiratory distress syndrome"},
        {"Tetralogy of Fallot (TOF)", "tof", "tetralogy of fallot"}, // small words may count
        {"Hypertensive chronic kidney disease (CKD) stage 5", "ckd", "chronic kidney disease"},
        {"Pain in knee (left)", "", ""},            // not capitals
        {"Other specified disorder (ABC)", "", ""}, // initials differ
        {"Stage 3 (III)", "", ""},
    };
    for (const TCase& entry : cases) {
        QHash<QString, QString> found;
        MineAbbreviations(QString::fromUtf8(entry.Text), found);
        // An empty Acronym marks the cases where nothing may be mined at all.
        if (*entry.Acronym == 0) {
            EXPECT_TRUE(found.isEmpty()) << entry.Text;
            continue;
        }
        EXPECT_EQ(found.value(QLatin1String(entry.Acronym)), QLatin1String(entry.Words))
            << entry.Text;
    }
}

// Swapping two adjacent letters counts as one edit, as in "pnuemonia". Past the limit, these cases
// expect limit + 1: 3 for "abc"/"xyzabc" with limit 2, and 1 for "fever"/"lever" with limit 0.
TEST(FindSpeller, EditDistanceCountsSwapsAsOneAndStopsAtTheLimit) {
    struct TCase {
        const char* First;
        const char* Second;
        int Limit;
        int Distance;
    };
    const TCase cases[] = {
        {"pneumonia", "pneumonia", 2, 0},
        {"pnuemonia", "pneumonia", 2, 1},
        {"diabetis", "diabetes", 2, 1},
        {"hypertention", "hypertension", 2, 1},
        {"asthma", "astma", 2, 1},
        {"cellulitus", "cellulitis", 2, 1},
        {"gastritus", "gastritis", 2, 1},
        {"pnemonia", "pneumonia", 2, 1},
        {"neumonia", "pneumonia", 2, 1},
        {"arthritus", "arthritis", 2, 1},
        {"hpv", "bppv", 2, 2},
        {"motion", "motrin", 2, 2},
        {"abc", "xyzabc", 2, 3},
        {"fever", "lever", 0, 1},
    };
    for (const TCase& entry : cases)
        EXPECT_EQ(
            FindEditDistance(QLatin1String(entry.First), QLatin1String(entry.Second), entry.Limit),
            entry.Distance)
            << entry.First << " " << entry.Second;
}

// AddWord gives classification words with frequencies, and AddKnownWord only marks words as known.
// Distance decides first, so "pnuemonia" goes to "pneumonia" rather than "pneumonitis". A known
// word is corrected only to a word one edit away. Short words allow one edit, and a tie is broken
// by frequency, so "goat" at 50 beats "gout" at 5. An empty expectation means no correction.
TEST(FindSpeller, CorrectsToTheClosestThenMostFrequentWord) {
    TFindSpeller speller;
    for (const auto& [word, frequency] :
         std::initializer_list<std::pair<const char*, int>>{{"pneumonia", 50},
                                                            {"pneumonitis", 20},
                                                            {"diabetes", 300},
                                                            {"diabetic", 200},
                                                            {"motion", 90},
                                                            {"tendinitis", 10},
                                                            {"gout", 5},
                                                            {"goat", 50}})
        speller.AddWord(QLatin1String(word), frequency);
    speller.AddKnownWord(QStringLiteral("motrin"));
    speller.AddKnownWord(QStringLiteral("tendonitis"));
    struct TCase {
        const char* Typed;
        const char* Correction;
    };
    const TCase cases[] = {
        {"pnuemonia", "pneumonia"},
        {"neumonia", "pneumonia"},
        {"diabetis", "diabetes"},
        {"diabetik", "diabetic"},
        {"tendonitis", "tendinitis"}, // known, and one edit from the classification's word
        {"motrin", ""},               // known: two edits from "motion" is another word
        {"gott", "goat"},             // short: one edit only; of gout and goat, the more frequent
        {"gxxt", ""},
        {"zz", ""},
    };
    for (const TCase& entry : cases)
        EXPECT_EQ(speller.Correct(QLatin1String(entry.Typed)), QLatin1String(entry.Correction))
            << entry.Typed;
}

// The compiled word list must hold over 50,000 single words, with no slash or space in any of
// them. ASSERT stops at the first bad word rather than reporting every one.
TEST(FindSpeller, TheMedicalWordListIsCompiledIn) {
    const QSet<QString>& words = MedicalWords();
    EXPECT_GT(words.size(), 50000);
    for (const char* word : {"motrin", "tendonitis", "appendectomy", "cholecystitis"})
        EXPECT_TRUE(words.contains(QLatin1String(word))) << word;
    for (const QString& word : words)
        ASSERT_FALSE(word.contains(QLatin1Char('/')) || word.contains(QLatin1Char(' ')))
            << word.toStdString();
}

} // namespace
