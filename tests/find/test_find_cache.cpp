// Keeping the find index between runs: reuse, a stale key, damaged files, a folder that cannot
// be written, and two programs building at once; the index the build installs, opened before
// the cache and never written; what the cleaner may remove (its own entries only), one entry per
// edition, and a changed byte inside a table found when the index is opened.
#include "engine/Compression.h"
#include "engine/Edition.h"
#include "engine/EngineGlobals.h"
#include "find/FindCache.h"
#include "support/ReleaseFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The one document every index here holds. Finds() searches "cholera" and expects A00.9 first,
// which this description gives. Each call returns a fresh vector, so builds never share documents.
std::vector<TFindDocument> Documents() {
    TFindDocument document;
    document.Code = QStringLiteral("A00.9");
    document.Description = QStringLiteral("Cholera, unspecified");
    document.CategoryCode = QStringLiteral("A00");
    document.CategoryTitle = QStringLiteral("Cholera");
    document.GroupKey = document.Code;
    document.Reportable = true;
    document.Texts.push_back({document.Description, FindWeightDescription, {document.Description}});
    return {document};
}

// Each test gets its own temporary root, so the cache folder and every prebuilt folder start
// absent and vanish afterwards. FBuilds counts calls of the document source, which is how the
// tests tell a build from a reuse. FMessages gathers what OpenOrBuildFindIndex reports; a normal
// build or reuse reports nothing.
class FindCacheTest : public testing::Test {
  protected:
    // Opens or builds with a source that counts its calls, collecting the messages.
    TFindIndexOutcome Open(const QString& AKey, const QString& AFolder = QString(),
                           const QStringList& APrebuilt = {},
                           const QString& AOrigin = QStringLiteral("embedded")) {
        // Called only when the index has to be built, so a reuse leaves FBuilds unchanged. It is
        // atomic because four threads call this at once in the concurrent test.
        const TFindDocumentSource source = [this]() -> std::optional<std::vector<TFindDocument>> {
            ++FBuilds;
            return Documents();
        };
        // An empty AFolder means the fixture's cache folder. AOrigin defaults to "embedded"; the
        // cleaner and edition tests pass edition-file origins to show that entries of other
        // origins are kept.
        return OpenOrBuildFindIndex(
            AFolder.isEmpty() ? Folder() : AFolder, AKey, source,
            [this](const QString& AMessage) {
                // The report callback may run on several threads at once, and QStringList is not
                // thread-safe, so appends are serialised.
                const std::lock_guard<std::mutex> lock(FMessageLock);
                FMessages << AMessage;
            },
            APrebuilt, AOrigin);
    }
    // Only a path: nothing creates it here. The prebuilt test relies on that to prove the cache
    // was never written.
    QString Folder() const { return FRoot.path() + QStringLiteral("/cache/tabulon/find"); }
    // Folders only, hidden ones included, so a leftover ".build-..." folder would make a
    // comparison fail. Sorting by name keeps expected lists order-stable.
    QStringList Entries() const {
        return QDir(Folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                        QDir::Name);
    }
    // value(0) yields a default hit when Hits is empty, so an index that finds nothing gives false
    // rather than an out-of-range read.
    static bool Finds(const TFindIndexOutcome& AOutcome) {
        return AOutcome.Index &&
               AOutcome.Index->Find(QStringLiteral("cholera"), 5).Hits.value(0).Code ==
                   QStringLiteral("A00.9");
    }

    // A folder as the build writes it for the install: the index of AKey.
    QString Prebuilt(const QString& AKey) {
        // Shaped like an install's share folder under the temporary root. EXPECT rather than
        // ASSERT because gtest's fatal assertions need a void function.
        const QString folder = FRoot.path() + QStringLiteral("/usr/share/tabulon/find");
        QString error;
        EXPECT_TRUE(WritePrebuiltFindIndex(folder, AKey, Documents(), error))
            << error.toStdString();
        return folder;
    }

    QTemporaryDir FRoot;
    std::atomic<int> FBuilds{0};
    std::mutex FMessageLock;
    QStringList FMessages;
};

// A key that matches is reused without calling the source: one build over two opens, and a single
// entry named "index-" plus the key.
TEST_F(FindCacheTest, BuildsOnceThenReusesWithoutTheData) {
    const TFindIndexOutcome first = Open(QStringLiteral("2023-aaa"));
    EXPECT_EQ(first.Origin, TFindIndexOrigin::Built);
    EXPECT_TRUE(Finds(first));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("index-2023-aaa")});

    const TFindIndexOutcome second = Open(QStringLiteral("2023-aaa"));
    EXPECT_EQ(second.Origin, TFindIndexOrigin::Reused);
    EXPECT_TRUE(Finds(second));
    EXPECT_EQ(FBuilds, 1);
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
}

