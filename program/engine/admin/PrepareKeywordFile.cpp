/*
 * Rewrites hand-made keyword lines into a layout with a nine-character code field and comma-ended
 * keywords. PrepareKeywordLines treats each line on its own and carries only the line number
 * between lines, so a continuation line is still written when the code line above it was dropped.
 * PrepareKeywordFile reads the input, cleans it and writes the result beside it under the
 * "-New.txt" name.
 */
#include "engine/admin/PrepareKeywordFile.h"

#include "engine/TextHelpers.h"

namespace {

const QString kCodeFieldBlanks(9, QLatin1Char(' '));

// The keywords of a comma-separated text, squeezed and trimmed, empty ones dropped.
QStringList KeywordPieces(const QString& AText) {
    QStringList pieces;
    for (const QString& piece : AText.split(QLatin1Char(','))) {
        // Pieces left empty after squeezing and trimming, as from ",," or a trailing comma, are
        // dropped.
        const QString keyword = SqueezeBlanks(piece).trimmed();
        if (!keyword.isEmpty())
            pieces << keyword;
    }
    return pieces;
}

} // namespace

QString PreparedKeywordFileName(const QString& AFileName) {
    return AFileName + QStringLiteral("-New.txt");
}

QStringList PrepareKeywordLines(const QStringList& ALines, const TAdminMessages& AMessages) {
    QStringList out;
    int number = 0;
    for (const QString& line : ALines) {
        ++number;
        if (line.isEmpty())
            continue;
        QString cleaned;
        // The whole line is split, since the trim removes its leading blanks; the first keyword
        // gets the nine-blank prefix. A continuation line with no keywords leaves cleaned empty
        // and gives no output.
        if (line[0] == QLatin1Char('\t') || line[0] == QLatin1Char(' ')) {
            for (const QString& keyword : KeywordPieces(line))
                cleaned += cleaned.isEmpty() ? kCodeFieldBlanks + keyword + QLatin1Char(',')
                                             : QLatin1Char(' ') + keyword + QLatin1Char(',');
        } else {
            // indexOf gives -1 when there is no blank, which also falls below 3, so such a line is
            // dropped like "A0 x".
            const qsizetype blank = line.indexOf(QLatin1Char(' ')); // the code's length
            if (blank < 3)
                continue;
            // "A000 x" has blank 4 and '0' in the fourth place, so it is reported; "A00.0 x"
            // passes, and a three-character code needs no point.
            if (blank > 3 && line[3] != QLatin1Char('.')) {
                if (AMessages)
                    AMessages(QStringLiteral("Invalid line %1 (error code definition): %2")
                                  .arg(number)
                                  .arg(line));
                continue;
            }
            // leftJustified does not truncate, so a code of nine or more characters keeps its full
            // length and already makes cleaned ten characters or longer.
            cleaned = line.left(blank).leftJustified(9, QLatin1Char(' '));
            for (const QString& keyword : KeywordPieces(line.mid(blank + 1)))
                cleaned += cleaned.size() < 10 ? keyword + QLatin1Char(',')
                                               : QLatin1Char(' ') + keyword + QLatin1Char(',');
        }
        // A code line with no keywords is still written, as its padded code alone.
        if (!cleaned.isEmpty())
            out << cleaned;
    }
    return out;
}

TAdminOutcome PrepareKeywordFile(const QString& AFileName, const TAdminMessages& AMessages) {
    TAdminOutcome outcome;
    const std::optional<QStringList> lines = ReadAdminLines(AFileName, outcome);
    if (!lines)
        return outcome;
    TAdminOutput out(PreparedKeywordFileName(AFileName));
    if (!out.Open())
        return TAdminOutcome::NotOpened(out.Error());
    out.WriteLines(PrepareKeywordLines(*lines, AMessages));
    if (!out.Commit())
        return TAdminOutcome::Failed(out.Error());
    return {};
}
