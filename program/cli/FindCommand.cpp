/*
 * Runs a free-text code search against the find index of the edition in use. RunFindCommand parses
 * --limit and --json, joins the remaining words into the query, opens the index and prints the
 * result as text or JSON. OpenIndex passes LoadedDocuments to OpenOrBuildFindIndex as a callback,
 * not its result, and turns any failure into a null index. Hints always go to the error stream,
 * and an empty result ends with exit 1.
 */
#include "cli/FindCommand.h"

#include "cli/CliSupport.h"
#include "engine/DataEngine.h"
#include "engine/EngineGlobals.h"
#include "find/FindCache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

const char* const kFindUsage =
    "  find [--limit N] [--json] QUERY\n"
    "                the codes that best answer QUERY as a coder types it (words in any order,\n"
    "                lay terms, abbreviations, misspellings, or a code such as e119), best\n"
    "                first, one per line: code, \"*\" for a reportable code, description and\n"
    "                category; a correction line first when a word was corrected. N results\n"
    "                (default 20, at most 1000); --json prints one JSON object instead. The\n"
    "                index of the embedded edition is installed with the program\n"
    "                (share/tabulon/find); that of an edition file is built at its first\n"
    "                find and kept in $XDG_CACHE_HOME/tabulon/find (default ~/.cache)\n";

namespace {
constexpr int kDefaultLimit = 20;

// The documents of the edition in use, from its data sets loaded for the purpose; nothing when
// the tabular list failed to load.
std::optional<std::vector<TFindDocument>> LoadedDocuments() {
    // Starts the engine and blocks until every loader finishes; only the tabular list's state
    // decides whether documents are collected.
    InitDataEngine();
    WaitForLoaders();
    if (ReadState(TabularLoadState) != LoadDone)
        return std::nullopt;
    return CollectFindDocuments(GlobalFindSources());
}

// The index of the edition in use. The one installed with the program, or kept in the cache,
// answers without any data set, so the loaders start only when the index has to be built.
std::unique_ptr<TFindIndex> OpenIndex(QTextStream& AErr) {
    // Index messages go to the error stream with the command prefix; the build failure below uses
    // the same sink.
    const TFindMessageSink messages = [&AErr](const QString& AMessage) {
        AErr << kCliPrefix << AMessage << '\n';
    };
    // An exception while opening or building is reported and becomes a null index, which
    // RunFindCommand answers with exit 1.
    try {
        return OpenOrBuildFindIndex(FindCacheFolder(), FindIndexKey(), LoadedDocuments, messages,
                                    PrebuiltFindIndexFolders())
            .Index;
    } catch (const std::exception& error) {
        messages(QStringLiteral("the find index could not be built: %1")
                     .arg(QString::fromLocal8Bit(error.what())));
    }
    return nullptr;
}

QJsonObject JsonOf(const TFindResult& AResult) {
    QJsonArray hits;
    for (const TFindHit& hit : AResult.Hits)
        hits.append(QJsonObject{{QStringLiteral("code"), hit.Code},
                                {QStringLiteral("reportable"), hit.Reportable},
                                {QStringLiteral("description"), hit.Description},
                                {QStringLiteral("category"), hit.CategoryCode},
                                {QStringLiteral("categoryTitle"), hit.CategoryTitle},
                                {QStringLiteral("exactCode"), hit.ExactCode},
                                {QStringLiteral("collapsed"), hit.Collapsed}});
    // correctedQuery and hints appear only when non-empty, so a reader of the JSON must treat them
    // as optional.
    QJsonObject object{{QStringLiteral("query"), AResult.Query}, {QStringLiteral("results"), hits}};
    if (!AResult.Corrected.isEmpty())
        object.insert(QStringLiteral("correctedQuery"), AResult.Corrected);
    if (!AResult.Hints.isEmpty())
        object.insert(QStringLiteral("hints"), QJsonArray::fromStringList(AResult.Hints));
    return object;
}

void PrintText(const TFindResult& AResult, QTextStream& AOut) {
    // The correction line names the corrected query first and the query as typed after the dash.
    if (!AResult.Corrected.isEmpty())
        AOut << "Showing results for " << AResult.Corrected << " \u2014 search instead for "
             << AResult.Query << '\n';
    for (const TFindHit& hit : AResult.Hits) {
        // The code is left-justified in 8 columns, then a space and "*" or a blank. For example,
        // E11.9 becomes "E11.9" plus three spaces before the flag.
        AOut << QStringLiteral("%1 %2 ")
                    .arg(hit.Code, -8)
                    .arg(QLatin1Char(hit.Reportable ? '*' : ' '))
             << hit.Description << "  [" << hit.CategoryCode << ' ' << hit.CategoryTitle << ']';
        // Collapsed counts hits folded into this one; "(+N)" is printed only when there are any.
        if (hit.Collapsed > 0)
            AOut << "  (+" << hit.Collapsed << ')';
        AOut << '\n';
    }
}
} // namespace

int RunFindCommand(const QStringList& AArgs, QTextStream& AOut, QTextStream& AErr) {
    QStringList args = AArgs;
    int limit = kDefaultLimit;
    QString error;
    // A false return is reported with the text TakeCountOption left in error, followed by the
    // usage.
    if (!TakeCountOption(args, QStringLiteral("limit"), limit, error)) {
        AErr << kCliPrefix << error << '\n' << kFindUsage;
        return ExitUsage;
    }
    const bool json = args.removeAll(QStringLiteral("--json")) > 0;
    // Words are joined with single spaces, so find type 2 diabetes and find "type 2 diabetes" give
    // the same query.
    const QString query = args.join(QLatin1Char(' ')).trimmed();
    // An explicit --limit of 0 or less is refused here, as is a query made only of spaces.
    if (query.isEmpty() || limit < 1) {
        AErr << kCliPrefix << (query.isEmpty() ? "find needs a query" : "--limit must be 1 or more")
             << '\n'
             << kFindUsage;
        return ExitUsage;
    }

    const std::unique_ptr<TFindIndex> index = OpenIndex(AErr);
    if (!index) {
        AErr << kCliPrefix << "the find index could not be built\n";
        return ExitNotFound;
    }
    // A non-empty Error means the search itself failed, which is distinct from finding nothing.
    const TFindResult result = index->Find(query, limit);
    if (!result.Error.isEmpty()) {
        AErr << kCliPrefix << "the find index failed: " << result.Error << '\n';
        return ExitNotFound;
    }
    // In both modes the hints go to stderr after the results, so JSON on stdout stays a single
    // document.
    if (json)
        AOut << QJsonDocument(JsonOf(result)).toJson(QJsonDocument::Indented);
    else
        PrintText(result, AOut);
    for (const QString& hint : result.Hints)
        AErr << kCliPrefix << hint << '\n';
    // With no hits the empty result is still printed first, then the command exits 1.
    if (result.Hits.isEmpty()) {
        AErr << kCliPrefix << "no code found for " << query << '\n';
        return ExitNotFound;
    }
    return ExitFound;
}
