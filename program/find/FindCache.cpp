#include "find/FindCache.h"

#include "engine/DataSets.h"
#include "engine/Edition.h"
#include "engine/EmbeddedResources.h"
#include "engine/EngineGlobals.h"
#include "find/FindSynonyms.h"
#include "platform/Folders.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSysInfo>
#include <QUrl>

#include <zlib.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {
// Raised whenever the documents or the terms of the index change meaning, or the layout of an
// entry does (6: the marker, the checksums and the database in db/; 7: the side, category and
// absent-word terms, the mined abbreviations and the seven-character flag of the documents).
constexpr int kFindIndexLayout = 7;
const QString kEntryPrefix = QStringLiteral("index-");
const QString kBuildPrefix = QStringLiteral(".build-");
// An entry folder: this marker, written first, then the database, then the checksums of its
// files; the entry is renamed into place only once all three are there.
const QString kMarkerName = QStringLiteral("tabulon-find-entry");
const QString kDatabaseName = QStringLiteral("db");
const QString kChecksumsName = QStringLiteral("checksums");
const QByteArray kMarkerTitle = QByteArrayLiteral("Tabulon find index");
// A build folder whose build started this long ago has been given up, wherever it ran.
constexpr qint64 kAbandonedAfterSecs = 3600;

// What an entry's marker says: the folder was made by this program, for this key, from these
// data, by this process.
struct TEntryMarker {
    QString Key;
    QString Origin;
    qint64 Pid = 0;
    QString Host;
    QDateTime Started;
};

QByteArray MarkerText(const TEntryMarker& AMarker) {
    const auto line = [](const char* AName, const QString& AValue) {
        return QByteArray(AName) + '=' + QUrl::toPercentEncoding(AValue) + '\n';
    };
    return kMarkerTitle + '\n' + line("key", AMarker.Key) + line("origin", AMarker.Origin) +
           line("pid", QString::number(AMarker.Pid)) + line("host", AMarker.Host) +
           line("started", AMarker.Started.toString(Qt::ISODate));
}

// The marker of AFolder when the folder is one of ours: a real folder, not a symbolic link,
// holding a marker that is a regular file of a marker's size (a long edition file path at most)
// and begins with our title.
std::optional<TEntryMarker> ReadMarker(const QString& AFolder) {
    const QFileInfo folder(AFolder);
    const QFileInfo file(AFolder + QLatin1Char('/') + kMarkerName);
    if (folder.isSymLink() || !folder.isDir() || file.isSymLink() || !file.isFile() ||
        file.size() > 65536)
        return std::nullopt;
    QFile input(file.filePath());
    if (!input.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = input.readAll().split('\n');
    if (lines.value(0) != kMarkerTitle)
        return std::nullopt;
    TEntryMarker marker;
    for (const QByteArray& line : lines) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray name = line.left(equals);
        const QString value = QUrl::fromPercentEncoding(line.mid(equals + 1));
        if (name == "key")
            marker.Key = value;
        else if (name == "origin")
            marker.Origin = value;
        else if (name == "pid")
            marker.Pid = value.toLongLong();
        else if (name == "host")
            marker.Host = value;
        else if (name == "started")
            marker.Started = QDateTime::fromString(value, Qt::ISODate);
    }
    return marker;
}

bool ProcessGone(qint64 APid) {
    return APid > 0 && ::kill(static_cast<pid_t>(APid), 0) != 0 && errno == ESRCH;
}

// A build folder whose build cannot finish any more: its process has ended (when it ran on this
// machine), or it started too long ago (or at no readable time).
bool Abandoned(const TEntryMarker& AMarker) {
    if (AMarker.Host == QSysInfo::machineHostName() && ProcessGone(AMarker.Pid))
        return true;
    return !AMarker.Started.isValid() ||
           AMarker.Started.secsTo(QDateTime::currentDateTimeUtc()) > kAbandonedAfterSecs;
}

