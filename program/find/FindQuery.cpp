#include "find/FindQuery.h"

#include "find/FindText.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// A phrase of chart shorthand and what it stands for: a word put in its place (empty: taken
// out), and what it says about the query.
struct TShorthand {
    const char* Pattern; // a regular expression over the lower-case query, whole words
    const char* Replacement;
    TFindPreference Preference = TFindPreference::None;
    bool RuleOut = false;
};

// Longer phrases first: "family history of" before "history of".
const TShorthand kShorthand[] = {
    {R"(family (?:history|hx) of|family (?:history|hx)|fam hx|fhx|f/h)", " ",
     TFindPreference::FamilyHistory},
    {R"(personal (?:history|hx) of|(?:history|hx) of|h/o|hx|pmh of|pmhx)", " ",
     TFindPreference::PersonalHistory},
    {R"(s/p|status post|status-post|s\.p\.)", " ", TFindPreference::Status},
    {R"(to rule out|r/o|rule out|ruled out|rule-out)", " ruleout ", TFindPreference::None, true},
    {R"(c/o|complains of|complaining of|complaint of)", " "},
    {R"(2/2|d/t|secondary to|sec to|due to)", " due to "},
    {R"(b/l|bilat|both sides|bilaterally)", " bilateral "},
    {R"(initial enc|init enc|init)", " initial "},
    {R"(subsequent enc|subs enc|subseq|subs)", " subsequent "},
    {R"(seq|sequelae|late effects?)", " sequela "},
};

struct TCompiledShorthand {
    QRegularExpression Expression;
    const TShorthand* Source;
};

const std::vector<TCompiledShorthand>& CompiledShorthand() {
    static const std::vector<TCompiledShorthand> compiled = [] {
        std::vector<TCompiledShorthand> list;
        for (const TShorthand& entry : kShorthand)
            list.push_back(
                {QRegularExpression(QStringLiteral(R"((?<![\w/]))") + QStringLiteral("(?:") +
                                    QString::fromLatin1(entry.Pattern) +
                                    QStringLiteral(R"()(?![\w/]))")),
                 &entry});
        return list;
    }();
    return compiled;
}

bool IsNegation(const QString& AWord) {
    return AWord == QLatin1String("without") || AWord == QLatin1String("not") ||
           AWord == QLatin1String("no");
}

// "without A or B" is without either: "or" does not end what is absent. "of" and "at" go back
// to the condition: "Laceration without foreign body of left hand".
bool EndsClause(const QString& AWord) {
    return AWord == QLatin1String("with") || AWord == QLatin1String("and") ||
           AWord == QLatin1String("but") || AWord == QLatin1String("of") ||
           AWord == QLatin1String("at");
}

// The words of a text in clauses: a comma, semicolon or parenthesis ends one.
QList<QStringList> Clauses(const QString& AText) {
    static const QRegularExpression breaks(QStringLiteral("[,;:()\\[\\]]"));
    QList<QStringList> clauses;
    for (const QString& part : AText.split(breaks, Qt::SkipEmptyParts))
        clauses << FindWords(part);
    return clauses;
}

TFindSide SideOfWord(const QString& AWord) {
    if (AWord == QLatin1String("left") || AWord == QLatin1String("lt"))
        return TFindSide::Left;
    if (AWord == QLatin1String("right") || AWord == QLatin1String("rt"))
        return TFindSide::Right;
    if (AWord == QLatin1String("bilateral"))
        return TFindSide::Bilateral;
    // Charts write a side as one letter: "L knee", "r shoulder".
    if (AWord == QLatin1String("l"))
        return TFindSide::Left;
    if (AWord == QLatin1String("r"))
        return TFindSide::Right;
    return TFindSide::None;
}

TFindEncounter EncounterOfWord(const QString& AWord) {
    if (AWord == QLatin1String("initial"))
        return TFindEncounter::Initial;
    if (AWord == QLatin1String("subsequent") || AWord == QLatin1String("healing") ||
        AWord == QLatin1String("nonunion") || AWord == QLatin1String("malunion"))
        return TFindEncounter::Subsequent;
    if (AWord == QLatin1String("sequela"))
        return TFindEncounter::Sequela;
    return TFindEncounter::None;
}

// Words of the seven-character descriptions that say no more than the encounter does.
bool IsEncounterWord(const QString& AWord) {
    static const QSet<QString> words{
        QStringLiteral("initial"),   QStringLiteral("subsequent"), QStringLiteral("sequela"),
        QStringLiteral("encounter"), QStringLiteral("healing"),    QStringLiteral("routine"),
        QStringLiteral("delayed"),   QStringLiteral("nonunion"),   QStringLiteral("malunion")};
    return words.contains(AWord);
}

} // namespace

