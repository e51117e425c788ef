/*
 * Keeps the search history with the newest search last and at most MaxRecordedSearches entries. It
 * loads and saves the history one line per search as SearchHistory.txt in UserDataFolder. Both
 * file functions return false when there is no list or no folder.
 */
#include "engine/SearchHistory.h"

#include "engine/EngineGlobals.h"
#include "engine/StorageMessages.h"
#include "engine/TextLines.h"

void RecordSearch(QStringList& AHistory, const QString& AText) {
    if (AText.isEmpty())
        return;
    const qsizetype existing = AHistory.indexOf(AText);
    // A repeated search moves to the end instead of appearing twice: [a, b, c] plus "a" gives [b,
    // c, a].
    if (existing >= 0)
        AHistory.removeAt(existing);
    if (AHistory.size() >= MaxRecordedSearches)
        AHistory.removeFirst();
    AHistory.append(AText);
}

void RecordSearch(const QString& AText) {
    if (SearchHistoryList)
        RecordSearch(*SearchHistoryList, AText);
}

QString SearchHistoryFile() {
    return UserDataFolder + QStringLiteral("SearchHistory.txt");
}

bool LoadSearchHistory() {
    if (!SearchHistoryList || UserDataFolder.isEmpty())
        return false;
    std::optional<QStringList> lines = ReadTextLines(SearchHistoryFile());
    // An unreadable file leaves the current history in place.
    if (!lines)
        return false;
    *SearchHistoryList = std::move(*lines);
    return true;
}

bool SaveSearchHistory() {
    if (!SearchHistoryList || UserDataFolder.isEmpty())
        return false;
    const QString file = SearchHistoryFile();
    if (!PrepareFolderOfFile(file, QStringLiteral("The search history")))
        return false;
    QString error;
    if (WriteTextLines(file, *SearchHistoryList, std::nullopt, &error))
        return true;
    ReportStorageFailure(
        file, QStringLiteral("The search history could not be saved to %1: %2.").arg(file, error));
    return false;
}