// Removes APath and what is below it without following a symbolic link anywhere: a link is
// removed as a link, never what it points to.
void RemoveTree(const QString& APath) {
    std::error_code error;
    std::filesystem::remove_all(QFile::encodeName(APath).toStdString(), error);
}

// Removes from ACacheFolder what this program put there and no longer needs: the indexes that
// AOrigin's data had before (other keys of the same origin; other editions keep theirs), and
// build folders whose build was killed or given up. Only entries that are ours are looked at:
// folders directly in ACacheFolder, named index-* or .build-*, holding our marker. A symbolic
// link, a file, or a folder without the marker stays, whatever its name.
void RemoveStaleEntries(const QString& ACacheFolder, const QString& AKeep, const QString& AOrigin) {
    const QFileInfoList entries =
        QDir(ACacheFolder)
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        const bool index = name.startsWith(kEntryPrefix);
        const bool build = name.startsWith(kBuildPrefix);
        if (entry.isSymLink() || !entry.isDir() || name == AKeep || !(index || build))
            continue;
        const std::optional<TEntryMarker> marker = ReadMarker(entry.filePath());
        if (!marker)
            continue;
        if ((index && marker->Origin == AOrigin) || (build && Abandoned(*marker)))
            RemoveTree(entry.filePath());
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

// The files of the database of the entry AFolder, relative to the entry, sorted.
QStringList DatabaseFiles(const QString& AFolder) {
    QStringList files;
    QDirIterator it(AFolder + QLatin1Char('/') + kDatabaseName,
                    QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(AFolder.size() + 1);
    files.sort();
    return files;
}

// The CRC-32 of a file's bytes (zlib's: quick, and enough to tell a damaged file), or nothing
// when it cannot be read.
std::optional<quint32> FileCrc(const QString& APath) {
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    uLong crc = crc32(0, nullptr, 0);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 got = 0;
    while ((got = file.read(buffer.data(), buffer.size())) > 0)
        crc =
            crc32(crc, reinterpret_cast<const Bytef*>(buffer.constData()), static_cast<uInt>(got));
    if (got < 0)
        return std::nullopt;
    return static_cast<quint32>(crc);
}

// One line per file of the database: its CRC-32, its size and its path in the entry.
bool WriteChecksums(const QString& AFolder, QString& AError) {
    QByteArray text;
    for (const QString& path : DatabaseFiles(AFolder)) {
        const QString file = AFolder + QLatin1Char('/') + path;
        const std::optional<quint32> crc = FileCrc(file);
        if (!crc) {
            AError = QStringLiteral("%1 cannot be read back").arg(file);
            return false;
        }
        text += QByteArray::number(*crc, 16).rightJustified(8, '0') + ' ' +
                QByteArray::number(QFileInfo(file).size()) + ' ' + path.toUtf8() + '\n';
    }
    QSaveFile out(AFolder + QLatin1Char('/') + kChecksumsName);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        AError = out.errorString();
        return false;
    }
    return true;
}

// Empty when the database of the entry AFolder holds exactly the files its checksums list, each
// of the size and CRC-32 listed; else what differs.
QString ChecksumMismatch(const QString& AFolder) {
    QFile list(AFolder + QLatin1Char('/') + kChecksumsName);
    if (!list.open(QIODevice::ReadOnly))
        return QStringLiteral("its checksums cannot be read");
    QStringList listed;
    for (const QByteArray& line : list.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 3)
            return QStringLiteral("its checksums are damaged");
        const QString path = QString::fromUtf8(fields[2]);
        const QString file = AFolder + QLatin1Char('/') + path;
        bool crcRead = false, sizeRead = false;
        const quint32 crc = fields[0].toUInt(&crcRead, 16);
        const qint64 size = fields[1].toLongLong(&sizeRead);
        if (!crcRead || !sizeRead)
            return QStringLiteral("its checksums are damaged");
        if (QFileInfo(file).size() != size || FileCrc(file) != crc)
            return QStringLiteral("%1 is not as it was written").arg(path);
        listed << path;
    }
    listed.sort();
    if (listed != DatabaseFiles(AFolder))
        return QStringLiteral("its files are not those it was written with");
    return QString();
}

