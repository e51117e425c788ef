/*
 * Dispatches every tabulon-cli command line. RunCliCommand first takes out a leading --edition
 * option and selects the edition, answers help requests with the full usage, hands administrator
 * commands to RunAdminCommand, and otherwise installs a loader message sink and runs the matching
 * row of CliCommandTable. The info and tree commands are implemented here; both start the whole
 * data engine and wait for every loader before reading state. Usage assembles the help text from
 * the three command tables in a fixed order.
 */
#include "cli/CliCommands.h"

#include "cli/AdminCommands.h"
#include "cli/AdminToolCommand.h"
#include "cli/CheckCommand.h"
#include "cli/CliSupport.h"
#include "cli/CodeCommand.h"
#include "cli/DiffCommand.h"
#include "cli/FindCommand.h"
#include "cli/IndexCommand.h"
#include "cli/KeywordsCommand.h"
#include "cli/PrepareEditionCommand.h"
#include "cli/SearchCommand.h"
#include "cli/ShowCommand.h"
#include "engine/DataEngine.h"
#include "engine/DataSetReader.h"
#include "engine/DataSets.h"
#include "engine/Edition.h"
#include "engine/EmbeddedResources.h"
#include "engine/EngineGlobals.h"
#include "engine/LoaderMessages.h"
#include "engine/TabularCounts.h"

#include <chrono>
#include <cstdio>

