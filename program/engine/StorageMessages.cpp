/*
 * Keeps the sink and the list of paths already reported in file-scope state, so
 * ReportStorageFailure can drop repeats. PrepareFolderOfFile reports the folder rather than the
 * file, so that every later file in that folder is covered by the same report.
 */
#include "engine/StorageMessages.h"

#include "platform/Folders.h"

#include <QStringList>

#include <cstdio>

namespace {
TMessageSink gSink;
QStringList gReported;

// A stored path ending in "/" covers every path that begins with it, so "/data/" matches
// "/data/a.ini". Any other stored path matches only itself.
bool AlreadyReported(const QString& APath) {
    for (const QString& reported : gReported)
        if (APath == reported ||
            (reported.endsWith(QLatin1Char('/')) && APath.startsWith(reported)))
            return true;
    return false;
}
} // namespace

void SetStorageMessageSink(TMessageSink ASink) {
    gSink = std::move(ASink);
}

void ReportStorageFailure(const QString& APath, const QString& AText) {
    if (AlreadyReported(APath))
        return;
    gReported << APath;
    if (gSink) {
        gSink(AText);
        return;
    }
    std::fprintf(stderr, "%s\n", AText.toUtf8().constData());
    std::fflush(stderr);
}

void ForgetReportedStorageFailures() {
    gReported.clear();
}

bool PrepareFolderOfFile(const QString& AFile, const QString& AWhat) {
    const QString folder = FolderOfFile(AFile);
    QString error;
    // An empty folder name counts as success, and nothing is created.
    if (folder.isEmpty() || CreateFolderPath(folder, &error))
        return true;
    ReportStorageFailure(
        folder, QStringLiteral("%1 could not be saved to %2: the folder %3 cannot be created (%4).")
                    .arg(AWhat, AFile, folder, error));
    return false;
}
