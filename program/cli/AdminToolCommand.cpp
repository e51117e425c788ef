/*
 * Turns the administrator tool's file operations into command-table rows that tabulon-cli's
 * "admin" command dispatches. RunAdminToolCommand looks up the first argument in
 * AdminToolCommandTable, which is a copy of DefaultFileOperations with prepare-edition appended.
 * Each default-file row is wrapped by WithFlags, which splits the remaining arguments into known
 * --flags and paths before the operation function sees them. An operation checks its path count,
 * fills absent paths from Defaults() (built from the program folder and DataYear), starts only the
 * loader jobs it names, calls one engine admin routine, prints what it produced and turns the
 * outcome into an exit status through Report.
 */
#include "cli/AdminToolCommand.h"

#include "cli/CliSupport.h"
#include "cli/PrepareEditionCommand.h"
#include "engine/Compression.h"
#include "engine/EngineGlobals.h"
#include "engine/admin/AdminDefaults.h"
#include "engine/admin/CodeKeywordDerivation.h"
#include "engine/admin/CodeText.h"
#include "engine/admin/DistinctKeywordStats.h"
#include "engine/admin/KeywordReload.h"
#include "engine/admin/KeywordVerify.h"
#include "engine/admin/OrderFile.h"
#include "engine/admin/PrepareKeywordFile.h"
#include "engine/admin/Statistics.h"
#include "engine/admin/ZipResources.h"
#include "platform/Folders.h"

#include <functional>