namespace {

// The full help text: every command of the engine, then the administrator commands.
QString Usage() {
    // The help is built in a QString through a QTextStream; the flush below moves any buffered
    // text into the string before it is returned.
    QString text;
    QTextStream out(&text);
    out << "usage: tabulon-cli [--edition FILE] COMMAND [ARGS]\n"
        << "Exit status: 0 found / success, 1 not found, not reportable or a data set failed,\n"
        << "2 usage error or unreadable input.\n\n"
        << "  --edition FILE  use the edition file FILE (made by admin prepare-edition) instead\n"
        << "                of the edition embedded in the program; a file that is not an\n"
        << "                edition, is truncated or damaged is refused with a message and the\n"
        << "                embedded edition is used\n\n"
        << UsageOf(CliCommandTable()) << '\n'
        << "Administrator commands (they read the files named, not the embedded data sets):\n"
        << UsageOf(AdminCommandTable()) << "\nThe administrator tool's operations:\n"
        << UsageOf(AdminToolCommandTable());
    out.flush();
    return text;
}

int UnknownCommand(const QStringList& AArgs, QTextStream& AErr) {
    AErr << kCliPrefix << "unknown command or arguments: " << AArgs.join(QLatin1Char(' ')) << '\n'
         << Usage();
    return ExitUsage;
}

QString StateName(int AState) {
    switch (AState) {
    case LoadNotStarted:
        return QStringLiteral("not loaded");
    case LoadRunning:
        return QStringLiteral("loading");
    case LoadDone:
        return QStringLiteral("loaded");
    case LoadFailed:
        return QStringLiteral("FAILED");
    case LoadStopRequested:
        return QStringLiteral("stopped");
    }
    // A state value outside the named ones is shown as its number.
    return QString::number(AState);
}

// The load state of a data set, or nothing for the plural list, which has none.
const TLoadState* StateOf(TDataSet AId) {
    switch (AId) {
    case TDataSet::Tabular:
        return &TabularLoadState;
    case TDataSet::DIndex:
        return &DiseaseIndexLoadState;
    case TDataSet::EIndex:
        return &ExternalIndexLoadState;
    case TDataSet::TableOfDrugs:
        return &DrugTableLoadState;
    case TDataSet::TableOfNeoplasms:
        return &NeoplasmTableLoadState;
    case TDataSet::CodeKeywords:
        return &KeywordLoadState;
    case TDataSet::ShortDesc:
        return &ShortDescLoadState;
    case TDataSet::SpecialKWs:
        // A data set without a load state is later shown as "-" and treated as loaded.
        return nullptr;
    }
    return nullptr;
}

// The loader job that reads a data set: one per XML data set, job 5 for the text data sets.
int JobOf(TDataSet AId) {
    // Any TDataSet value above 5 is mapped to job 5, so those data sets share one loader thread
    // and its time.
    return std::min(static_cast<int>(AId), 5);
}

void StartEngine() {
    // Starts every loader and blocks until all have finished, so the states and elapsed times read
    // afterwards no longer change.
    InitDataEngine();
    WaitForLoaders();
}

// For each data set: the packed size of its embedded resource, the inflated size, the load state
// and the elapsed time of its loader thread. A missing resource leaves both sizes at 0. The exit
// status is 1 when any data set failed to load or has a damaged stream, else 0.
int Info(QTextStream& AOut, QTextStream& AErr) {
    StartEngine();
    AOut << "Edition: ICD-10-CM " << DataYear << '\n';
    if (!CurrentEditionFile().isEmpty())
        AOut << "Edition file: " << CurrentEditionFile() << ", effective "
             << CurrentEditionFacts().EffectiveDate.toString(Qt::ISODate) << '\n';
    AOut << '\n';
    AOut << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                .arg(QStringLiteral("data set"), -17)
                .arg(QStringLiteral("source"), -29)
                .arg(QStringLiteral("packed"), 10)
                .arg(QStringLiteral("bytes"), 10)
                .arg(QStringLiteral("state"), -11)
                .arg(QStringLiteral("load ms"), 8);
    bool failed = false;
    for (const TDataSetInfo& info : DataSetTable()) {
        const TEmbeddedResource* resource = FindEmbeddedResource(QLatin1String(info.ResourceName));
        qsizetype packed = 0, bytes = 0;
        QString damage;
        if (resource) {
            packed = static_cast<qsizetype>(resource->Bytes().size());
            // A damaged stream (an edition file resealed after a change) is said, not fatal.
            try {
                bytes = static_cast<qsizetype>(InflatedSize(resource->Bytes()));
            } catch (const std::exception& error) {
                // -1 marks the size as unknown and is printed as "damaged" in the table below.
                bytes = -1;
                damage = QString::fromLocal8Bit(error.what());
            }
        }
        const TLoadState* state = StateOf(info.Id);
        // Without a load state the value defaults to LoadDone, so such a data set never counts as
        // failed.
        const int value = state ? ReadState(*state) : LoadDone;
        failed = failed || value == LoadFailed || !damage.isEmpty();
        if (!damage.isEmpty())
            AErr << kCliPrefix << "the data set " << info.ResourceName << " is damaged: " << damage
                 << '\n';
        // Data sets that share job 5 all show that one thread's elapsed time.
        const auto& thread = BuildThreads()[static_cast<std::size_t>(JobOf(info.Id))];
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(thread->Elapsed());
        AOut << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                    .arg(QLatin1String(info.ResourceName), -17)
                    .arg(DataSetSourceName(info.Id, DataYear), -29)
                    .arg(packed, 10)
                    .arg(bytes < 0 ? QStringLiteral("damaged") : QString::number(bytes), 10)
                    .arg(state ? StateName(value) : QStringLiteral("-"), -11)
                    .arg(static_cast<qlonglong>(ms.count()), 8);
    }
    // The counts come from ChapterList, read only after the loaders have finished.
    const TTabularCounts counts = CountTabular(*ChapterList);
    AOut << "\nTabular list: " << counts.Chapters << " chapters, " << counts.Sections
         << " sections, " << counts.Categories << " categories, " << counts.Codes << " codes\n";
    return failed ? ExitNotFound : ExitFound;
}

QString Indent(int ADepth) {
    // Two spaces per level, so depth 2 gives four spaces.
    return QString(ADepth * 2, QLatin1Char(' '));
}

void PrintChapterLine(QTextStream& AOut, int ANumber, const TChapter& AChapter) {
    AOut << "Chapter " << ANumber << "  " << AChapter.FInfo.FName << ' ' << AChapter.FInfo.FScope
         << '\n';
}

void PrintSectionLine(QTextStream& AOut, const TSubChapter& ASection) {
    AOut << Indent(1) << ASection.FInfo.FScope << "  " << ASection.FInfo.FName << '\n';
}

void PrintCodeTree(QTextStream& AOut, const TCodeInfo& ACode, int ADepth) {
    // Each level below indents two more spaces, so a code's full subtree is printed whatever its
    // depth.
    AOut << Indent(ADepth) << ACode.FCode << "  " << ACode.FDesc << '\n';
    for (const auto& sub : ACode.FSubCodeList)
        PrintCodeTree(AOut, *sub, ADepth + 1);
}

const TCodeInfo* FindInSubtree(const TCodeInfo& ACode, const QString& AText) {
    // A depth-first search that compares code strings exactly; Tree trims and upper-cases its
    // argument before calling this.
    if (ACode.FCode == AText)
        return &ACode;
    for (const auto& sub : ACode.FSubCodeList)
        if (const TCodeInfo* found = FindInSubtree(*sub, AText))
            return found;
    return nullptr;
}

// Without a code it prints chapters, sections and categories only, not the codes below categories.
// With a code it stops at the first match in chapter order and prints that chapter, its section
// and the code's subtree. Chapter numbers count from 1 in list order.
int Tree(const QStringList& AArgs, QTextStream& AOut, QTextStream& AErr) {
    if (AArgs.size() > 1) {
        AErr << kCliPrefix << "tree takes at most one code\n" << Usage();
        return ExitUsage;
    }
    StartEngine();
    const QString wanted = AArgs.isEmpty() ? QString() : AArgs[0].trimmed().toUpper();
    int number = 0;
    for (const auto& chapter : *ChapterList) {
        ++number;
        if (wanted.isEmpty()) {
            PrintChapterLine(AOut, number, *chapter);
            for (const auto& section : chapter->FSubList) {
                PrintSectionLine(AOut, *section);
                for (const auto& category : section->FCodeList)
                    AOut << Indent(2) << category->FCode << "  " << category->FDesc << '\n';
            }
            continue;
        }
        for (const auto& section : chapter->FSubList)
            for (const auto& category : section->FCodeList)
                if (const TCodeInfo* found = FindInSubtree(*category, wanted)) {
                    PrintChapterLine(AOut, number, *chapter);
                    PrintSectionLine(AOut, *section);
                    PrintCodeTree(AOut, *found, 2);
                    return ExitFound;
                }
    }
    if (wanted.isEmpty())
        return ExitFound;
    // The code is echoed as typed, not in its trimmed, upper-cased form.
    AErr << kCliPrefix << "no code " << AArgs[0] << " in the tabular list\n";
    return ExitNotFound;
}

// "help", "--help" or "-h" alone, or after a command ("show --help", "admin stat --help"): a
// request for the help text rather than a code or a file named --help.
bool AsksForHelp(const QString& ACommand, const QStringList& ARest) {
    const auto isHelp = [](const QString& AArg) {
        return AArg == QLatin1String("--help") || AArg == QLatin1String("-h");
    };
    if (ARest.isEmpty())
        return ACommand == QLatin1String("help") || isHelp(ACommand);
    const bool admin = ACommand == QLatin1String("admin");
    // "show --help" has one word after the command and asks for help; "admin stat --help" has two,
    // allowed only after admin; "show A00 --help" has two after a non-admin command, so it is
    // passed to show as arguments.
    return (ARest.size() == 1 || (admin && ARest.size() == 2)) && isHelp(ARest.back());
}

// Takes the leading "--edition FILE" (or "--edition=FILE") out of AArgs and makes its edition
// the one in use, the embedded edition without it. A refused file is said on AErr and the
// embedded edition is used. False only when the option lacks its file.
bool SelectEdition(QStringList& AArgs, QTextStream& AErr) {
    QString file;
    const QString option = AArgs.value(0);
    if (option == QLatin1String("--edition")) {
        if (AArgs.size() < 2) {
            AErr << kCliPrefix << "--edition needs an edition file\n" << Usage();
            return false;
        }
        file = AArgs[1];
        AArgs.remove(0, 2);
    } else if (option.startsWith(QLatin1String("--edition="))) {
        // 10 is the length of "--edition=". "--edition=" with nothing after it leaves the file
        // empty, so the embedded edition is used and no error is given.
        file = option.mid(10);
        AArgs.removeFirst();
    }
    QString error;
    // With no option the embedded edition is selected explicitly rather than keeping whichever was
    // in use before.
    if (file.isEmpty())
        UseEmbeddedEdition();
    else if (!UseEditionFile(file, error))
        AErr << kCliPrefix << error << "; the embedded ICD-10-CM " << DataYear
             << " edition is used instead\n";
    return true;
}

// A command that writes to AOut and AErr only.
TCommandRun Printing(int (*ARun)(const QStringList&, QTextStream&, QTextStream&)) {
    // Adapts a run that needs no input to the table's signature; the input stream is dropped.
    return [ARun](const QStringList& AArgs, const TCommandStreams& AStreams) {
        return ARun(AArgs, AStreams.Out, AStreams.Err);
    };
}

} // namespace

