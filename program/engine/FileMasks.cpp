/*
 * Matches paths against wildcard masks, ignoring case by case-folding both sides. A mask may use
 * '*', '?' and '[...]' sets with ranges and '!' negation. MatchesMask walks the text and mask
 * together and hands each bracket set to MatchSet. MatchesAnyMask tries a list of masks in order.
 * FindFilesByMask tests each folder entry's full path, folder plus name, against the ';'-separated
 * masks, so a mask that does not begin with '*' must match the folder part too.
 */
#include "engine/FileMasks.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

// Matches one "[...]" set at AMask[APos] (the "[") against AChar. On return APos is the index
// just past the "]". Returns nothing when the set is never closed.
std::optional<bool> MatchSet(const QString& AMask, qsizetype& APos, QChar AChar) {
    qsizetype pos = APos + 1;
    bool negated = false;
    if (pos < AMask.size() && AMask[pos] == QLatin1Char('!')) {
        negated = true;
        ++pos;
    }
    bool matched = false;
    // first lets a ']' that comes right after '[' or '[!' be a member of the set instead of
    // closing it: "[]a]" matches ']' or 'a'.
    bool first = true;
    while (pos < AMask.size() && (first || AMask[pos] != QLatin1Char(']'))) {
        first = false;
        const QChar low = AMask[pos].toCaseFolded();
        // A '-' between two characters makes a range compared by character value; in "[a-]" the
        // '-' is a plain member.
        if (pos + 2 < AMask.size() && AMask[pos + 1] == QLatin1Char('-') &&
            AMask[pos + 2] != QLatin1Char(']')) {
            const QChar high = AMask[pos + 2].toCaseFolded();
            if (AChar >= low && AChar <= high)
                matched = true;
            pos += 3;
        } else {
            if (AChar == low)
                matched = true;
            ++pos;
        }
    }
    // Running off the end without a ']' means the set is unclosed, and APos is left unchanged.
    if (pos >= AMask.size())
        return std::nullopt;
    APos = pos + 1;
    return matched != negated;
}

// Iterative wildcard match with one back-tracking point for the last "*": linear in practice
// and never recursive, whatever the mask.
bool MatchesMask(const QString& AText, const QString& AMask) {
    const QString text = AText.toCaseFolded();
    const QString mask = AMask.toCaseFolded();
    qsizetype t = 0, m = 0;
    // starMask and starText hold the last '*' and the text index it was last tried against; -1
    // means no star yet, so a mismatch fails outright.
    qsizetype starMask = -1, starText = 0;
    while (t < text.size()) {
        bool advanced = false;
        if (m < mask.size()) {
            const QChar c = mask[m];
            if (c == QLatin1Char('*')) {
                // A '*' first tries to match nothing; the text index stays where it is.
                starMask = m++;
                starText = t;
                continue;
            }
            if (c == QLatin1Char('?')) {
                ++m;
                ++t;
                continue;
            }
            if (c == QLatin1Char('[')) {
                qsizetype next = m;
                const std::optional<bool> inSet = MatchSet(mask, next, text[t]);
                if (!inSet) {
                    advanced = text[t] == c; // an unclosed "[" is a plain character
                    if (advanced) {
                        ++m;
                        ++t;
                    }
                } else if (*inSet) {
                    m = next;
                    ++t;
                    advanced = true;
                }
            } else if (c == text[t]) {
                ++m;
                ++t;
                advanced = true;
            }
        }
        if (advanced)
            continue;
        if (starMask < 0)
            return false;
        // The last '*' swallows one more character and the rest of the mask is retried. With text
        // "abcd" and mask "*cd", 'a' and 'b' fail against 'c' until t is 2, then "cd" matches.
        m = starMask + 1;
        t = ++starText;
    }
    // Once the text is used up, only trailing stars may remain: "ab" matches "ab**" but not "abc".
    while (m < mask.size() && mask[m] == QLatin1Char('*'))
        ++m;
    return m == mask.size();
}

} // namespace

bool MatchesAnyMask(const QString& APath, const QStringList& AMaskList) {
    for (const QString& mask : AMaskList)
        if (MatchesMask(APath, mask))
            return true;
    return false;
}

// Appends bare entry names to AResult without clearing it, including hidden and system entries in
// no set order. An empty or missing folder adds nothing. With ARecurse, directories are descended
// into and never listed themselves, and their matches are also added as bare names. Without it,
// directories are tested like files.
void FindFilesByMask(const QString& AFolder, const QString& AMasks, QStringList& AResult,
                     bool ARecurse) {
    const QDir dir(AFolder);
    if (AFolder.isEmpty() || !dir.exists())
        return;
    QString folder = AFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QStringList masks = AMasks.split(QLatin1Char(';'));

    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (ARecurse && entry.isDir()) {
            // Symbolic links to folders are not followed, so a link back to a parent cannot make
            // the walk loop.
            if (!entry.isSymLink())
                FindFilesByMask(folder + entry.fileName() + QLatin1Char('/'), AMasks, AResult,
                                true);
            continue;
        }
        if (MatchesAnyMask(folder + entry.fileName(), masks))
            AResult << entry.fileName();
    }
}