// A new key of the same origin removes the old key's entry. Only "index-2023-new" is left after
// the second open.
TEST_F(FindCacheTest, AnIndexOfAnotherEditionOrDataIsReplaced) {
    Open(QStringLiteral("2022-old"));
    const TFindIndexOutcome fresh = Open(QStringLiteral("2023-new"));
    EXPECT_EQ(fresh.Origin, TFindIndexOrigin::Built);
    EXPECT_TRUE(Finds(fresh));
    EXPECT_EQ(FBuilds, 2);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("index-2023-new")});

    // A folder named for the key whose stamp says otherwise is stale too.
    QDir(Folder()).rename(QStringLiteral("index-2023-new"), QStringLiteral("index-2023-other"));
    // The folder now bears this key's name, but the stamp inside still says 2023-new, so the index
    // is rebuilt rather than reused.
    const TFindIndexOutcome renamed = Open(QStringLiteral("2023-other"));
    EXPECT_EQ(renamed.Origin, TFindIndexOrigin::Built);
    EXPECT_TRUE(Finds(renamed));
    // The total across all three opens is one message. The key change reported nothing, so only
    // the mismatched stamp is reported.
    EXPECT_EQ(FMessages.size(), 1);
}

// Each kind of damage runs in turn on the same key. Each round damages the index rebuilt at the
// end of the round before.
TEST_F(FindCacheTest, DamagedFilesAreDiscardedAndTheIndexBuiltAgain) {
    enum class TDamage { Truncate, Garbage, Empty, Remove };
    for (const TDamage damage :
         {TDamage::Truncate, TDamage::Garbage, TDamage::Empty, TDamage::Remove}) {
        SCOPED_TRACE(static_cast<int>(damage));
        // The first round builds here; later rounds reuse the index the previous round rebuilt.
        ASSERT_TRUE(Open(QStringLiteral("2023-k")).Index);
        const QString entry = Folder() + QStringLiteral("/index-2023-k");
        QDirIterator files(entry, QDir::Files, QDirIterator::Subdirectories);
        int damaged = 0;
        while (files.hasNext()) {
            QFile file(files.next());
            ++damaged;
            switch (damage) {
            case TDamage::Truncate:
                ASSERT_TRUE(file.resize(file.size() / 2));
                break;
            case TDamage::Garbage: {
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                // Overwrites every byte with one value and keeps the size, so only the contents
                // are wrong.
                file.write(QByteArray(static_cast<int>(file.size()), '\x5a'));
                break;
            }
            case TDamage::Empty:
                ASSERT_TRUE(file.resize(0));
                break;
            case TDamage::Remove:
                ASSERT_TRUE(file.remove());
                break;
            }
        }
        // Without this, an entry with no files would pass the test without being damaged at all.
        ASSERT_GT(damaged, 0);
        // Cleared so the single expected message belongs to this reopen alone.
        FMessages.clear();
        const int builds = FBuilds;
        const TFindIndexOutcome again = Open(QStringLiteral("2023-k"));
        EXPECT_EQ(again.Origin, TFindIndexOrigin::Built);
        EXPECT_TRUE(Finds(again));
        EXPECT_EQ(FBuilds, builds + 1);
        EXPECT_EQ(FMessages.size(), 1);
        // And the rebuilt index is whole: the next start reuses it.
        EXPECT_EQ(Open(QStringLiteral("2023-k")).Origin, TFindIndexOrigin::Reused);
    }
}

TEST_F(FindCacheTest, AFolderThatCannotBeWrittenGivesAnIndexInMemory) {
    // A file where the cache folder should be: no folder can be made there (the tests may run as
    // root, for whom permission bits alone would not stop a write).
    QFile blocker(FRoot.path() + QStringLiteral("/blocked"));
    // An empty file where a path component should be a folder. Making "blocked/find" then fails
    // whatever the process's rights are.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const TFindIndexOutcome outcome =
        Open(QStringLiteral("2023-k"), blocker.fileName() + QStringLiteral("/find"));
    // The index still works from memory, and exactly one message says so.
    EXPECT_EQ(outcome.Origin, TFindIndexOrigin::InMemory);
    EXPECT_TRUE(Finds(outcome));
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].contains(QLatin1String("held in memory")))
        << FMessages[0].toStdString();
}

