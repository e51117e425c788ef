/*
 * Renders one page of composed lines into plain text and colour runs laid on top of each other. A
 * grey run covers the whole page, then black runs for ordinary lines, red, green or blue for the
 * leading code token of kind 2, 3 or 5 lines, purple for type words and fuchsia for keyword
 * variants, appended in that order so that later runs paint over earlier ones. Kinds 0 and 8 get
 * no black and no keyword runs; kinds 4 and C keep keyword runs but stay grey.
 */
#include "windows/logic/PageRenderer.h"

#include "windows/logic/CodeTextLayout.h"
#include "windows/logic/WordBoundaries.h"

namespace {

bool IsKind(QChar AKind, const char* AKinds) {
    for (const char* k = AKinds; *k; ++k)
        if (AKind == QLatin1Char(*k))
            return true;
    return false;
}

TRgb CodeColour(QChar AKind) {
    if (AKind == QLatin1Char('2'))
        return kHeaderCodeRed;
    if (AKind == QLatin1Char('5'))
        return kSeventhCodeBlue;
    return kFinalCodeGreen;
}

} // namespace

// Both sides are upper-cased, so matching ignores case; the search resumes after each hit, so
// overlapping occurrences are not found.
QList<TColourRun> HighlightWords(const QString& AText, const QStringList& AWords, TRgb AColour) {
    QList<TColourRun> runs;
    const QString upper = AText.toUpper();
    for (const QString& word : AWords) {
        const QString key = word.toUpper();
        if (key.isEmpty())
            continue;
        for (qsizetype at = upper.indexOf(key); at >= 0; at = upper.indexOf(key, at + key.size()))
            if (IsWholeWordAt(upper, at, key.size()))
                runs << TColourRun{at, key.size(), AColour};
    }
    return runs;
}

TRenderedPage RenderPage(const QStringList& ALines, const QString& AKinds, int AHeight, int APage,
                         const QString& ASelectedCode, const QStringList& AKeywordVariants,
                         const QStringList& ATypeWords) {
    TRenderedPage page;
    // Zero-based index of the page's first line; page 3 of 40 lines starts at 80.
    const int first = (APage - 1) * AHeight;
    const int last = std::min(static_cast<int>(ALines.size()), first + AHeight);
    // Zero when the page starts past the kinds string.
    page.OriginalLine = first < AKinds.size() ? CountAnchors(AKinds, first + 1) : 0;

    QList<TColourRun> black, codes, keywords;
    // The lower bound guards against pages below 1; the end is clipped to the lines there are.
    for (int i = std::max(first, 0); i < last; ++i) {
        const QString& line = ALines[i];
        const qsizetype start = page.Text.size();
        page.Text += line + QLatin1Char('\n');
        if (line.isEmpty())
            continue;
        // A line without a kind is treated as kind 0 and gets no black or keyword runs.
        const QChar kind = i < AKinds.size() ? AKinds[i] : QLatin1Char('0');
        if (!IsKind(kind, "08")) {
            if (!IsKind(kind, "4C"))
                black << TColourRun{start, line.size(), kBlack};
            QList<qsizetype> positions, lengths;
            FindWordPositions(line, AKeywordVariants, positions, lengths);
            for (qsizetype k = 0; k < positions.size(); ++k)
                keywords << TColourRun{start + positions[k], lengths[k], kKeywordFuchsia};
        }
        if (IsKind(kind, "235")) {
            // The code token is the first run of non-blanks after any leading blanks.
            qsizetype tokenStart = 0;
            while (tokenStart < line.size() && line[tokenStart] == QLatin1Char(' '))
                ++tokenStart;
            qsizetype tokenEnd = tokenStart;
            while (tokenEnd < line.size() && line[tokenEnd] != QLatin1Char(' '))
                ++tokenEnd;
            codes << TColourRun{start + tokenStart, tokenEnd - tokenStart, CodeColour(kind)};
            // Only the first token on the page equal to ASelectedCode is selected.
            if (!ASelectedCode.isEmpty() && page.SelectedStart < 0 &&
                line.mid(tokenStart, tokenEnd - tokenStart) == ASelectedCode) {
                page.SelectedStart = start + tokenStart;
                page.SelectedLength = tokenEnd - tokenStart;
            }
        }
    }
    // The base run comes first so that every later run paints over it.
    page.Runs << TColourRun{0, page.Text.size(), kTextGrey};
    page.Runs << black << codes << HighlightWords(page.Text, ATypeWords, kTypeWordPurple)
              << keywords;
    return page;
}