const TCommandTable& CliCommandTable() {
    // Built once, on first call. suggest and admin have empty help lines because their usage is
    // printed under other headings.
    static const TCommandTable table = {
        {"info",
         "  info          edition, data-set sizes, load state and time of each data set, and the\n"
         "                counts of the tabular list\n",
         [](const QStringList& AArgs, const TCommandStreams& AStreams) {
             // info takes no arguments; any given are reported as an unknown command line with
             // "info" put back in front.
             if (!AArgs.isEmpty())
                 return UnknownCommand(QStringList{QStringLiteral("info")} + AArgs, AStreams.Err);
             return Info(AStreams.Out, AStreams.Err);
         }},
        {"tree",
         "  tree [CODE]   the chapters with their sections and categories; with CODE, the chapter\n"
         "                and section that hold that code, and the code with all codes below it\n",
         Printing(Tree)},
        {"code", kCodeUsage, Printing(RunCodeCommand)},
        {"check", kCheckUsage,
         [](const QStringList& AArgs, const TCommandStreams& AStreams) {
             return RunCheckCommand(AArgs, AStreams.In, AStreams.Out, AStreams.Err);
         }},
        {"index", kIndexUsage, Printing(RunIndexCommand)},
        {"keywords", kKeywordsUsage, Printing(RunKeywordsCommand)},
        {"search", kSearchUsage, Printing(RunSearchCommand)},
        {"suggest", "", Printing(RunSuggestCommand)}, // described with search
        {"show", kShowUsage, Printing(RunShowCommand)},
        {"find", kFindUsage, Printing(RunFindCommand)},
        {"diff", kDiffUsage, Printing(RunDiffCommand)},
        // "help" alone (and --help, -h) is answered before any command runs; with more words it is
        // an unknown command line.
        {"help", "  help, --help  this text\n",
         [](const QStringList& AArgs, const TCommandStreams& AStreams) {
             return UnknownCommand(QStringList{QStringLiteral("help")} + AArgs, AStreams.Err);
         }},
        {"admin", "", Printing(RunAdminToolCommand)}, // its operations have a heading of their own
    };
    return table;
}

