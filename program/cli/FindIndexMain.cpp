// tabulon-find-index: the build step that writes the find index of the embedded data sets, so
// that the installed program opens it at its first start instead of building it on the user's
// machine. It loads the data sets as the program does, collects the documents, and writes
// OUT_FOLDER/index-KEY with the key and the writer the program itself uses, so the program
// accepts it exactly when it was made from the same data sets, synonyms and index layout.
//
//   tabulon-find-index OUT_FOLDER
//
// Prints what it wrote and how long each step took. Exit status 0 written, 1 a data set failed
// to load or the index could not be written, 2 wrong arguments.
#include "cli/ExitStatus.h"
#include "engine/DataEngine.h"
#include "engine/Edition.h"
#include "engine/EngineGlobals.h"
#include "engine/LoaderMessages.h"
#include "find/FindCache.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
constexpr const char* kPrefix = "tabulon-find-index: ";

QString Seconds(qint64 AMs) {
    return QString::number(static_cast<double>(AMs) / 1000.0, 'f', 1) + QStringLiteral(" s");
}

// False, with the data set named on AErr, unless every data set the documents come from loaded.
bool SourcesLoaded(QTextStream& AErr) {
    const std::pair<const TLoadState*, const char*> sources[] = {
        {&TabularLoadState, "tabular list"},
        {&DiseaseIndexLoadState, "index to diseases"},
        {&ExternalIndexLoadState, "external-cause index"},
        {&DrugTableLoadState, "table of drugs"},
        {&NeoplasmTableLoadState, "table of neoplasms"},
        {&ShortDescLoadState, "short descriptions"},
    };
    bool loaded = true;
    for (const auto& [state, name] : sources)
        if (ReadState(*state) != LoadDone) {
            AErr << kPrefix << "the " << name << " failed to load\n";
            loaded = false;
        }
    return loaded;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1 || args[0].startsWith(QLatin1Char('-'))) {
        err << "usage: tabulon-find-index OUT_FOLDER\n";
        return ExitUsage;
    }
    SetLoaderMessageSink([](const QString& AText) {
        std::fprintf(stderr, "%s%s\n", kPrefix, AText.toLocal8Bit().constData());
    });

    QElapsedTimer clock;
    clock.start();
    UseEmbeddedEdition();
    InitDataEngine();
    WaitForLoaders();
    if (!SourcesLoaded(err))
        return ExitNotFound;
    const qint64 loaded = clock.elapsed();
    const std::vector<TFindDocument> documents = CollectFindDocuments(GlobalFindSources());
    const qint64 collected = clock.elapsed();
    const QString key = FindIndexKey();
    QString error;
    if (!WritePrebuiltFindIndex(args[0], key, documents, error)) {
        err << kPrefix << "the find index cannot be written into " << args[0] << ": " << error
            << '\n';
        return ExitNotFound;
    }
    const qint64 written = clock.elapsed();
    out << kPrefix << args[0] << '/' << FindIndexEntryName(key) << ": " << documents.size()
        << " documents in " << Seconds(written) << " (data sets loaded " << Seconds(loaded)
        << ", documents collected " << Seconds(collected - loaded) << ", index written "
        << Seconds(written - collected) << ")\n";
    out.flush();
    // The loaders and the engine live to the end of the process; nothing needs tearing down.
    std::fflush(nullptr);
    std::_Exit(ExitFound);
}