namespace {

// Flags keep their command-line order and any repeats; the operations only test them with
// contains, so neither order nor duplicates change a run.
struct TArgs {
    QStringList Paths;
    QStringList Flags;
};

// Splits the arguments into --flags and paths; false (with a message) for an unknown flag.
bool SplitArgs(const QStringList& AArgs, const QStringList& AKnownFlags, TArgs& AOut,
               QTextStream& AErr) {
    // Every argument that starts with "--" is treated as a flag, so a path beginning with two
    // dashes is refused as an unknown option; "-" or "-x" still count as paths.
    for (const QString& arg : AArgs) {
        if (arg.startsWith(QLatin1String("--"))) {
            if (!AKnownFlags.contains(arg)) {
                AErr << kCliPrefix << "unknown option " << arg << '\n';
                return false;
            }
            AOut.Flags << arg;
        } else {
            AOut.Paths << arg;
        }
    }
    return true;
}

// A non-empty ProgramFolder wins; otherwise the executable's folder is where the default files are
// taken from.
QString Folder() {
    return ProgramFolder.isEmpty() ? ExecutableFolder() : ProgramFolder;
}

// Rebuilt on every call rather than cached, so it always reflects the current ProgramFolder and
// DataYear.
TAdminFileDefaults Defaults() {
    return AdminFileDefaults(Folder(), DataYear);
}

// Exit status and message of an operation's outcome: a file that could not be opened or created
// at the start is 2, as for every command's unreadable input; a failure part-way is 1.
int Report(const TAdminOutcome& AOutcome, QTextStream& AErr) {
    if (AOutcome.Ok())
        return ExitFound;
    AErr << kCliPrefix << AOutcome.Error << '\n';
    // Only NotOpened maps to the usage status (2); any other failed outcome gives ExitNotFound
    // (1), after the error has been written with the prefix.
    return AOutcome.Status == TAdminStatus::NotOpened ? ExitUsage : ExitNotFound;
}

TAdminMessages MessagesTo(QTextStream& AErr) {
    // The callback holds AErr by reference, so it must not outlive the stream; each operation uses
    // it only inside its own call.
    return [&AErr](const QString& AText) { AErr << kCliPrefix << AText << '\n'; };
}

int Usage(const QString& ACommand, QTextStream& AErr) {
    // After naming the misused command it prints the help of every default-file operation, not
    // only that command's.
    AErr << kCliPrefix << "admin " << ACommand << " needs other arguments\nusage:\n"
         << UsageOf(DefaultFileOperations());
    return ExitUsage;
}

// Without --order-file no path is accepted; with it one optional FILE. For example "stat
// --order-file a b" has 2 paths, more than 1, so it is a usage error, and "stat x" has 1 path,
// more than 0, likewise.
int Stat(const TArgs& A, QTextStream& AOut, QTextStream& AErr) {
    const bool generate = A.Flags.contains(QLatin1String("--order-file"));
    if (A.Paths.size() > (generate ? 1 : 0))
        return Usage(QStringLiteral("stat"), AErr);
    // Requests only the data sets the statistics read before Statistics runs.
    StartEngineFor({TLoaderJob::Tabular, TLoaderJob::DiseaseIndex, TLoaderJob::ExternalIndex,
                    TLoaderJob::Drugs, TLoaderJob::Neoplasms});
    QStringList memo;
    // The order-file path is worked out even when nothing is generated; it is only written to when
    // generate is true and only echoed on success.
    const QString file = A.Paths.value(0, Defaults().MyOrderFile);
    const TAdminOutcome outcome = Statistics(generate, file, memo);
    // The memo lines are printed whatever the outcome, so statistics gathered before a failure
    // still reach the output.
    for (const QString& line : memo)
        AOut << line << '\n';
    if (outcome.Ok() && generate)
        AOut << "Order file: " << file << '\n';
    return Report(outcome, AErr);
}

int OrderFiles(const TArgs& A, QTextStream& AOut, QTextStream& AErr) {
    // Accepts 0, 1 or 7 paths. With 0 or 1 the order file is the given one or OfficialOrderFile
    // and the six outputs are the defaults; with 7 every file is named. Two to six paths, or
    // eight, are a usage error.
    if (A.Paths.size() != 0 && A.Paths.size() != 1 && A.Paths.size() != 7)
        return Usage(QStringLiteral("order-files"), AErr);
    const TAdminFileDefaults d = Defaults();
    // Either branch yields exactly seven entries, which the indexes p[0] to p[6] below rely on.
    const QStringList p = A.Paths.size() == 7 ? A.Paths
                                              : QStringList{A.Paths.value(0, d.OfficialOrderFile),
                                                            d.ShortNoFlag,
                                                            d.LongNoFlag,
                                                            d.ShortWithFlag,
                                                            d.LongWithFlag,
                                                            d.ReportableShort,
                                                            d.ReportableLong};
    TOrderFileCounts counts;
    const TAdminOutcome outcome =
        StatisticsOrderFile(p[0], p[1], p[2], p[3], p[4], p[5], p[6], &counts);
    if (outcome.Ok())
        AOut << OrderFileSummary(counts) << '\n';
    return Report(outcome, AErr);
}

int DistinctKW(const TArgs& A, QTextStream& AOut, QTextStream& AErr) {
    if (A.Paths.size() > 1)
        return Usage(QStringLiteral("distinct-kw"), AErr);
    // The counts are filled by StatisticsDistinctKW and summarised only on success; progress
    // messages go to AErr as they come.
    TDistinctKeywordCounts counts;
    const TAdminOutcome outcome = StatisticsDistinctKW(A.Paths.value(0, Defaults().DistinctKWStats),
                                                       counts, MessagesTo(AErr));
    if (outcome.Ok())
        AOut << counts.Summary() << '\n';
    return Report(outcome, AErr);
}

int Zip(const TArgs& A, QTextStream& AOut, QTextStream& AErr) {
    if (A.Paths.size() > 1)
        return Usage(QStringLiteral("zip"), AErr);
    // With no path the program folder is zipped. A trailing slash is added when missing, so "data"
    // is passed as "data/".
    QString folder = A.Paths.value(0, Folder());
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QStringList written;
    const TAdminOutcome outcome = ZipResourceFiles(folder, DataYear, &written);
    // The files already written are listed even when the outcome failed part-way.
    for (const QString& file : written)
        AOut << file << '\n';
    return Report(outcome, AErr);
}

int Compress(const TArgs& A, QTextStream&, QTextStream& AErr) {
    // Both SOURCE and DEST are required; this operation has no default files.
    if (A.Paths.size() != 2)
        return Usage(QStringLiteral("compress"), AErr);
    QString error;
    if (CompressFile(A.Paths[0], A.Paths[1], &error))
        return ExitFound;
    // The error text from CompressFile is wrapped in a failed outcome so the message and exit
    // status go through the same Report path as the other operations.
    return Report(TAdminOutcome::Failed(error), AErr);
}

int PrepareKW(const TArgs& A, QTextStream& AOut, QTextStream& AErr) {
    if (A.Paths.size() > 1)
        return Usage(QStringLiteral("prepare-kw"), AErr);
    const QString file = A.Paths.value(0, Defaults().OriginalKW);
    const TAdminOutcome outcome = PrepareKeywordFile(file, MessagesTo(AErr));
    // On success it prints the name of the file produced, derived from the input by
    // PreparedKeywordFileName, not the input itself.
    if (outcome.Ok())
        AOut << PreparedKeywordFileName(file) << '\n';
    return Report(outcome, AErr);
}

int ArrangeKW(const TArgs& A, QTextStream& AOut, QTextStream& AErr) {
    // All three paths are given or none: one or two paths cannot be mixed with defaults and are a
    // usage error.
    if (A.Paths.size() != 0 && A.Paths.size() != 3)
        return Usage(QStringLiteral("arrange-kw"), AErr);
    const TAdminFileDefaults d = Defaults();
    const QStringList p =
        A.Paths.isEmpty() ? QStringList{d.OriginalKW, d.NewKW, d.DistinctKW} : A.Paths;
    TKeywordLoadOptions options;
    // Each flag only switches its option on; flags absent leave the TKeywordLoadOptions defaults.
    options.CategoryOnly = A.Flags.contains(QLatin1String("--category-only"));
    options.MultiWordOnly = A.Flags.contains(QLatin1String("--multi-word-only"));
    options.Capitalize = A.Flags.contains(QLatin1String("--capitalize"));
    const TAdminOutcome outcome = ArrangeKeywordFile(p[0], options, p[1], p[2]);
    if (outcome.Ok())
        AOut << p[1] << '\n' << p[2] << '\n';
    return Report(outcome, AErr);
}

int ExtractKW(const TArgs& A, QTextStream& AOut, QTextStream& AErr) {
    // Both paths or none, as for arrange-kw; the defaults read arrange-kw's default outputs NewKW
    // and DistinctKW.
    if (A.Paths.size() != 0 && A.Paths.size() != 2)
        return Usage(QStringLiteral("extract-kw"), AErr);
    const TAdminFileDefaults d = Defaults();
    const QStringList p = A.Paths.isEmpty() ? QStringList{d.NewKW, d.DistinctKW} : A.Paths;
    const TAdminOutcome outcome =
        ExtractKeywordsForVerify(p[0], p[1], A.Flags.contains(QLatin1String("--capitalize")));
    if (outcome.Ok())
        AOut << VerifyFileName(p[0]) << '\n';
    return Report(outcome, AErr);
}

int CodeText(const TArgs& A, QTextStream& AOut, QTextStream& AErr) {
    if (A.Paths.size() > 1)
        return Usage(QStringLiteral("code-text"), AErr);
    StartEngineFor({TLoaderJob::Tabular});
    int total = 0;
    // The flag is inverted: without --no-comma true is passed, with it false.
    const TAdminOutcome outcome =
        GenerateCodeTextFile(A.Paths.value(0, Defaults().OriginalKW),
                             !A.Flags.contains(QLatin1String("--no-comma")), total);
    if (outcome.Ok())
        AOut << "UnArrangedKW number: " << total << '\n';
    return Report(outcome, AErr);
}

int AllCodes(const TArgs& A, QTextStream& AOut, QTextStream& AErr) {
    if (A.Paths.size() > 1)
        return Usage(QStringLiteral("all-codes"), AErr);
    StartEngineFor({TLoaderJob::Tabular});
    const QString file = A.Paths.value(0, Defaults().AllCodesText);
    const TAdminOutcome outcome = GenerateAllCodeText(file);
    if (outcome.Ok())
        AOut << file << '\n';
    return Report(outcome, AErr);
}

// A run that first splits its arguments into paths and the flags in AKnownFlags (an unknown flag
// is a usage error).
TCommandRun WithFlags(QStringList AKnownFlags,
                      std::function<int(const TArgs&, QTextStream&, QTextStream&)> ARun) {
    // The flag list and the run are captured by value, so each closure stays valid inside the
    // static table after WithFlags returns.
    return [AKnownFlags, ARun](const QStringList& AArgs, const TCommandStreams& AStreams) {
        TArgs args;
        if (!SplitArgs(AArgs, AKnownFlags, args, AStreams.Err))
            return static_cast<int>(ExitUsage);
        return ARun(args, AStreams.Out, AStreams.Err);
    };
}

} // namespace