TEST_F(FindCacheTest, NoSourceMeansNoIndex) {
    // A source that returns no documents ends in Failed, with no index. No entry folder is left
    // behind.
    const TFindIndexOutcome outcome = OpenOrBuildFindIndex(
        Folder(), QStringLiteral("2023-k"),
        [] { return std::optional<std::vector<TFindDocument>>(); }, [](const QString&) {});
    EXPECT_EQ(outcome.Origin, TFindIndexOrigin::Failed);
    EXPECT_FALSE(outcome.Index);
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("/index-2023-k")));
}

TEST_F(FindCacheTest, TwoProgramsBuildingAtOnceLeaveOneWholeIndex) {
    // Three rounds with distinct keys. Each round also replaces the previous round's entry, since
    // all share the "embedded" origin.
    for (int round = 0; round < 3; ++round) {
        const QString key = QStringLiteral("2023-r%1").arg(round);
        std::vector<std::thread> programs;
        std::atomic<int> good{0};
        for (int i = 0; i < 4; ++i)
            programs.emplace_back([&] {
                const TFindIndexOutcome outcome = Open(key);
                // Falling back to memory counts as a failure. Every thread must get an on-disk
                // index, built or reused.
                if (outcome.Origin != TFindIndexOrigin::InMemory && Finds(outcome))
                    ++good;
            });
        for (std::thread& program : programs)
            program.join();
        EXPECT_EQ(good, 4);
        // One entry and no hidden leftovers: the builds racing each other left a single folder.
        EXPECT_EQ(Entries(), QStringList{QStringLiteral("index-") + key});
        // Reusable on the next open, so the surviving entry is whole.
        EXPECT_EQ(Open(key).Origin, TFindIndexOrigin::Reused);
    }
}

// Every file below AFolder with a hash of its bytes: what a read-only folder must keep.
QMap<QString, QByteArray> Snapshot(const QString& AFolder) {
    // Keys are paths relative to AFolder, so two snapshots of the same folder compare equal. A
    // missing folder gives an empty map.
    QMap<QString, QByteArray> files;
    // Hidden entries are included, so any file or folder added later shows up in a comparison.
    QDirIterator it(AFolder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // Folders, and files that cannot be read, are recorded under this marker, so their
        // presence still counts.
        QByteArray hash = "folder";
        if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        // The key keeps its leading '/', e.g. "/index-2023-aaa", as checked just below.
        files.insert(path.mid(AFolder.size()), hash);
    }
    return files;
}

TEST_F(FindCacheTest, APrebuiltIndexOfTheKeyIsOpenedAsItIsAndNothingIsBuilt) {
    const QString prebuilt = Prebuilt(QStringLiteral("2023-aaa"));
    const QMap<QString, QByteArray> before = Snapshot(prebuilt);
    ASSERT_TRUE(before.contains(QStringLiteral("/index-2023-aaa")))
        << before.keys().join(u' ').toStdString();
    // A nonexistent candidate listed before the real one. It must be skipped and not created
    // (checked at the end).
    const QString missing = FRoot.path() + QStringLiteral("/nowhere");
    // Two starts, both served from the prebuilt folder: opening it copies nothing into the cache.
    for (int start = 0; start < 2; ++start) {
        const TFindIndexOutcome outcome =
            Open(QStringLiteral("2023-aaa"), QString(), {missing, prebuilt});
        EXPECT_EQ(outcome.Origin, TFindIndexOrigin::Prebuilt);
        EXPECT_TRUE(Finds(outcome));
    }
    EXPECT_EQ(FBuilds, 0);
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(Folder())) << "the cache was written";
    EXPECT_FALSE(QFileInfo::exists(missing));
    // Byte-for-byte unchanged: the prebuilt index is opened without writing.
    EXPECT_EQ(Snapshot(prebuilt), before);
}

