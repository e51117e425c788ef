/*
 * Builds the text lines of the keyword work from the loaded tabular list (ChapterList).
 * CodeTextLines walks chapters, sections and categories in order and lets AppendTitle write each
 * category's subtree, optionally joining every text with commas through JoinWithCommas and summing
 * a word count. AllCodeTextLines writes one line per reportable code instead. The two Generate
 * functions create the global containers, wait for the tabular loader and hand the lines to
 * WriteAdminLines.
 */
#include "engine/admin/CodeText.h"

#include "engine/Waiting.h"

namespace {

// Nine blanks, the width of CodeField, so continuation lines start under the description.
const QString kIndent(9, QLatin1Char(' '));

// The code followed by blanks up to nine characters (none for a longer code).
QString CodeField(const QString& ACode) {
    return ACode.leftJustified(9, QLatin1Char(' '));
}

// One text line of AppendTitle and what it counts.
QString TextLine(const QString& AText, bool AAddComma, int& ACount) {
    // Without commas a text counts as one, whatever its number of words.
    if (!AAddComma) {
        ACount = 1;
        return AText;
    }
    QString joined;
    JoinWithCommas(AText, QLatin1Char(' '), QLatin1Char(','), joined, ACount);
    return joined;
}

} // namespace

void JoinWithCommas(const QString& AText, QChar ADelimiter, QChar ASeparator, QString& AResult,
                    int& ACount) {
    AResult.clear();
    ACount = 0;
    for (const QString& raw : AText.split(ADelimiter)) {
        const QString piece = raw.trimmed();
        // Runs of delimiters give empty pieces, which are dropped: "a  b" gives "a, b" and 2.
        if (piece.isEmpty())
            continue;
        if (AResult.isEmpty()) {
            AResult = piece;
            ACount = 1;
        } else if (AResult.endsWith(ASeparator)) {
            // The text's own separator stands in for a new one, so the count does not grow.
            AResult += QLatin1Char(' ') + piece;
        } else {
            AResult += ASeparator + QLatin1Char(' ') + piece;
            ++ACount;
        }
    }
}

void AppendTitle(const TCodeInfo& ACodeInfo, QStringList& AStringList, int& ATotalWordNum,
                 bool AAddComma) {
    int count = 0;
    AStringList << CodeField(ACodeInfo.FCode) + TextLine(ACodeInfo.FDesc, AAddComma, count);
    // Overwrites the caller's value: the total starts at this code's description count and grows
    // only by what this call appends.
    ATotalWordNum = count;
    for (const auto& item : ACodeInfo.FItemList) {
        if (const auto* sevenChars = dynamic_cast<const TSevenCharDef*>(item.get())) {
            for (const auto& def : sevenChars->FDefList) {
                // Each seventh-character line counts one, with or without commas.
                AStringList << kIndent + def->FChar + QStringLiteral(" - ") + def->FDesc;
                ++ATotalWordNum;
            }
            continue;
        }
        const auto* note = dynamic_cast<const TNoteBase*>(item.get());
        if (!note ||
            !(dynamic_cast<const TSevenCharNote*>(note) || dynamic_cast<const TIncludes*>(note) ||
              dynamic_cast<const TInclusionTerm*>(note)))
            continue; // excludes, code first, notes and the rest give no keywords
        if (!note->FTypeWord.isEmpty())
            AStringList << kIndent + note->FTypeWord;
        for (const QString& text : note->FNoteList) {
            AStringList << kIndent + TextLine(text, AAddComma, count);
            ATotalWordNum += count;
        }
    }
    for (const auto& sub : ACodeInfo.FSubCodeList) {
        // count is reused as the sub-code's total, which the recursive call sets before it is
        // added.
        AppendTitle(*sub, AStringList, count, AAddComma);
        ATotalWordNum += count;
    }
}

QStringList CodeTextLines(const TChapterList& AChapters, bool AAddComma, int& ATotal) {
    QStringList lines;
    ATotal = 0;
    for (const auto& chapter : AChapters)
        for (const auto& section : chapter->FSubList)
            for (const auto& category : section->FCodeList) {
                int count = 0;
                AppendTitle(*category, lines, count, AAddComma);
                ATotal += count;
            }
    return lines;
}

QStringList AllCodeTextLines(const TChapterList& AChapters) {
    QStringList lines;
    for (const auto& chapter : AChapters)
        for (const auto& section : chapter->FSubList)
            for (const auto& category : section->FCodeList) {
                QStringList codes, descs;
                // codes and descs are parallel lists, the i-th description belonging to the i-th
                // code.
                category->GetAllValideCodes(codes, descs);
                for (qsizetype i = 0; i < codes.size(); ++i)
                    lines << CodeField(codes[i]) + descs[i];
            }
    return lines;
}

TAdminOutcome GenerateCodeTextFile(const QString& AFile, bool AAddComma, int& ATotal) {
    // ChapterList is read only after the tabular loader has left its loading state.
    CreateGlobalContainers();
    WaitWhileLoading(TabularLoadState);
    const QStringList lines = CodeTextLines(*ChapterList, AAddComma, ATotal);
    return WriteAdminLines(AFile, lines);
}

TAdminOutcome GenerateAllCodeText(const QString& AFile) {
    CreateGlobalContainers();
    WaitWhileLoading(TabularLoadState);
    return WriteAdminLines(AFile, AllCodeTextLines(*ChapterList));
}
