/*
 * Checks a list of codes, one per line, against the loaded tabular list. RunCheckCommand takes
 * --problems and --json out of the arguments, opens the named file or uses the given input stream,
 * loads the tabular list, then runs CheckLines. CheckLines reads lines through TAnyLineReader,
 * cuts each to its first column with CheckLineCode, looks it up with LookUpCode, counts it as
 * reportable, header or unknown and passes it to a report type chosen at compile time: TTextReport
 * writes each row at once, TJsonReport collects rows for one JSON document written at the end. The
 * exit status is 0 only when every counted code is reportable.
 */
#include "cli/CheckCommand.h"

#include "cli/CliSupport.h"
#include "cli/CodeLookup.h"
#include "engine/CodeQueries.h"
#include "engine/EngineGlobals.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

const char* const kCheckUsage =
    "  check [--problems] [--json] FILE|-\n"
    "                one code per line (CSV: the first column; - reads standard input); each is\n"
    "                reported as reportable, header (has codes below it or needs a seventh\n"
    "                character) or unknown, with its description; a summary line ends the\n"
    "                output. --problems lists only the codes that are not reportable. Exit\n"
    "                status 0 when every code is reportable, else 1. --json prints one object:\n"
    "                codes [{line, code, status: reportable|header|unknown, text}],\n"
    "                skippedHeader (when a column header was skipped), and the counts\n"
    "                total, reportable, headers, unknown\n";

// Leading spaces and tabs are skipped before the field is judged quoted or not. A quoted field
// runs to its closing quote, anything after it ignored: "A0""1",x gives A0"1; an unclosed quote
// takes the rest of the line. An unquoted field ends at the first comma, semicolon or tab: "
// E11.9;diabetes" gives E11.9. The result is trimmed in both cases, so spaces inside the quotes at
// either end are dropped too.
QString CheckLineCode(const QString& ALine) {
    QString field;
    qsizetype i = 0;
    while (i < ALine.size() && (ALine[i] == QLatin1Char(' ') || ALine[i] == QLatin1Char('\t')))
        ++i;
    if (i < ALine.size() && ALine[i] == QLatin1Char('"')) {
        for (++i; i < ALine.size(); ++i) {
            if (ALine[i] == QLatin1Char('"')) {
                if (i + 1 < ALine.size() && ALine[i + 1] == QLatin1Char('"'))
                    ++i; // a doubled quote stands for one
                else
                    break;
            }
            field += ALine[i];
        }
    } else {
        qsizetype end = i;
        while (end < ALine.size() && ALine[end] != QLatin1Char(',') &&
               ALine[end] != QLatin1Char(';') && ALine[end] != QLatin1Char('\t'))
            ++end;
        field = ALine.mid(i, end - i);
    }
    return field.trimmed();
}

namespace {

// A found code yields its description; a failed lookup yields the reason. The ForbiddenCompletion
// case dereferences Seventh and Node, so the lookup must set both for that kind.
QString Reason(const TCodeLookup& ALookup) {
    switch (ALookup.Kind) {
    case TCodeLookup::NotACode:
        return QStringLiteral("not a code");
    case TCodeLookup::Unknown:
        return QStringLiteral("not in the tabular list");
    case TCodeLookup::ForbiddenCompletion:
        return QStringLiteral("seventh character %1 is not allowed for %2")
            .arg(ALookup.Seventh->FChar, ALookup.Node->FCode);
    default:
        return ALookup.Description;
    }
}

// Text form: one aligned line per code.
struct TTextReport {
    QTextStream& Out;
    void Header(const QString& ALine) { Out << "Skipped the column header: " << ALine << '\n'; }
    // The widths -8 and -10 pad the code and status on the right with spaces, so "A00" becomes
    // "A00" plus five spaces; longer values are not cut. The line number is not used in text form.
    void Row(qsizetype, const QString& ACode, const char* AStatus, const QString& AText) {
        Out << QStringLiteral("%1  %2  ").arg(ACode, -8).arg(QLatin1String(AStatus), -10) << AText
            << '\n';
    }
};

// JSON form: the rows collected, the input line number of each (from 1) kept.
struct TJsonReport {
    // References to the caller's array and string, filled while CheckLines runs and read by the
    // caller after it returns.
    QJsonArray& Rows;
    QString& SkippedHeader;
    // Called at most once per check, because CheckLines clears its first-line flag before calling
    // it.
    void Header(const QString& ALine) { SkippedHeader = ALine; }
    void Row(qsizetype ALine, const QString& ACode, const char* AStatus, const QString& AText) {
        Rows.append(QJsonObject{{QStringLiteral("line"), ALine},
                                {QStringLiteral("code"), ACode},
                                {QStringLiteral("status"), QLatin1String(AStatus)},
                                {QStringLiteral("text"), AText}});
    }
};

// The lines of a text, whatever ends them: LF, CR LF, or a CR alone (as old Mac files and some
// exports write them; QTextStream sees such a file as one line).
class TAnyLineReader {
  public:
    explicit TAnyLineReader(QTextStream& AIn) : FIn(AIn) {}

    // A line without CR is returned as read; CR LF endings are already removed by readLineInto. A
    // line holding CRs is split into pieces kept in FPending and handed out one per call before
    // the stream is read again. For example "A\rB\r" splits into "A", "B" and "", the trailing
    // empty piece is dropped, and the calls return A, then B.
    bool Next(QString& ALine) {
        while (FPending.isEmpty()) {
            QString read;
            if (!FIn.readLineInto(&read))
                return false;
            if (!read.contains(QLatin1Char('\r'))) {
                ALine = read;
                return true;
            }
            FPending = read.split(QLatin1Char('\r'));
            // "A\r" is one line, not a line and an empty one.
            if (FPending.size() > 1 && FPending.back().isEmpty())
                FPending.removeLast();
        }
        ALine = FPending.takeFirst();
        return true;
    }