TFindQueryReading ReadFindQuery(const QString& AQuery) {
    TFindQueryReading reading;
    static const QRegularExpression capitalised(QStringLiteral(R"(\b[A-Z][A-Z0-9]+\b)"));
    for (auto it = capitalised.globalMatch(AQuery); it.hasNext();)
        reading.Capitalised << it.next().captured().toLower();

    QString text = AQuery.toLower();
    // "w/" and "w/o" are often written against the next word ("w/neuropathy").
    static const QRegularExpression without(QStringLiteral(R"((?<![\w/])w/(?:out|o)(?![a-z]))"));
    static const QRegularExpression with(QStringLiteral(R"((?<![\w/])w/(?!o\b))"));
    text.replace(without, QStringLiteral(" without "));
    text.replace(with, QStringLiteral(" with "));
    for (const TCompiledShorthand& shorthand : CompiledShorthand()) {
        if (!text.contains(shorthand.Expression))
            continue;
        text.replace(shorthand.Expression, QString::fromLatin1(shorthand.Source->Replacement));
        if (shorthand.Source->Preference != TFindPreference::None &&
            reading.Preference == TFindPreference::None)
            reading.Preference = shorthand.Source->Preference;
        reading.RuleOut = reading.RuleOut || shorthand.Source->RuleOut;
    }
    switch (reading.Preference) {
    case TFindPreference::PersonalHistory:
        reading.PreferenceWords = QStringList{QStringLiteral("history")};
        break;
    case TFindPreference::FamilyHistory:
        reading.PreferenceWords = QStringList{QStringLiteral("family"), QStringLiteral("history")};
        break;
    default:
        break;
    }

    // Sides come out of the words; the encounter stays, since the seven-character codes'
    // descriptions say it too ("initial encounter for closed fracture").
    static const QRegularExpression sideWord(
        QStringLiteral(R"((?<![\w/])(left|lt|right|rt|bilateral|[lr])(?![\w/]))"));
    QString kept;
    qsizetype from = 0;
    for (auto it = sideWord.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const TFindSide side = SideOfWord(match.captured(1));
        reading.Side =
            reading.Side == TFindSide::None || reading.Side == side ? side : TFindSide::Bilateral;
        kept += text.mid(from, match.capturedStart(1) - from) + QLatin1Char(' ');
        from = match.capturedEnd(1);
    }
    kept += text.mid(from);
    reading.Text = kept.simplified();

    // What is said to be absent: from a negation to the end of its clause. What is to be ruled
    // out is not searched for, unless nothing else is left.
    QSet<QString> negated;
    QStringList ruledOut;
    for (const QStringList& clause : Clauses(reading.Text)) {
        bool absent = false;
        bool ruling = false;
        for (const QString& word : clause) {
            if (word == QLatin1String("ruleout")) {
                ruling = true;
                continue;
            }
            if (ruling && !IsFindStopWord(word)) {
                ruledOut << word;
                continue;
            }
            if (IsNegation(word)) {
                absent = true;
                continue;
            }
            if (EndsClause(word)) {
                absent = false;
                continue;
            }
            if (IsFindStopWord(word))
                continue;
            if (absent) {
                if (!negated.contains(word))
                    reading.Negated << word;
                negated.insert(word);
            } else {
                reading.Words << word;
                if (reading.Encounter == TFindEncounter::None)
                    reading.Encounter = EncounterOfWord(word);
            }
        }
    }
    if (reading.Words.isEmpty())
        reading.Words = ruledOut;
    // Said with a condition, the encounter picks the seven-character code of each result; the
    // condition's words find the results.
    if (reading.Encounter != TFindEncounter::None &&
        std::any_of(reading.Words.begin(), reading.Words.end(),
                    [](const QString& AWord) { return !IsEncounterWord(AWord); })) {
        for (const QString& word : reading.Words)
            if (IsEncounterWord(word))
                reading.EncounterWords << word;
        reading.Words.removeIf([](const QString& AWord) { return IsEncounterWord(AWord); });
    }
    return reading;
}

const QStringList& PreferredCategories(TFindPreference APreference) {
    static const QStringList none;
    static const QStringList personal{QStringLiteral("Z85"), QStringLiteral("Z86"),
                                      QStringLiteral("Z87"), QStringLiteral("Z91"),
                                      QStringLiteral("Z92")};
    static const QStringList family{QStringLiteral("Z80"), QStringLiteral("Z81"),
                                    QStringLiteral("Z82"), QStringLiteral("Z83"),
                                    QStringLiteral("Z84")};
    static const QStringList status{
        QStringLiteral("Z89"), QStringLiteral("Z90"), QStringLiteral("Z93"), QStringLiteral("Z94"),
        QStringLiteral("Z95"), QStringLiteral("Z96"), QStringLiteral("Z97"), QStringLiteral("Z98"),
        QStringLiteral("Z99"), QStringLiteral("Z47"), QStringLiteral("Z48"), QStringLiteral("Z85"),
        QStringLiteral("Z86"), QStringLiteral("Z87"), QStringLiteral("Z92")};
    switch (APreference) {
    case TFindPreference::PersonalHistory:
        return personal;
    case TFindPreference::FamilyHistory:
        return family;
    case TFindPreference::Status:
        return status;
    case TFindPreference::None:
        break;
    }
    return none;
}

TFindNegationSplit SplitNegation(const QString& AText) {
    TFindNegationSplit split;
    for (const QStringList& clause : Clauses(AText)) {
        bool absent = false;
        bool unsure = false;
        for (const QString& word : clause) {
            // "unspecified whether with hypoxia or hypercapnia" says neither is there.
            if (word == QLatin1String("whether")) {
                absent = unsure = true;
                continue;
            }
            if (IsNegation(word)) {
                absent = true;
                continue;
            }
            if (EndsClause(word) && !unsure) {
                absent = false;
                continue;
            }
            if (IsFindStopWord(word))
                continue;
            (absent ? split.Absent : split.Present) << word;
        }
    }
    return split;
}

TFindSide SideNamedBy(const QString& ADescription) {
    bool left = false, right = false, bilateral = false;
    for (const QString& word : FindWords(ADescription)) {
        left = left || word == QLatin1String("left");
        right = right || word == QLatin1String("right");
        bilateral = bilateral || word == QLatin1String("bilateral");
    }
    if (bilateral)
        return TFindSide::Bilateral;
    if (left != right)
        return left ? TFindSide::Left : TFindSide::Right;
    return TFindSide::None;
}