// The index in the entry AFolder, when the entry is ours, made for AKey, and every file of it is
// as it was written. Null, with the reason in AError, otherwise.
std::unique_ptr<TFindIndex> OpenEntry(const QString& AFolder, const QString& AKey,
                                      QString& AError) {
    const std::optional<TEntryMarker> marker = ReadMarker(AFolder);
    if (!marker) {
        AError = QStringLiteral("it is no find index this program made");
        return nullptr;
    }
    if (marker->Key != AKey) {
        AError = QStringLiteral("the index was made from other data");
        return nullptr;
    }
    if (const QString mismatch = ChecksumMismatch(AFolder); !mismatch.isEmpty()) {
        AError = QStringLiteral("it is damaged: %1").arg(mismatch);
        return nullptr;
    }
    return TFindIndex::OpenFolder(AFolder + QLatin1Char('/') + kDatabaseName, AKey, AError);
}

// Writes the index of ADocuments for AKey into a new build folder of AParent, marked as ours
// before anything else is written into it: its path, or empty with the reason in AError (what
// was written is removed again).
QString WriteEntry(const QString& AParent, const QString& AKey, const QString& AOrigin,
                   const std::vector<TFindDocument>& ADocuments, QString& AError) {
    const QString folder = NewBuildFolder(AParent, AKey);
    if (!QDir(AParent).mkdir(QFileInfo(folder).fileName())) {
        AError = QStringLiteral("%1 cannot be made").arg(folder);
        return QString();
    }
    QSaveFile marker(folder + QLatin1Char('/') + kMarkerName);
    const QByteArray text = MarkerText(
        {AKey, AOrigin, ::getpid(), QSysInfo::machineHostName(), QDateTime::currentDateTimeUtc()});
    if (!marker.open(QIODevice::WriteOnly) || marker.write(text) != text.size() ||
        !marker.commit()) {
        AError = marker.errorString();
        RemoveTree(folder);
        return QString();
    }
    if (!TFindIndex::WriteFolder(ADocuments, folder + QLatin1Char('/') + kDatabaseName, AKey,
                                 AError) ||
        !WriteChecksums(folder, AError)) {
        RemoveTree(folder);
        return QString();
    }
    return folder;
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
        if (std::unique_ptr<TFindIndex> index = OpenEntry(path, AKey, error))
            return index;
        AMessages(QStringLiteral("the find index installed in %1 cannot be used (%2); the one in "
                                 "the cache is used instead")
                      .arg(path, error));
    }
    return nullptr;
}

// The entry at AFolder may be replaced by a new one: a real folder, not a symbolic link. Its
// name carries the key, a hash of the data sets, so a folder of that very name is an entry of
// ours even when its marker is what was damaged.
bool Replaceable(const QString& AFolder) {
    const QFileInfo entry(AFolder);
    return !entry.isSymLink() && entry.isDir();
}