TEST_F(FindCacheTest, WithoutAUsablePrebuiltIndexTheCacheServesAndThePrebuiltFolderStaysAsItIs) {
    // Each kind of unusable prebuilt folder must fall back to the cache and must be left exactly
    // as it was.
    enum class TPrebuilt { OtherKey, OtherStamp, Damaged, FileInTheWay, Missing };
    const struct {
        const char* Name;
        TPrebuilt Kind;
        int Messages; // a damaged install is said; another edition's index is no fault
    } cases[] = {
        {"an index of another key (an edition file in use)", TPrebuilt::OtherKey, 0},
        {"a folder named for the key holding another key's index", TPrebuilt::OtherStamp, 1},
        {"a damaged index", TPrebuilt::Damaged, 1},
        {"a file named as the index", TPrebuilt::FileInTheWay, 0},
        {"no prebuilt folder", TPrebuilt::Missing, 0},
    };
    int round = 0;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        // A fresh key per case, e.g. 2023-k1 to 2023-k5. Each new key replaces the previous case's
        // cache entry of the same origin.
        const QString key = QStringLiteral("2023-k%1").arg(++round);
        // A separate prebuilt folder per case, p1 to p5, so cases never see each other's files.
        QString prebuilt = FRoot.path() + QStringLiteral("/p%1").arg(round);
        switch (test.Kind) {
        case TPrebuilt::OtherKey:
        case TPrebuilt::OtherStamp: {
            QString error;
            ASSERT_TRUE(
                WritePrebuiltFindIndex(prebuilt, QStringLiteral("2023-other"), Documents(), error));
            // The stamp inside decides, whatever the folder's name.
            if (test.Kind == TPrebuilt::OtherStamp) {
                // The entry now bears the wanted key's name while its stamp still says 2023-other.
                ASSERT_TRUE(QDir(prebuilt).rename(QStringLiteral("index-2023-other"),
                                                  FindIndexEntryName(key)));
            }
            break;
        }
        case TPrebuilt::Damaged: {
            QString error;
            ASSERT_TRUE(WritePrebuiltFindIndex(prebuilt, key, Documents(), error));
            QDirIterator files(prebuilt, QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                // Every file is cut to half its size, so the prebuilt index exists for the key but
                // cannot be opened.
                ASSERT_TRUE(file.resize(file.size() / 2));
            }
            break;
        }
        case TPrebuilt::FileInTheWay:
            ASSERT_TRUE(QDir().mkpath(prebuilt));
            // A plain file with the entry's name, where an index folder is expected.
            WriteBytes(prebuilt + QLatin1Char('/') + FindIndexEntryName(key), "not an index");
            break;
        case TPrebuilt::Missing:
            break;
        }
        const QMap<QString, QByteArray> before = Snapshot(prebuilt);
        FMessages.clear();
        const int builds = FBuilds;
        // The first open falls back to building into the cache.
        const TFindIndexOutcome first = Open(key, QString(), {prebuilt});
        EXPECT_EQ(first.Origin, TFindIndexOrigin::Built);
        EXPECT_TRUE(Finds(first));
        EXPECT_EQ(FBuilds, builds + 1);
        // The second open reuses the cache entry.
        const TFindIndexOutcome second = Open(key, QString(), {prebuilt});
        EXPECT_EQ(second.Origin, TFindIndexOrigin::Reused);
        // Doubled because the prebuilt folder is tried again on every open. A damaged one is
        // reported both times; an other-key, file-in-the-way or missing one never is.
        EXPECT_EQ(FMessages.size(), 2 * test.Messages) << FMessages.join(u'\n').toStdString();
        if (test.Messages > 0) {
            // The report names the prebuilt folder, so the user sees which install is damaged.
            EXPECT_TRUE(FMessages.value(0).contains(QLatin1String("installed in ") + prebuilt))
                << FMessages.value(0).toStdString();
        }
        EXPECT_EQ(Snapshot(prebuilt), before);
    }
}

