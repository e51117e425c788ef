/*
 * Converts index and table code texts into code texts for the viewer, picks the text of a term
 * field, and tests whether a grid cell holds a code.
 */
#include "windows/logic/IndexCodeText.h"

#include "engine/CodeQueries.h"

std::optional<QString> IndexCodeText(const QString& AText) {
    QString category;
    QString subCode;
    if (SplitCode(AText, category, subCode))
        return subCode.isEmpty() ? category : category + QLatin1Char('.') + subCode;
    // A40-: a category with a dash in place of the point and the sub-code.
    if (AText.size() == 4 && AText[3] == QLatin1Char('-') &&
        SplitCode(AText.left(3), category, subCode))
        return category;
    return std::nullopt;
}

QString TermFieldText(const TTerm& ATerm, TTermField AField) {
    switch (AField) {
    case TTermField::Manifest:
        return ATerm.FManifest;
    case TTermField::SeeCategory:
        return ATerm.FSeeCat;
    case TTermField::SeeSubcategory:
        return ATerm.FSubCat;
    case TTermField::Code:
        break;
    }
    // Code falls through to this return, so the function also returns FCode for a value outside
    // the listed cases.
    return ATerm.FCode;
}

bool IsCodeCell(int ARow, int AColumn) {
    return ARow >= 1 && AColumn >= 2 && AColumn <= 7;
}