// The cached index of AKey at AFolder. An entry there that cannot be used is said and removed,
// to be built again; a symbolic link or a file in its place is said and left alone.
std::unique_ptr<TFindIndex> OpenCached(const QString& AFolder, const QString& AKey,
                                       const TFindMessageSink& AMessages) {
    const QFileInfo entry(AFolder);
    if (!entry.exists() && !entry.isSymLink())
        return nullptr;
    QString error;
    if (std::unique_ptr<TFindIndex> index = OpenEntry(AFolder, AKey, error))
        return index;
    const bool replaceable = Replaceable(AFolder);
    AMessages(QStringLiteral("the find index in %1 cannot be used (%2); it is built again%3")
                  .arg(AFolder, error, replaceable ? QString() : QStringLiteral(" beside it")));
    if (replaceable)
        RemoveTree(AFolder);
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

QString FindDataOrigin() {
    const QString file = CurrentEditionFile();
    return file.isEmpty() ? QStringLiteral("embedded")
                          : QStringLiteral("edition file ") + QFileInfo(file).absoluteFilePath();
}

TFindIndexOutcome OpenOrBuildFindIndex(const QString& ACacheFolder, const QString& AKey,
                                       const TFindDocumentSource& ASource,
                                       const TFindMessageSink& AMessages,
                                       const QStringList& APrebuiltFolders,
                                       const QString& AOrigin) {
    TFindIndexOutcome outcome;
    if ((outcome.Index = OpenPrebuilt(APrebuiltFolders, AKey, AMessages))) {
        outcome.Origin = TFindIndexOrigin::Prebuilt;
        return outcome;
    }
    const QString entry = FindIndexEntryName(AKey);
    const QString finalFolder = ACacheFolder + QLatin1Char('/') + entry;
    if ((outcome.Index = OpenCached(finalFolder, AKey, AMessages))) {
        outcome.Origin = TFindIndexOrigin::Reused;
        RemoveStaleEntries(ACacheFolder, entry, AOrigin);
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

    QString error;
    if (!CreateFolderPath(ACacheFolder, &error))
        return inMemory(error);
    const QString buildFolder = WriteEntry(ACacheFolder, AKey, AOrigin, *documents, error);
    if (buildFolder.isEmpty())
        return inMemory(error);
    if (RenameFolder(buildFolder, finalFolder)) {
        outcome.Index = OpenEntry(finalFolder, AKey, error);
    } else if ((outcome.Index = OpenEntry(finalFolder, AKey, error))) {
        // Another program put the same index in place first: that one is used.
        RemoveTree(buildFolder);
    } else {
        // Something that is not ours is in the way: this run uses the index where it was
        // written, and a later start removes that folder once this process has ended.
        AMessages(QStringLiteral("the find index cannot be put in place as %1 (%2); it is used "
                                 "from %3 for this run")
                      .arg(finalFolder, error, buildFolder));
        outcome.Index = OpenEntry(buildFolder, AKey, error);
    }
    if (!outcome.Index)
        return inMemory(error);
    outcome.Origin = TFindIndexOrigin::Built;
    RemoveStaleEntries(ACacheFolder, entry, AOrigin);
    return outcome;
}

bool WritePrebuiltFindIndex(const QString& AFolder, const QString& AKey,
                            const std::vector<TFindDocument>& ADocuments, QString& AError) {
    if (!CreateFolderPath(AFolder, &AError))
        return false;
    const QString entry = FindIndexEntryName(AKey);
    const QString finalFolder = AFolder + QLatin1Char('/') + entry;
    const QString origin = FindDataOrigin();
    const QString buildFolder = WriteEntry(AFolder, AKey, origin, ADocuments, AError);
    if (buildFolder.isEmpty())
        return false;
    const auto fail = [&](const QString& AReason) {
        RemoveTree(buildFolder);
        AError = AReason;
        return false;
    };
    QString error;
    // What is installed must open as the program opens it.
    if (!OpenEntry(buildFolder, AKey, error))
        return fail(QStringLiteral("the index written does not open: %1").arg(error));
    const QFileInfo existing(finalFolder);
    if (existing.exists() || existing.isSymLink()) {
        if (!Replaceable(finalFolder))
            return fail(QStringLiteral("%1 is in the way").arg(finalFolder));
        RemoveTree(finalFolder);
    }
    if (!RenameFolder(buildFolder, finalFolder)) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        return fail(
            QStringLiteral("%1 cannot be renamed to %2: %3").arg(buildFolder, finalFolder, reason));
    }
    RemoveStaleEntries(AFolder, entry, origin);
    return true;
}
