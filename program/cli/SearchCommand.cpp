/*
 * Implements the search and suggest commands over the loaded tabular list and keyword file. Both
 * commands first take their flags out of a copy of the arguments, then reject any remaining
 * argument starting with "--", and treat what is left, joined by blanks, as the text. search
 * splits the text into keywords with SearchKeywordsOf and runs SearchCategories, either by
 * keywords or as a full-text search over the texts chosen with --in as bits from kConditions; it
 * prints the keyword counts and the matches as plain lines or one JSON object. suggest passes the
 * whole text to TKeywordSuggestions and prints its pages as a grid of Columns cells per row.
 */
#include "cli/SearchCommand.h"

#include "cli/CliSupport.h"
#include "engine/EngineGlobals.h"
#include "windows/logic/KeywordSearchEngine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

const char* const kSearchUsage =
    "  search [--full-text] [--in LIST] [--json] TEXT\n"
    "                the categories whose keywords include every comma-separated keyword of\n"
    "                TEXT, in tabular order, after the keyword file's count of each keyword;\n"
    "                --full-text: the categories whose texts (or one of whose codes' texts)\n"
    "                hold every keyword as a whole word, searched in the descriptions unless\n"
    "                --in names the texts: a comma-separated LIST of description, inclusion,\n"
    "                includes, codefirst, codealso, exclude1, exclude2 (--in implies\n"
    "                --full-text). --json prints one object: mode (keywords or fullText),\n"
    "                searchedIn [names] (full text), keywords [{keyword, count}],\n"
    "                categories [{code, description}]\n"
    "  suggest [--full-text] [--json] TEXT\n"
    "                the suggestions for the keyword being typed after TEXT's last comma, 40 a\n"
    "                page: keywords that begin with it from the categories that carry every\n"
    "                earlier keyword (--full-text: from the whole keyword file). --json prints\n"
    "                one object: partial, earlierKeywords [...], fullText, pageSize,\n"
    "                suggestions [...] (all pages in order)\n";

namespace {

// Pairs an --in name with its full-text condition bit. The order of kConditions is also the order
// in which ConditionNames lists the names.
struct TConditionName {
    const char* Name;
    int Bit;
};

const TConditionName kConditions[] = {
    {"description", SearchDescription}, {"inclusion", SearchInclusion},
    {"includes", SearchIncludes},       {"codefirst", SearchCodeFirst},
    {"codealso", SearchCodeAlso},       {"exclude1", SearchExcludes1},
    {"exclude2", SearchExcludes2},
};

// Takes "--NAME" out of AArgs; whether it was there.
bool TakeFlag(QStringList& AArgs, const QString& AName) {
    // removeAll drops every copy, so "--json --json" counts as one flag. When the flag is absent
    // the list is unchanged.
    return AArgs.removeAll(QStringLiteral("--") + AName) > 0;
}

// Takes "--in LIST" (or "--in=LIST") out of AArgs. AConditions stays 0 when absent; false, with
// the reason in AError, for a missing, empty or unknown name.
bool TakeConditions(QStringList& AArgs, int& AConditions, QString& AError) {
    QString list;
    bool present = false;
    // Only the first --in or --in= is taken. A second one stays in the arguments and is later
    // refused by UnknownOption as an unknown option.
    for (qsizetype i = 0; i < AArgs.size(); ++i) {
        if (AArgs[i] == QLatin1String("--in")) {
            if (i + 1 >= AArgs.size()) {
                AError = QStringLiteral("--in needs a list of texts to search");
                return false;
            }
            list = AArgs[i + 1];
            AArgs.remove(i, 2);
            present = true;
            break;
        }
        if (AArgs[i].startsWith(QLatin1String("--in="))) {
            // mid(5) skips the five characters of "--in=", so "--in=codefirst" gives "codefirst".
            list = AArgs[i].mid(5);
            AArgs.remove(i);
            present = true;
            break;
        }
    }
    if (!present)
        return true;
    // Names are trimmed and lowercased, and empty pieces are skipped. "Description, ,exclude1"
    // sets the description and exclude1 bits, and a repeated name only sets its bit again.
    for (const QString& raw : list.split(QLatin1Char(','))) {
        const QString name = raw.trimmed().toLower();
        if (name.isEmpty())
            continue;
        const auto* found = std::find_if(
            std::begin(kConditions), std::end(kConditions),
            [&name](const TConditionName& AEntry) { return name == QLatin1String(AEntry.Name); });
        if (found == std::end(kConditions)) {
            AError = QStringLiteral("unknown text \"%1\" for --in").arg(raw.trimmed());
            return false;
        }
        AConditions |= found->Bit;
    }
    // A list made only of empty pieces, such as "--in ,", sets no bit and is refused here rather
    // than searching nothing.
    if (AConditions == NoFullTextConditions) {
        AError = QStringLiteral("--in needs at least one text to search");
        return false;
    }
    return true;
}

// Joins with ", " in kConditions order. RunSearchCommand splits this same string on ", " to build
// the JSON searchedIn array, so the two separators must stay equal.
QString ConditionNames(int AConditions) {
    QStringList names;
    for (const TConditionName& entry : kConditions)
        if (AConditions & entry.Bit)
            names << QLatin1String(entry.Name);
    return names.join(QStringLiteral(", "));
}

// Runs after every known flag has been removed, so any leftover "--" argument is unknown.
// Arguments with a single dash pass through as part of the text.
bool UnknownOption(const QStringList& AArgs, QString& AError) {
    for (const QString& arg : AArgs)
        if (arg.startsWith(QLatin1String("--"))) {
            AError = QStringLiteral("unknown option %1").arg(arg);
            return true;
        }
    return false;
}

} // namespace

