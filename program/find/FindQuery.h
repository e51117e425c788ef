// Reading what a coder types into Find before it is searched: chart shorthand (s/p, h/o, hx,
// r/o, c/o, w/, w/o, 2/2), the side of the body (left, rt, L, bilat, ...), the encounter
// (initial, subs, sequela, ...) and what is said to be absent ("without exacerbation", "not
// intractable"). What is left is the words to search for.
#pragma once

#include <QString>
#include <QStringList>

enum class TFindSide { None, Left, Right, Bilateral };
enum class TFindEncounter { None, Initial, Subsequent, Sequela };

// Code ranges whose codes a query's shorthand asks for first.
enum class TFindPreference {
    None,
    PersonalHistory, // h/o, hx, "history of": personal history codes
    FamilyHistory,   // fhx, "family history of"
    Status,          // s/p, "status post": status, absence, presence, aftercare and history codes
};

struct TFindQueryReading {
    QString Text;      // the query with its shorthand, side and encounter words taken out
    QStringList Words; // FindKeyWords of Text, the negated words left out
    // Words said to be absent, each as FindKeyWords reads it ("without exacerbation").
    QStringList Negated;
    TFindSide Side = TFindSide::None;
    TFindEncounter Encounter = TFindEncounter::None;
    TFindPreference Preference = TFindPreference::None;
    bool RuleOut = false; // "r/o": not a diagnosis; the rest is searched
    // Words that say the encounter or the healing ("initial", "encounter", "delayed healing"):
    // the seven-character codes' descriptions say them, their leaves do not.
    QStringList EncounterWords;
    // Words typed as an abbreviation is (in capitals, two or more letters: "BPPV"), lower case.
    QStringList Capitalised;
    // The words a preference adds to those searched ("history"), one of which must be there.
    QStringList PreferenceWords;
};

TFindQueryReading ReadFindQuery(const QString& AQuery);

// The code categories a preference asks for first ("Z85", "Z86", "Z87" for a personal history).
const QStringList& PreferredCategories(TFindPreference APreference);

// The words of a text read as a code's description: those said to be there, and those said to
// be absent ("Type 2 diabetes mellitus without complications": complications is absent;
// "Migraine, unspecified, not intractable": intractable is absent). A clause of absence runs
// from "without", "not", "no" or "w/o" to the next comma, semicolon, "with" or "and".
struct TFindNegationSplit {
    QStringList Present;
    QStringList Absent;
};
TFindNegationSplit SplitNegation(const QString& AText);

// The side a code's description names: Bilateral when it says bilateral (or both sides), Left or
// Right when it names one side alone, None otherwise.
TFindSide SideNamedBy(const QString& ADescription);