int RunCliCommand(const QStringList& AArgs, QTextStream& AIn, QTextStream& AOut,
                  QTextStream& AErr) {
    QStringList args = AArgs;
    // The edition is chosen first, so "--edition FILE --help" and "--edition FILE info" both act
    // on the rest of the line.
    if (!SelectEdition(args, AErr))
        return ExitUsage;
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
    if (AsksForHelp(command, rest)) {
        AOut << Usage();
        return ExitFound;
    }
    // Administrator commands return here, before the loader message sink below is installed.
    if (IsAdminCommand(args))
        return RunAdminCommand(args, AOut, AErr, kCliPrefix);
    // Loader messages (unknown elements, failed loads) are errors of this tool too.
    SetLoaderMessageSink([](const QString& AText) {
        // The sink writes straight to the process's standard error with fprintf, not to AErr, so
        // these messages bypass AErr when it is another stream.
        std::fprintf(stderr, "%s%s\n", kCliPrefix, AText.toLocal8Bit().constData());
    });
    if (const TCommand* found = FindCommand(CliCommandTable(), command))
        return found->Run(rest, {AIn, AOut, AErr});
    // An empty command means nothing was left after the edition option, for example "tabulon-cli
    // --edition FILE".
    if (!command.isEmpty())
        return UnknownCommand(args, AErr);
    AErr << kCliPrefix << "no command given\n" << Usage();
    return ExitUsage;
}

int RunCliCommand(const QStringList& AArgs, QTextStream& AOut, QTextStream& AErr) {
    // Standard input is wrapped so that "check -" can read it.
    QTextStream in(stdin);
    return RunCliCommand(AArgs, in, AOut, AErr);
}
