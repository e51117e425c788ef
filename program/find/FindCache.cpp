#include "find/FindCache.h"

#include "engine/DataSets.h"
#include "engine/EmbeddedResources.h"
#include "engine/EngineGlobals.h"
#include "find/FindSynonyms.h"
#include "platform/Folders.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
// Raised whenever the documents or the terms of the index change meaning.
constexpr int kFindIndexLayout = 6;
const QString kEntryPrefix = QStringLiteral("index-");
const QString kBuildPrefix = QStringLiteral(".build-");

// Removes indexes of other keys, and unfinished builds left by programs that ended an hour ago
// or more (a build still running elsewhere is younger).
void RemoveStaleEntries(const QString& ACacheFolder, const QString& AKeep) {
    const QDir folder(ACacheFolder);
    const QDateTime hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        const bool otherIndex = name.startsWith(kEntryPrefix) && name != AKeep;
        const bool oldBuild =
            name.startsWith(kBuildPrefix) && entry.lastModified().toUTC() < hourAgo;
        if (otherIndex || oldBuild)
            QDir(entry.absoluteFilePath()).removeRecursively();
    }
}

// A folder of AParent to write the index of AKey into before it is renamed into place, named for
// the process and a random number so that no two builds share one.
QString NewBuildFolder(const QString& AParent, const QString& AKey) {
    return AParent + QLatin1Char('/') + kBuildPrefix + AKey +
           QStringLiteral("-%1-%2")
               .arg(::getpid())
               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

bool RenameFolder(const QString& AFrom, const QString& ATo) {
    return std::rename(QFile::encodeName(AFrom).constData(), QFile::encodeName(ATo).constData()) ==
           0;
}

// The index of AKey from the first of AFolders that holds it. These folders belong to the
// installation: they are only read, and one that cannot be used is left as it is.
std::unique_ptr<TFindIndex> OpenPrebuilt(const QStringList& AFolders, const QString& AKey,
                                         const TFindMessageSink& AMessages) {
    const QString entry = FindIndexEntryName(AKey);
    for (const QString& folder : AFolders) {
        const QString path = folder + QLatin1Char('/') + entry;
        if (!QFileInfo(path).isDir())
            continue;
        QString error;
        if (std::unique_ptr<TFindIndex> index = TFindIndex::OpenFolder(path, AKey, error))
            return index;
        AMessages(QStringLiteral("the find index installed in %1 cannot be used (%2); the one in "
                                 "the cache is used instead")
                      .arg(path, error));
    }
    return nullptr;
}

std::unique_ptr<TFindIndex> OpenCached(const QString& AFolder, const QString& AKey,
                                       const TFindMessageSink& AMessages) {
    if (!QFileInfo::exists(AFolder))
        return nullptr;
    QString error;
    std::unique_ptr<TFindIndex> index = TFindIndex::OpenFolder(AFolder, AKey, error);
    if (index)
        return index;
    AMessages(QStringLiteral("the find index in %1 cannot be used (%2); it is built again")
                  .arg(AFolder, error));
    QDir(AFolder).removeRecursively();
    return nullptr;
}
} // namespace

QString FindCacheFolder() {
    return XdgFolder("XDG_CACHE_HOME", ".cache") + QStringLiteral("/tabulon/find");
}

QStringList PrebuiltFindIndexFolders() {
    const QString executable = ExecutableFolder();
    const QString tail = QStringLiteral("share/tabulon/find");
    return {QDir::cleanPath(executable + QStringLiteral("../") + tail),
            QDir::cleanPath(executable + tail)};
}

QString FindIndexEntryName(const QString& AKey) {
    return kEntryPrefix + AKey;
}

QString FindIndexKey() {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(kFindIndexLayout));
    for (const TDataSetInfo& info : DataSetTable()) {
        hash.addData(QByteArray(info.ResourceName));
        if (const TEmbeddedResource* resource =
                FindEmbeddedResource(QLatin1String(info.ResourceName))) {
            const auto bytes = resource->Bytes();
            hash.addData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
        }
    }
    hash.addData(FindSynonymText().toUtf8());
    return DataYear + QLatin1Char('-') + QString::fromLatin1(hash.result().toHex().left(20));
}

TFindIndexOutcome OpenOrBuildFindIndex(const QString& ACacheFolder, const QString& AKey,
                                       const TFindDocumentSource& ASource,
                                       const TFindMessageSink& AMessages,
                                       const QStringList& APrebuiltFolders) {
    TFindIndexOutcome outcome;
    if ((outcome.Index = OpenPrebuilt(APrebuiltFolders, AKey, AMessages))) {
        outcome.Origin = TFindIndexOrigin::Prebuilt;
        return outcome;
    }
    const QString entry = FindIndexEntryName(AKey);
    const QString finalFolder = ACacheFolder + QLatin1Char('/') + entry;
    if ((outcome.Index = OpenCached(finalFolder, AKey, AMessages))) {
        outcome.Origin = TFindIndexOrigin::Reused;
        return outcome;
    }

    const std::optional<std::vector<TFindDocument>> documents = ASource();
    if (!documents)
        return outcome;

    const auto inMemory = [&](const QString& AReason) {
        AMessages(QStringLiteral("the find index cannot be kept in %1 (%2); it is held in memory "
                                 "for this run")
                      .arg(ACacheFolder, AReason));
        outcome.Index = TFindIndex::BuildInMemory(*documents);
        outcome.Origin = TFindIndexOrigin::InMemory;
        return std::move(outcome);
    };

    QString reason;
    if (!CreateFolderPath(ACacheFolder, &reason))
        return inMemory(reason);
    const QString buildFolder = NewBuildFolder(ACacheFolder, AKey);
    QString error;
    if (!TFindIndex::WriteFolder(*documents, buildFolder, AKey, error)) {
        QDir(buildFolder).removeRecursively();
        return inMemory(error);
    }
    if (!RenameFolder(buildFolder, finalFolder)) {
        // Another program put the same index in place first: use that one.
        QDir(buildFolder).removeRecursively();
    }
    if (!(outcome.Index = TFindIndex::OpenFolder(finalFolder, AKey, error)))
        return inMemory(error);
    outcome.Origin = TFindIndexOrigin::Built;
    RemoveStaleEntries(ACacheFolder, entry);
    return outcome;
}

bool WritePrebuiltFindIndex(const QString& AFolder, const QString& AKey,
                            const std::vector<TFindDocument>& ADocuments, QString& AError) {
    if (!CreateFolderPath(AFolder, &AError))
        return false;
    const QString entry = FindIndexEntryName(AKey);
    const QString finalFolder = AFolder + QLatin1Char('/') + entry;
    const QString buildFolder = NewBuildFolder(AFolder, AKey);
    const auto fail = [&](const QString& AReason) {
        QDir(buildFolder).removeRecursively();
        AError = AReason;
        return false;
    };
    QString error;
    if (!TFindIndex::WriteFolder(ADocuments, buildFolder, AKey, error))
        return fail(error);
    // What is installed must open as the program opens it.
    if (!TFindIndex::OpenFolder(buildFolder, AKey, error))
        return fail(QStringLiteral("the index written does not open: %1").arg(error));
    if (QFileInfo::exists(finalFolder) && !QDir(finalFolder).removeRecursively())
        return fail(QStringLiteral("%1 cannot be replaced").arg(finalFolder));
    if (!RenameFolder(buildFolder, finalFolder))
        return fail(
            QStringLiteral("%1 cannot be renamed to %2: %3")
                .arg(buildFolder, finalFolder, QString::fromLocal8Bit(std::strerror(errno))));
    RemoveStaleEntries(AFolder, entry);
    return true;
}
