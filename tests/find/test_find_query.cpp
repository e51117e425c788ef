// Reading a Find query: chart shorthand, sides, encounters and what is said to be absent; and
// reading a code's description for its side and its absent words.
#include "find/FindQuery.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Builds a QStringList from UTF-8 literals for the expected word lists.
QStringList List(std::initializer_list<const char*> AWords) {
    QStringList list;
    for (const char* word : AWords)
        list << QString::fromUtf8(word);
    return list;
}

// Turns a side into text so that a failed EXPECT_STREQ prints a name rather than an enum value.
// None, and any value outside the cases, gives "none".
const char* SideName(TFindSide ASide) {
    switch (ASide) {
    case TFindSide::Left:
        return "left";
    case TFindSide::Right:
        return "right";
    case TFindSide::Bilateral:
        return "bilateral";
    case TFindSide::None:
        break;
    }
    return "none";
}

TEST(FindQuery, ShorthandSidesEncountersAndAbsentWords) {
    struct TCase {
        const char* Typed;
        QStringList Words;
        QStringList Negated;
        TFindSide Side;
        TFindEncounter Encounter;
        TFindPreference Preference;
        bool RuleOut;
    };
    using S = TFindSide;
    using E = TFindEncounter;
    using P = TFindPreference;
    // Side marks ("rt", "L", "lt", "bilat", "b/l") and encounter marks ("init", "subs enc", "seq",
    // "late effect of", "delayed healing") leave Words and set Side or Encounter. "left and right"
    // gives Bilateral. The connectives "c/o", "2/2" and "w/" are dropped. After "w/o", "without"
    // or "not", words go to Negated, and "or" adds more of them. A later "with" ends the list, as
    // in "diabetes without complications with neuropathy".
    const TCase cases[] = {
        {"fx rt wrist", List({"fx", "wrist"}), {}, S::Right, E::None, P::None, false},
        {"L knee pain", List({"knee", "pain"}), {}, S::Left, E::None, P::None, false},
        {"lt knee pain", List({"knee", "pain"}), {}, S::Left, E::None, P::None, false},
        {"pain in left and right knee",
         List({"pain", "knee"}),
         {},
         S::Bilateral,
         E::None,
         P::None,
         false},
        {"bilat cataracts", List({"cataracts"}), {}, S::Bilateral, E::None, P::None, false},
        {"cataract b/l", List({"cataract"}), {}, S::Bilateral, E::None, P::None, false},
        {"laceration left hand init",
         List({"laceration", "hand"}),
         {},
         S::Left,
         E::Initial,
         P::None,
         false},
        {"fx femur subs enc", List({"fx", "femur"}), {}, S::None, E::Subsequent, P::None, false},
        {"burn of hand seq", List({"burn", "hand"}), {}, S::None, E::Sequela, P::None, false},
        {"late effect of burn", List({"burn"}), {}, S::None, E::Sequela, P::None, false},
        {"s/p appendectomy", List({"appendectomy"}), {}, S::None, E::None, P::Status, false},
        {"status post cabg", List({"cabg"}), {}, S::None, E::None, P::Status, false},
        {"h/o breast cancer",
         List({"breast", "cancer"}),
         {},
         S::None,
         E::None,
         P::PersonalHistory,
         false},
        {"hx of mi", List({"mi"}), {}, S::None, E::None, P::PersonalHistory, false},
        {"family history of colon cancer",
         List({"colon", "cancer"}),
         {},
         S::None,
         E::None,
         P::FamilyHistory,
         false},
        {"r/o pneumonia cough", List({"pneumonia", "cough"}), {}, S::None, E::None, P::None, true},
        {"c/o chest pain", List({"chest", "pain"}), {}, S::None, E::None, P::None, false},
        {"cough 2/2 gerd", List({"cough", "gerd"}), {}, S::None, E::None, P::None, false},
        {"dm2 w/neuropathy", List({"dm2", "neuropathy"}), {}, S::None, E::None, P::None, false},
        {"dm2 w/obesity", List({"dm2", "obesity"}), {}, S::None, E::None, P::None, false},
        {"asthma w/o exacerbation", List({"asthma"}), List({"exacerbation"}), S::None, E::None,
         P::None, false},
        {"asthma without exacerbation", List({"asthma"}), List({"exacerbation"}), S::None, E::None,
         P::None, false},
        {"migraine without aura, not intractable", List({"migraine"}),
         List({"aura", "intractable"}), S::None, E::None, P::None, false},
        {"diabetes without complications with neuropathy", List({"diabetes", "neuropathy"}),
         List({"complications"}), S::None, E::None, P::None, false},
        {"gallstones without cholecystitis or obstruction", List({"gallstones"}),
         List({"cholecystitis", "obstruction"}), S::None, E::None, P::None, false},
        {"leg swelling r/o dvt", List({"leg", "swelling"}), {}, S::None, E::None, P::None, true},
        {"cough, rule out pneumonia", List({"cough"}), {}, S::None, E::None, P::None, true},
        {"right ankle fracture delayed healing",
         List({"ankle", "fracture"}),
         {},
         S::Right,
         E::Subsequent,
         P::None,
         false},
        // The encounter alone is what is searched for.
        {"initial encounter",
         List({"initial", "encounter"}),
         {},
         S::None,
         E::Initial,
         P::None,
         false},
        // Words that only look like shorthand stay words.
        {"subsequent myocardial infarction",
         List({"myocardial", "infarction"}),
         {},
         S::None,
         E::Subsequent,
         P::None,
         false},
        {"right heart failure", List({"heart", "failure"}), {}, S::Right, E::None, P::None, false},
        {"substance abuse", List({"substance", "abuse"}), {}, S::None, E::None, P::None, false},
        {"l5 radiculopathy", List({"l5", "radiculopathy"}), {}, S::None, E::None, P::None, false},
        {"sequelae of stroke", List({"stroke"}), {}, S::None, E::Sequela, P::None, false},
    };
    for (const TCase& entry : cases) {
        // Every field of the reading is checked for each typed query.
        const TFindQueryReading reading = ReadFindQuery(QString::fromUtf8(entry.Typed));
        EXPECT_EQ(reading.Words, entry.Words) << entry.Typed;
        EXPECT_EQ(reading.Negated, entry.Negated) << entry.Typed;
        // Sides are compared as names, so a failure prints readable values.
        EXPECT_STREQ(SideName(reading.Side), SideName(entry.Side)) << entry.Typed;
        EXPECT_EQ(reading.Encounter, entry.Encounter) << entry.Typed;
        EXPECT_EQ(reading.Preference, entry.Preference) << entry.Typed;
        EXPECT_EQ(reading.RuleOut, entry.RuleOut) << entry.Typed;
    }
}