int RunSearchCommand(const QStringList& AArgs, QTextStream& AOut, QTextStream& AErr) {
    QStringList args = AArgs;
    QString error;
    int conditions = NoFullTextConditions;
    // Not const, because --in also switches full text on further down.
    bool fullText = TakeFlag(args, QStringLiteral("full-text"));
    const bool json = TakeFlag(args, QStringLiteral("json"));
    if (!TakeConditions(args, conditions, error) || UnknownOption(args, error)) {
        AErr << kCliPrefix << error << "\nusage:\n" << kSearchUsage;
        return ExitUsage;
    }
    // --in implies full text. --full-text given alone searches the descriptions only.
    fullText = fullText || conditions != NoFullTextConditions;
    if (fullText && conditions == NoFullTextConditions)
        conditions = SearchDescription;
    const QString text = args.join(QLatin1Char(' ')).trimmed();
    const QStringList keywords = SearchKeywordsOf(text);
    // The text is refused when every keyword it yields is empty. The count loop below likewise
    // skips empty keywords.
    if (std::all_of(keywords.begin(), keywords.end(),
                    [](const QString& AKeyword) { return AKeyword.isEmpty(); })) {
        AErr << kCliPrefix << "search needs keywords\nusage:\n" << kSearchUsage;
        return ExitUsage;
    }
    // Both loads are needed: the tabular list holds the categories that are searched, and the
    // keyword file supplies the counts printed beside each keyword.
    StartEngineFor({TLoaderJob::Tabular, TLoaderJob::Text});
    if (!RequireLoaded(TabularLoadState, "tabular list", AErr) ||
        !RequireLoaded(KeywordLoadState, "keyword file", AErr))
        return ExitNotFound;
    const QList<TCodeInfo*> found =
        SearchCategories(*ChapterList, SearchModeFor(fullText, keywords), keywords, conditions);
    QStringList counts;
    QJsonArray keywordCounts;
    // The counts are gathered once, both as text and as JSON, so either output format can use
    // them.
    for (const QString& keyword : keywords)
        if (!keyword.isEmpty()) {
            const int count = KeywordRefCount(keyword);
            counts << QStringLiteral("%1 %2").arg(keyword).arg(count);
            keywordCounts.append(QJsonObject{{QStringLiteral("keyword"), keyword},
                                             {QStringLiteral("count"), count}});
        }
    // Used only in the summary and not-found messages, e.g. "in description, exclude1" or "by
    // keywords".
    const QString where = fullText ? QStringLiteral("in ") + ConditionNames(conditions)
                                   : QStringLiteral("by keywords");
    if (json) {
        QJsonArray categories;
        for (const TCodeInfo* category : found)
            categories.append(QJsonObject{{QStringLiteral("code"), category->FCode},
                                          {QStringLiteral("description"), category->FDesc}});
        QJsonObject object{{QStringLiteral("mode"),
                            fullText ? QStringLiteral("fullText") : QStringLiteral("keywords")},
                           {QStringLiteral("keywords"), keywordCounts},
                           {QStringLiteral("categories"), categories}};
        // searchedIn is added only in full-text mode; a keyword search has no texts to name.
        if (fullText)
            object.insert(
                QStringLiteral("searchedIn"),
                QJsonArray::fromStringList(ConditionNames(conditions).split(QStringLiteral(", "))));
        AOut << QJsonDocument(object).toJson(QJsonDocument::Indented);
        // The JSON object is printed even when nothing is found, so a reader of the output always
        // gets an object. The failure still goes to the error stream and to the exit code.
        if (found.isEmpty())
            AErr << kCliPrefix << "no category found " << where << " for \"" << text << "\"\n";
        return found.isEmpty() ? ExitNotFound : ExitFound;
    }
    // The counts come first, also when nothing is found: they tell which keyword is rare.
    AOut << "Keyword counts: " << counts.join(QStringLiteral(", ")) << '\n';
    if (found.isEmpty()) {
        AErr << kCliPrefix << "no category found " << where << " for \"" << text << "\"\n";
        return ExitNotFound;
    }
    AOut << found.size() << (found.size() == 1 ? " category" : " categories") << " found " << where
         << '\n';
    for (const TCodeInfo* category : found)
        AOut << "  " << category->FCode << "  " << category->FDesc << '\n';
    return ExitFound;
}