const TCommandTable& DefaultFileOperations() {
    // Built once, on the first call, as a function-local static. The last row has no name and an
    // empty run; it carries only the note about default paths for the help text.
    static const TCommandTable table = {
        {"stat",
         "  admin stat [--order-file [FILE]]\n"
         "                statistics of the embedded data sets; with --order-file also writes "
         "every\n"
         "                node (flag 0) and reportable code (flag 1) to FILE\n",
         WithFlags({QStringLiteral("--order-file")}, Stat)},
        {"order-files",
         "  admin order-files [ORDER [SHORT LONG SHORT_FLAG LONG_FLAG CODES CODES_LONG]]\n"
         "                the six files derived from the published order file\n",
         WithFlags({}, OrderFiles)},
        {"distinct-kw",
         "  admin distinct-kw [FILE]     counts a distinct-keyword file by words per keyword\n",
         WithFlags({}, DistinctKW)},
        {"zip",
         "  admin zip [FOLDER]           compresses the eight data-set sources of FOLDER to "
         ".dzip\n",
         WithFlags({}, Zip)},
        {"compress", "  admin compress SOURCE DEST   compresses one file into a zlib stream\n",
         WithFlags({}, Compress)},
        {"prepare-kw",
         "  admin prepare-kw [FILE]      cleans a hand-made keyword file into FILE-New.txt\n",
         WithFlags({}, PrepareKW)},
        {"arrange-kw",
         "  admin arrange-kw [--category-only] [--multi-word-only] [--capitalize]\n"
         "                   [ORIGINAL ARRANGED DISTINCT]\n"
         "                arranges a keyword file and lists its distinct keywords\n",
         WithFlags({QStringLiteral("--category-only"), QStringLiteral("--multi-word-only"),
                    QStringLiteral("--capitalize")},
                   ArrangeKW)},
        {"extract-kw",
         "  admin extract-kw [--capitalize] [ARRANGED DISTINCT]\n"
         "                the codes of every distinct keyword, into ARRANGED-Verify.txt\n",
         WithFlags({QStringLiteral("--capitalize")}, ExtractKW)},
        {"code-text",
         "  admin code-text [--no-comma] [FILE]  the code texts for extracting keywords\n",
         WithFlags({QStringLiteral("--no-comma")}, CodeText)},
        {"all-codes", "  admin all-codes [FILE]       every reportable code with its description\n",
         WithFlags({}, AllCodes)},
        {nullptr,
         "                Paths left out are the tool's default files in the program folder.\n",
         {}},
    };
    return table;
}