  private:
    QTextStream& FIn;
    QStringList FPending;
};

template <class TReport>
TCheckTally CheckLines(QTextStream& AIn, bool AProblemsOnly, TReport&& AReport) {
    TCheckTally tally;
    bool firstLine = true;
    qsizetype lineNumber = 0;
    QString line;
    TAnyLineReader lines(AIn);
    while (lines.Next(line)) {
        ++lineNumber;
        if (line.trimmed().isEmpty())
            continue;
        const QString field = CheckLineCode(line);
        // A non-blank line with an empty first column, such as ",x" or a quoted empty field,
        // reaches this branch.
        if (field.isEmpty()) {
            // A row whose code column is empty is a fault in the input, not a blank line.
            firstLine = false;
            ++tally.Unknown;
            AReport.Row(lineNumber, QString(), "unknown",
                        QStringLiteral("no code in the first column: ") + line.trimmed());
            continue;
        }
        const TCodeLookup lookup = LookUpCode(field);
        // A first line that is no code at all is a column header ("code,description").
        if (firstLine && lookup.Kind == TCodeLookup::NotACode) {
            firstLine = false;
            AReport.Header(line.trimmed());
            continue;
        }
        firstLine = false;
        const char* status = "unknown";
        if (lookup.IsReportable()) {
            ++tally.Reportable;
            status = "reportable";
        } else if (lookup.IsHeader()) {
            ++tally.Headers;
            status = "header";
        } else {
            ++tally.Unknown;
        }
        // The code has already been counted, so the tally and summary cover reportable codes even
        // when their rows are left out.
        if (AProblemsOnly && lookup.IsReportable())
            continue;
        // A line that is not a code has no looked-up code, so the field as read is shown in its
        // place.
        AReport.Row(lineNumber, lookup.Kind == TCodeLookup::NotACode ? field : lookup.Code, status,
                    Reason(lookup));
    }
    return tally;
}

} // namespace

TCheckTally CheckCodeLines(QTextStream& AIn, bool AProblemsOnly, QTextStream& AOut) {
    // The text form; the JSON form is only reached through RunCheckCommand.
    return CheckLines(AIn, AProblemsOnly, TTextReport{AOut});
}

int RunCheckCommand(const QStringList& AArgs, QTextStream& AIn, QTextStream& AOut,
                    QTextStream& AErr) {
    QStringList args = AArgs;
    // removeAll takes every copy from anywhere in the list, so the flags may stand before or after
    // the file name and may repeat.
    const bool problemsOnly = args.removeAll(QStringLiteral("--problems")) > 0;
    const bool json = args.removeAll(QStringLiteral("--json")) > 0;
    if (args.size() != 1) {
        AErr << kCliPrefix << "check takes one file name (or - for standard input)\nusage:\n"
             << kCheckUsage;
        return ExitUsage;
    }
    // The file and its stream are declared here so that in still points at a live stream while the
    // lines are checked below.
    QFile file;
    QTextStream fileStream;
    QTextStream* in = &AIn;
    if (args[0] != QLatin1String("-")) {
        file.setFileName(args[0]);
        // Not in text mode, which would drop a lone CR: the check reads every kind of line end.
        if (!file.open(QIODevice::ReadOnly)) {
            AErr << kCliPrefix << "cannot read " << args[0] << ": " << file.errorString() << '\n';
            return ExitUsage;
        }
        fileStream.setDevice(&file);
        in = &fileStream;
    }
    // Loading starts only after the arguments and the file have passed their checks, so a usage
    // error or unreadable file loads nothing.
    StartEngineFor({TLoaderJob::Tabular});
    if (!RequireLoaded(TabularLoadState, "tabular list", AErr))
        return ExitNotFound;
    QJsonArray rows;
    QString skippedHeader;
    const TCheckTally tally = json ? CheckLines(*in, problemsOnly, TJsonReport{rows, skippedHeader})
                                   : CheckCodeLines(*in, problemsOnly, AOut);
    // A read error part-way returns status 2 and drops the summary; rows the text report already
    // wrote stay in the output.
    if (file.isOpen() && file.error() != QFileDevice::NoError) {
        AErr << kCliPrefix << "reading " << args[0] << " failed: " << file.errorString() << '\n';
        return ExitUsage;
    }
    const qsizetype total = tally.Total();
    if (json) {
        QJsonObject object{{QStringLiteral("codes"), rows},
                           {QStringLiteral("total"), total},
                           {QStringLiteral("reportable"), tally.Reportable},
                           {QStringLiteral("headers"), tally.Headers},
                           {QStringLiteral("unknown"), tally.Unknown}};
        if (!skippedHeader.isEmpty())
            object.insert(QStringLiteral("skippedHeader"), skippedHeader);
        AOut << QJsonDocument(object).toJson(QJsonDocument::Indented);
        // An input with no codes, such as an empty file or a header alone, has 0 reportable of 0
        // total and so exits 0.
        return tally.Reportable == total ? ExitFound : ExitNotFound;
    }
    // The counts pick singular or plural words, for example "Checked 1 code: 1 reportable, 0
    // headers, 0 unknown".
    AOut << "Checked " << total << (total == 1 ? " code: " : " codes: ") << tally.Reportable
         << " reportable, " << tally.Headers << (tally.Headers == 1 ? " header, " : " headers, ")
         << tally.Unknown << " unknown\n";
    return tally.Reportable == total ? ExitFound : ExitNotFound;
}
