// Exception rules of seventh characters: parsing of rule texts such as "6:7;6:8" and the test
// of a code against them.
#include "engine/DelimitedText.h"
#include "engine/TabularModel.h"

#include <stdexcept>

// A position that is not a decimal integer throws std::invalid_argument, which leaves SetException
// with the rules of earlier items already added.
static int StrictToInt(const QString& AText) {
    bool ok = false;
    const int value = AText.toInt(&ok, 10);
    if (!ok)
        throw std::invalid_argument("exception rule position is not an integer: " +
                                    AText.toStdString());
    return value;
}

void TCharDef::SetException(const QString& AExceptionDesc) {
    for (const QString& item : SplitDelimitedText(AExceptionDesc, QLatin1Char(';'))) {
        // An item of two characters or fewer cannot hold a position, a colon and a value.
        if (item.size() <= 2)
            continue;
        const QStringList parts = SplitDelimitedText(item, QLatin1Char(':'));
        if (parts.size() != 2)
            continue;
        const int position = StrictToInt(parts[0]);
        const QString value = TrimControl(parts[1]);
        // Only positions 4 to 6 with one-character values become rules; "6:7;6:8" gives two rules
        // at position 6, one for '7' and one for '8'.
        if (position > 3 && position < 7 && value.size() == 1) {
            auto rule = std::make_unique<TCharDefExcption>();
            rule->FCodePos = position;
            rule->FCodeVal = value[0];
            FDefExceptionList.push_back(std::move(rule));
        }
    }
}

bool TCharDef::InExceptionRule(const QString& ACode) const {
    // FCodePos indexes from zero. A code too short for a rule skips that rule, and any one
    // matching rule suffices.
    for (const auto& rule : FDefExceptionList)
        if (ACode.size() > rule->FCodePos && ACode[rule->FCodePos] == rule->FCodeVal)
            return true;
    return false;
}