TEST(FindQuery, WordsTypedInCapitalsAreNoted) {
    // Only words typed wholly in capitals are noted, in lower case: "BPPV", "PE" and "T2". "Ards"
    // has mixed case and is left out.
    const TFindQueryReading reading = ReadFindQuery(QStringLiteral("BPPV and Ards with PE, T2"));
    EXPECT_EQ(reading.Capitalised, List({"bppv", "pe", "t2"}));
}

TEST(FindQuery, HistoryAsksForTheWordAndItsCodes) {
    // Besides setting Preference, a history mark adds the words it stands for to PreferenceWords:
    // "h/o" gives "history". "fhx" gives "family" and "history" and reads as family history.
    const TFindQueryReading personal = ReadFindQuery(QStringLiteral("h/o breast cancer"));
    EXPECT_EQ(personal.PreferenceWords, List({"history"}));
    // Personal history prefers Z85 but not Z80. Family history prefers Z80, and status prefers
    // Z95. No preference gives no categories.
    EXPECT_TRUE(PreferredCategories(personal.Preference).contains(QStringLiteral("Z85")));
    EXPECT_FALSE(PreferredCategories(personal.Preference).contains(QStringLiteral("Z80")));
    const TFindQueryReading family = ReadFindQuery(QStringLiteral("fhx colon cancer"));
    EXPECT_EQ(family.PreferenceWords, List({"family", "history"}));
    EXPECT_TRUE(PreferredCategories(family.Preference).contains(QStringLiteral("Z80")));
    EXPECT_TRUE(PreferredCategories(TFindPreference::Status).contains(QStringLiteral("Z95")));
    EXPECT_TRUE(PreferredCategories(TFindPreference::None).isEmpty());
}

TEST(FindQuery, DescriptionsSayWhatIsAbsentAndWhichSide) {
    struct TCase {
        const char* Description;
        QStringList Present;
        QStringList Absent;
        TFindSide Side;
    };
    // Words after "without", "not", "not having" and "whether with ... or" go to Absent. A plain
    // "with" stays present, and parentheses are dropped. Connectives such as "of" and "in" are
    // dropped. Side words stay in Present, unlike in a query reading. A hyphenated word gives its
    // parts and their joined form: "Age-related" gives "age", "related" and "agerelated".
    const TCase cases[] = {
        {"Type 2 diabetes mellitus without complications",
         List({"type", "2", "diabetes", "mellitus"}), List({"complications"}), TFindSide::None},
        {"Migraine, unspecified, not intractable, without status migrainosus",
         List({"migraine", "unspecified"}), List({"intractable", "status", "migrainosus"}),
         TFindSide::None},
        {"Unspecified asthma with (acute) exacerbation",
         List({"unspecified", "asthma", "acute", "exacerbation"}),
         {},
         TFindSide::None},
        {"Acute lymphoblastic leukemia not having achieved remission",
         List({"acute", "lymphoblastic", "leukemia"}), List({"having", "achieved", "remission"}),
         TFindSide::None},
        {"Pain in right knee", List({"pain", "right", "knee"}), {}, TFindSide::Right},
        {"Laceration without foreign body of left hand", List({"laceration", "left", "hand"}),
         List({"foreign", "body"}), TFindSide::Left},
        {"Acute respiratory failure, unspecified whether with hypoxia or hypercapnia",
         List({"acute", "respiratory", "failure", "unspecified"}), List({"hypoxia", "hypercapnia"}),
         TFindSide::None},
        {"Calculus of gallbladder without cholecystitis without obstruction",
         List({"calculus", "gallbladder"}), List({"cholecystitis", "obstruction"}),
         TFindSide::None},
        {"Age-related nuclear cataract, bilateral",
         List({"age", "related", "agerelated", "nuclear", "cataract", "bilateral"}),
         {},
         TFindSide::Bilateral},
        {"Displaced fracture of left radial styloid process, initial encounter",
         List({"displaced", "fracture", "left", "radial", "styloid", "process", "initial",
               "encounter"}),
         {},
         TFindSide::Left},
        {"Pain in unspecified knee", List({"pain", "unspecified", "knee"}), {}, TFindSide::None},
    };
    for (const TCase& entry : cases) {
        // Present and Absent are checked, and the side is read from the same description.
        const TFindNegationSplit split = SplitNegation(QString::fromUtf8(entry.Description));
        EXPECT_EQ(split.Present, entry.Present) << entry.Description;
        EXPECT_EQ(split.Absent, entry.Absent) << entry.Description;
        // "unspecified knee" names no side, so it must give None.
        EXPECT_STREQ(SideName(SideNamedBy(QString::fromUtf8(entry.Description))),
                     SideName(entry.Side))
            << entry.Description;
    }
}

} // namespace