const TCommandTable& AdminToolCommandTable() {
    // The immediately invoked lambda copies the default-file rows and appends prepare-edition, so
    // that operation comes last in the help; the result is built once.
    static const TCommandTable table = [] {
        TCommandTable rows = DefaultFileOperations();
        rows.push_back({"prepare-edition", kPrepareEditionUsage,
                        [](const QStringList& AArgs, const TCommandStreams& AStreams) {
                            return RunPrepareEditionCommand(AArgs, AStreams.Out, AStreams.Err);
                        }});
        return rows;
    }();
    return table;
}

int RunAdminToolCommand(const QStringList& AArgs, QTextStream& AOut, QTextStream& AErr) {
    // value(0) gives an empty name for an empty argument list instead of reading past the end.
    const TCommand* found = FindCommand(AdminToolCommandTable(), AArgs.value(0));
    if (!found) {
        AErr << kCliPrefix << "unknown admin command " << AArgs.value(0) << "\nusage:\n"
             << UsageOf(AdminToolCommandTable());
        return ExitUsage;
    }
    // No operation reads standard input.
    QString noInput;
    // An empty in-memory stream fills the input slot of the streams; a read from it meets the end
    // at once.
    QTextStream in(&noInput);
    // The operation name is dropped, so each run sees only its own arguments.
    return found->Run(AArgs.mid(1), {in, AOut, AErr});
}