TEST_F(FindCacheTest, ThePrebuiltFolderHoldsTheIndexOfTheLastKeyWrittenAlone) {
    const QString folder = FRoot.path() + QStringLiteral("/build/share/tabulon/find");
    const auto entries = [&folder] {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    };
    // Rewriting the same key, then writing another key, each leave exactly one entry: a write
    // replaces whatever the folder held.
    for (const char* key : {"2023-aaa", "2023-aaa", "2023-bbb"}) {
        SCOPED_TRACE(key);
        QString error;
        ASSERT_TRUE(WritePrebuiltFindIndex(folder, QLatin1String(key), Documents(), error))
            << error.toStdString();
        EXPECT_EQ(entries(), QStringList{QStringLiteral("index-") + QLatin1String(key)});
        // Each key just written opens as Prebuilt from that folder.
        const TFindIndexOutcome outcome = Open(QLatin1String(key), QString(), {folder});
        EXPECT_EQ(outcome.Origin, TFindIndexOrigin::Prebuilt);
        EXPECT_TRUE(Finds(outcome));
    }

    // A folder that cannot be made: false with the reason, and nothing written.
    QFile blocker(FRoot.path() + QStringLiteral("/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    // The folder cannot be made beneath a file, so the write fails with a non-empty reason.
    EXPECT_FALSE(WritePrebuiltFindIndex(blocker.fileName() + QStringLiteral("/find"),
                                        QStringLiteral("2023-aaa"), Documents(), error));
    EXPECT_FALSE(error.isEmpty());
}

// The marker our entries carry (FindCache.h): what a build folder of ours left by another process
// holds from its first moment.
void WriteMarker(const QString& AFolder, const QString& AKey, const QString& AOrigin, qint64 APid,
                 const QString& AHost, const QDateTime& AStarted) {
    // db/part0 makes the folder look like a half-built index, not just a marker.
    ASSERT_TRUE(QDir().mkpath(AFolder + QStringLiteral("/db/part0")));
    // The arg calls fill placeholders in order: key and origin take %1 and %2, the pid %3, and
    // host and start time %4 and %5.
    const QString text = QStringLiteral("Tabulon find index\nkey=%1\norigin=%2\npid=%3\nhost=%4\n"
                                        "started=%5\n")
                             .arg(AKey, AOrigin)
                             .arg(APid)
                             .arg(AHost, AStarted.toString(Qt::ISODate));
    ASSERT_TRUE(WriteBytes(AFolder + QStringLiteral("/tabulon-find-entry"), text.toUtf8()));
    // A table file with partial contents, as a build cut short would leave it.
    ASSERT_TRUE(WriteBytes(AFolder + QStringLiteral("/db/part0/postlist.glass"), "half written"));
}

// The number of a process that has ended.
qint64 EndedProcess() {
    // The child exits at once through _exit, skipping exit handlers and the test framework's
    // teardown in the copy.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST_F(FindCacheTest, TheCleanerRemovesItsOwnStaleEntriesOnlyAndFollowsNoLink) {
    const QString outside = FRoot.path() + QStringLiteral("/outside");
    const QString elsewhere = FRoot.path() + QStringLiteral("/elsewhere");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString host = QSysInfo::machineHostName();
    // A path inside the cache folder, e.g. in("index-old") is Folder() + "/index-old".
    const auto in = [this](const char* AName) { return Folder() + u'/' + QLatin1String(AName); };
    // A folder holding a nested file, so a partial deletion shows up in its snapshot.
    const auto folderWithFiles = [](const QString& APath) {
        ASSERT_TRUE(QDir().mkpath(APath + QStringLiteral("/sub")));
        ASSERT_TRUE(WriteBytes(APath + QStringLiteral("/notes.txt"), "keep me"));
        ASSERT_TRUE(WriteBytes(APath + QStringLiteral("/sub/more.txt"), "keep me too"));
    };
    const auto link = [](const QString& ATarget, const QString& ALink) {
        ASSERT_TRUE(QFile::link(ATarget, ALink)) << ALink.toStdString();
    };
    // Removed states whether the cleaner run by the open below must delete the entry. Entries that
    // are links, lack a marker or are files are never removed.
    const struct {
        const char* Name; // the entry in the cache folder
        std::function<void()> Make;
        bool Removed;
    } cases[] = {
        {"index-old",
         [&] {
             folderWithFiles(outside);
             // A link named like an entry, pointing outside the cache. The link must stay and its
             // target must stay untouched.
             link(outside, in("index-old"));
         },
         false},
        {"index-mythesis", [&] { folderWithFiles(in("index-mythesis")); }, false},
        {".build-notes", [&] { folderWithFiles(in(".build-notes")); }, false},
        {"index-file", [&] { ASSERT_TRUE(WriteBytes(in("index-file"), "a file")); }, false},
        // Links to folders that are ours by every other sign, and a marker that is a link.
        {".build-link",
         [&] {
             // This marker would mark a dead build two days old, but the entry is only a link to
             // it, so it is kept. Its files in "elsewhere" must stay too.
             WriteMarker(elsewhere, QStringLiteral("2023-x"), QStringLiteral("embedded"),
                         EndedProcess(), host, now.addDays(-2));
             link(elsewhere, in(".build-link"));
         },
         false},
        {"index-linked-marker",
         [&] {
             // The marker file here is a link into "elsewhere". It relies on the .build-link case
             // above having written that marker first, so case order matters.
             ASSERT_TRUE(QDir().mkpath(in("index-linked-marker")));
             link(elsewhere + QStringLiteral("/tabulon-find-entry"),
                  in("index-linked-marker") + QStringLiteral("/tabulon-find-entry"));
         },
         false},
        // Ours: indexes of the data origin being built, and builds that cannot finish.
        {"index-2023-older", [&] { Open(QStringLiteral("2023-older")); }, true},
        {"index-2024-edition",
         [&] {
             // An index of an edition-file origin. A new embedded key leaves it alone.
             Open(QStringLiteral("2024-edition"), QString(), {},
                  QStringLiteral("edition file /data/icd10cm-2024.edition"));
         },
         false},
        {".build-2023-killed",
         [&] {
             // Same host, and the recorded process has ended a minute after starting: the build
             // can never finish, so the folder goes.
             WriteMarker(in(".build-2023-killed"), QStringLiteral("2023-new"),
                         QStringLiteral("embedded"), EndedProcess(), host, now.addSecs(-60));
         },
         true},
        {".build-2023-running",
         [&] {
             // This test's own live pid and a minute's age: a build still running is kept.
             WriteMarker(in(".build-2023-running"), QStringLiteral("2023-new"),
                         QStringLiteral("embedded"), ::getpid(), host, now.addSecs(-60));
         },
         false},
        {".build-2023-given-up",
         [&] {
             // A live pid but started 7200 seconds ago: age alone retires this build.
             WriteMarker(in(".build-2023-given-up"), QStringLiteral("2023-new"),
                         QStringLiteral("embedded"), ::getpid(), host, now.addSecs(-7200));
         },
         true},
        {".build-2023-other-machine",
         [&] {
             // An ended pid recorded on another host cannot be checked from here, so the folder is
             // kept.
             WriteMarker(in(".build-2023-other-machine"), QStringLiteral("2023-new"),
                         QStringLiteral("embedded"), EndedProcess(),
                         QStringLiteral("another-") + host, now.addSecs(-60));
         },
         false},
    };
    // The cache folder must exist before the cases create entries inside it.
    ASSERT_TRUE(QDir().mkpath(Folder()));
    for (const auto& test : cases)
        test.Make();
    const QMap<QString, QByteArray> outsideBefore = Snapshot(outside);
    const QMap<QString, QByteArray> elsewhereBefore = Snapshot(elsewhere);
    const QMap<QString, QByteArray> thesisBefore = Snapshot(in("index-mythesis"));

    FMessages.clear();
    // Building the new key is what runs the cleaner. It must report nothing.
    const TFindIndexOutcome built = Open(QStringLiteral("2023-new"));
    ASSERT_EQ(built.Origin, TFindIndexOrigin::Built);
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();
    for (const auto& test : cases) {
        const QFileInfo entry(in(test.Name));
        // exists() follows links, so an entry counts as removed only if neither it nor a dangling
        // link of that name remains.
        EXPECT_EQ(!entry.exists() && !entry.isSymLink(), test.Removed) << test.Name;
    }
    EXPECT_TRUE(QFileInfo(in("index-old")).isSymLink());
    EXPECT_EQ(Snapshot(outside), outsideBefore);
    EXPECT_EQ(Snapshot(elsewhere), elsewhereBefore);
    EXPECT_EQ(Snapshot(in("index-mythesis")), thesisBefore);
    EXPECT_TRUE(QFileInfo::exists(in("index-2023-new")));
    EXPECT_EQ(Open(QStringLiteral("2023-new")).Origin, TFindIndexOrigin::Reused);
}

// Entries are replaced only by a new key of the same origin. Each origin keeps its own entry side
// by side.
TEST_F(FindCacheTest, EachEditionKeepsItsOwnIndexAndANewIndexReplacesOnlyItsOwnOrigins) {
    const QString embedded = QStringLiteral("embedded");
    const QString edition2024 = QStringLiteral("edition file /data/icd10cm-2024.edition");
    const QString edition2025 = QStringLiteral("edition file /data/icd10cm-2025.edition");
    const struct {
        const char* Key;
        // A reference to the origin strings declared above, which outlive the array.
        const QString& Origin;
        TFindIndexOrigin Expected;
        QStringList Entries; // afterwards
    } steps[] = {
        {"2023-a", embedded, TFindIndexOrigin::Built, {QStringLiteral("index-2023-a")}},
        {"2024-b",
         edition2024,
         TFindIndexOrigin::Built,
         {QStringLiteral("index-2023-a"), QStringLiteral("index-2024-b")}},
        {"2023-a",
         embedded,
         TFindIndexOrigin::Reused,
         {QStringLiteral("index-2023-a"), QStringLiteral("index-2024-b")}},
        {"2024-b",
         edition2024,
         TFindIndexOrigin::Reused,
         {QStringLiteral("index-2023-a"), QStringLiteral("index-2024-b")}},
        // The program's own data changed (a new version): its older index goes, the edition's
        // stays.
        {"2023-c",
         embedded,
         TFindIndexOrigin::Built,
         {QStringLiteral("index-2023-c"), QStringLiteral("index-2024-b")}},
        {"2025-d",
         edition2025,
         TFindIndexOrigin::Built,
         {QStringLiteral("index-2023-c"), QStringLiteral("index-2024-b"),
          QStringLiteral("index-2025-d")}},
        // The edition file was replaced by other data at the same place.
        {"2024-e",
         edition2024,
         TFindIndexOrigin::Built,
         {QStringLiteral("index-2023-c"), QStringLiteral("index-2024-e"),
          QStringLiteral("index-2025-d")}},
    };
    int builds = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.Key) + " of " + step.Origin.toStdString());
        const TFindIndexOutcome outcome = Open(QLatin1String(step.Key), QString(), {}, step.Origin);
        EXPECT_EQ(outcome.Origin, step.Expected);
        EXPECT_TRUE(Finds(outcome));
        // Only Built steps call the source, so the running count must match FBuilds after every
        // step.
        builds += step.Expected == TFindIndexOrigin::Built ? 1 : 0;
        EXPECT_EQ(FBuilds, builds);
        EXPECT_EQ(Entries(), step.Entries);
    }
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();
}