int RunSuggestCommand(const QStringList& AArgs, QTextStream& AOut, QTextStream& AErr) {
    QStringList args = AArgs;
    QString error;
    const bool fullText = TakeFlag(args, QStringLiteral("full-text"));
    const bool json = TakeFlag(args, QStringLiteral("json"));
    if (UnknownOption(args, error)) {
        AErr << kCliPrefix << error << "\nusage:\n" << kSearchUsage;
        return ExitUsage;
    }
    // The text is not trimmed. SplitAtLastComma receives it whole, and the same whole text is
    // passed to Refresh.
    const QString text = args.join(QLatin1Char(' '));
    QString before, partial;
    SplitAtLastComma(text, before, partial);
    // A text ending in a comma, such as "fracture,", leaves nothing to complete and is a usage
    // error.
    if (partial.isEmpty()) {
        AErr << kCliPrefix
             << "suggest needs the beginning of a keyword after the last comma\nusage:\n"
             << kSearchUsage;
        return ExitUsage;
    }
    StartEngineFor({TLoaderJob::Text});
    if (!RequireLoaded(KeywordLoadState, "keyword file", AErr))
        return ExitNotFound;
    TKeywordSuggestions suggestions;
    // Refresh receives the full text, not just the partial keyword. Without --full-text, the
    // keywords before the last comma narrow which categories the suggestions are drawn from.
    suggestions.Refresh(text, fullText);
    QStringList earlier = SearchKeywordsOf(before.trimmed());
    // QString comparison treats a null string and an empty string as equal, so this drops every
    // empty keyword left by blank pieces between commas.
    earlier.removeAll(QString());
    // The phrase describes the narrowing only when it applies: in keyword mode with at least one
    // earlier keyword.
    const QString among =
        fullText || earlier.isEmpty()
            ? QString()
            : QStringLiteral(" among the categories with ") + earlier.join(QStringLiteral(", "));
    if (json) {
        AOut << QJsonDocument(
                    QJsonObject{
                        {QStringLiteral("partial"), partial},
                        {QStringLiteral("earlierKeywords"), QJsonArray::fromStringList(earlier)},
                        {QStringLiteral("fullText"), fullText},
                        {QStringLiteral("pageSize"), TKeywordSuggestions::CellsPerPage},
                        {QStringLiteral("suggestions"),
                         QJsonArray::fromStringList(suggestions.Found())}})
                    .toJson(QJsonDocument::Indented);
    }
    // In JSON mode the object has already been printed above. An empty result still reports to the
    // error stream and exits as not found, and a non-empty one returns next.
    if (suggestions.Found().isEmpty()) {
        AErr << kCliPrefix << "no suggestion for \"" << partial << '"' << among << '\n';
        return ExitNotFound;
    }
    if (json)
        return ExitFound;
    const qsizetype count = suggestions.Found().size();
    AOut << count << (count == 1 ? " suggestion" : " suggestions") << " for \"" << partial << '"'
         << among << '\n';
    // The width is taken over all suggestions, not per page, so the columns line up the same way
    // on every page.
    int width = 0;
    for (const QString& suggestion : suggestions.Found())
        width = std::max(width, static_cast<int>(suggestion.size()));
    // ShowPage selects the page whose cells PageCells then returns, so it must be called before
    // PageCells. Pages are numbered from 1.
    for (int page = 1; page <= suggestions.Pages(); ++page) {
        suggestions.ShowPage(page);
        AOut << "Page " << page << '/' << suggestions.Pages() << '\n';
        const QStringList cells = suggestions.PageCells();
        // The cells are laid out in rows of Columns, and the last row may be short. For example,
        // with 4 columns, 10 cells give rows of 4, 4 and 2.
        for (qsizetype i = 0; i < cells.size(); i += TKeywordSuggestions::Columns) {
            QString row;
            for (qsizetype j = i; j < std::min(i + TKeywordSuggestions::Columns, cells.size()); ++j)
                row += QStringLiteral("  ") + cells[j].leftJustified(width);
            // Trimming removes the padding after the row's last cell and the leading gap, and the
            // two-blank indent is then put back at the front.
            AOut << row.trimmed().prepend(QStringLiteral("  ")) << '\n';
        }
    }
    return ExitFound;
}