// The table files of an entry (Xapian's *.glass), relative to it.
QStringList TableFiles(const QString& AEntry) {
    // Paths keep their leading '/', e.g. "/db/part1/postlist.glass". They are sorted so each round
    // visits tables in a fixed order.
    QStringList tables;
    QDirIterator it(AEntry, {QStringLiteral("*.glass")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        tables << it.next().mid(AEntry.size());
    tables.sort();
    return tables;
}

// Inverts 64 bytes in the middle of AFile (or all of a shorter file).
void Flip64Bytes(const QString& AFile) {
    QFile file(AFile);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << AFile.toStdString();
    // At most 64 bytes; a shorter file is inverted whole.
    const qint64 length = std::min<qint64>(64, file.size());
    ASSERT_GT(length, 0) << AFile.toStdString();
    // Centres the block. A 1000-byte file gives at = (1000-64)/2 = 468, bytes 468 to 531; a
    // 40-byte file gives length 40 at 0.
    const qint64 at = (file.size() - length) / 2;
    ASSERT_TRUE(file.seek(at));
    QByteArray bytes = file.read(length);
    for (char& byte : bytes)
        byte = static_cast<char>(~byte);
    ASSERT_TRUE(file.seek(at));
    ASSERT_EQ(file.write(bytes), length);
}

TEST_F(FindCacheTest, ABlockOfBytesChangedInsideATableIsFoundWhenOpenedAndNeverServed) {
    ASSERT_TRUE(Open(QStringLiteral("2023-k")).Index);
    const QString entry = Folder() + QStringLiteral("/index-2023-k");
    const QStringList tables = TableFiles(entry);
    // The terms, the documents and the spelling words of the part that holds the document.
    for (const char* table : {"postlist", "docdata", "spelling"})
        ASSERT_TRUE(tables.contains(QStringLiteral("/db/part1/%1.glass").arg(QLatin1String(table))))
            << tables.join(u' ').toStdString();
    // Each round damages one table of the index rebuilt in the round before.
    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        Flip64Bytes(entry + table);
        FMessages.clear();
        const int builds = FBuilds;
        const TFindIndexOutcome again = Open(QStringLiteral("2023-k"));
        EXPECT_EQ(again.Origin, TFindIndexOrigin::Built);
        EXPECT_EQ(FBuilds, builds + 1);
        ASSERT_EQ(FMessages.size(), 1);
        // The report names the damaged table relative to the entry, without the leading '/'.
        EXPECT_TRUE(FMessages[0].contains(QStringLiteral("damaged: ") + table.mid(1)))
            << FMessages[0].toStdString();
        EXPECT_TRUE(Finds(again));
        // The rebuild wrote a whole index, so the next start reuses it.
        EXPECT_EQ(Open(QStringLiteral("2023-k")).Origin, TFindIndexOrigin::Reused);
    }

    // The same change in an installed index: said, left as it is, and the cache serves.
    const QString prebuilt = Prebuilt(QStringLiteral("2023-p"));
    const QString installed = prebuilt + QStringLiteral("/index-2023-p");
    for (const QString& table : TableFiles(installed)) {
        SCOPED_TRACE(table.toStdString());
        QString error;
        // Rewritten every round, so only the table named in this round is damaged.
        ASSERT_TRUE(WritePrebuiltFindIndex(prebuilt, QStringLiteral("2023-p"), Documents(), error))
            << error.toStdString();
        Flip64Bytes(installed + table);
        const QMap<QString, QByteArray> before = Snapshot(prebuilt);
        FMessages.clear();
        // The cache is emptied so the open must try the installed index first, then build.
        QDir(Folder()).removeRecursively();
        const TFindIndexOutcome outcome = Open(QStringLiteral("2023-p"), QString(), {prebuilt});
        EXPECT_EQ(outcome.Origin, TFindIndexOrigin::Built);
        ASSERT_EQ(FMessages.size(), 1);
        EXPECT_TRUE(FMessages[0].contains(QStringLiteral("installed in ") + installed))
            << FMessages[0].toStdString();
        EXPECT_EQ(Snapshot(prebuilt), before);
    }
}

TEST(FindDataOrigin, TellsTheEmbeddedEditionFromEachEditionFile) {
    // The chosen edition is global state; each switch below changes what FindDataOrigin reports,
    // and the test ends on the embedded edition again.
    UseEmbeddedEdition();
    EXPECT_EQ(FindDataOrigin(), QStringLiteral("embedded"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("e.edition"));
    ASSERT_TRUE(
        WriteBytes(file, EditionFileBytes(EmbeddedContents(ProgramDataYear, QDate(2022, 10, 1)))));
    QString error;
    ASSERT_TRUE(UseEditionFile(file, error)) << error.toStdString();
    // An edition file's origin carries its absolute path, so two edition files in different places
    // are distinct origins.
    EXPECT_EQ(FindDataOrigin(),
              QStringLiteral("edition file ") + QFileInfo(file).absoluteFilePath());
    UseEmbeddedEdition();
    EXPECT_EQ(FindDataOrigin(), QStringLiteral("embedded"));
}

// The folders tried for the prebuilt index: the install prefix's and the build tree's, both
// relative to the program, the installed one first.
TEST(PrebuiltFindIndexFolders, AreShareTabulonFindAboveAndBesideTheProgram) {
    // The folder of the running test binary, read from /proc/self/exe with links resolved.
    const QString program =
        QString::fromStdString(std::filesystem::canonical("/proc/self/exe").parent_path().string());
    // Order matters: the install prefix's folder, one level above the program and cleaned, comes
    // before the folder beside the program.
    const QStringList expected{QDir::cleanPath(program + QStringLiteral("/../share/tabulon/find")),
                               program + QStringLiteral("/share/tabulon/find")};
    EXPECT_EQ(PrebuiltFindIndexFolders(), expected);
}

// The cached index is kept per edition: an edition file with the embedded bytes may reuse the
// embedded edition's index, one whose data or year differ may not.
TEST(FindIndexKeyOfTheEdition, ChangesWithTheEditionsBytesAndYear) {
    // Starts from the embedded edition's key, which the edition files below are compared with.
    UseEmbeddedEdition();
    const QString embedded = FindIndexKey();
    QTemporaryDir dir;
    const auto keyOf = [&dir](const TEditionContents& AContents) {
        const QString file = dir.filePath(QStringLiteral("e.edition"));
        EXPECT_TRUE(WriteBytes(file, EditionFileBytes(AContents)));
        QString error;
        EXPECT_TRUE(UseEditionFile(file, error)) << error.toStdString();
        return FindIndexKey();
    };
    // An edition file with the embedded bytes and year gets the same key: the key follows the
    // contents, not where they were loaded from.
    const TEditionContents same = EmbeddedContents(ProgramDataYear, QDate(2022, 10, 1));
    EXPECT_EQ(keyOf(same), embedded);

    TEditionContents changed = same;
    // The short-description data set is inflated, given one extra line and deflated back, changing
    // the data but not the year.
    const std::string shortDescriptions =
        InflateZlib(changed.DataSets[static_cast<int>(TDataSet::ShortDesc)]) +
        "Z99.89    Made-up code\r\n";
    changed.DataSets[static_cast<int>(TDataSet::ShortDesc)] =
        DeflateZlib({reinterpret_cast<const std::uint8_t*>(shortDescriptions.data()),
                     shortDescriptions.size()});
    const QString changedKey = keyOf(changed);
    EXPECT_NE(changedKey, embedded);
    // The changed data gets a new key but keeps the year prefix, e.g. "<year>-...".
    EXPECT_TRUE(changedKey.startsWith(ProgramDataYear + QLatin1Char('-')))
        << changedKey.toStdString();

    // A different year changes the prefix, so the key starts with "2031-".
    const QString laterKey = keyOf(EmbeddedContents(QStringLiteral("2031"), QDate(2030, 10, 1)));
    EXPECT_TRUE(laterKey.startsWith(QStringLiteral("2031-"))) << laterKey.toStdString();

    // Back on the embedded edition, the key is the one read at the start.
    UseEmbeddedEdition();
    EXPECT_EQ(FindIndexKey(), embedded);
}

} // namespace
