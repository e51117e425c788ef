// The find index as loader job 6 on the embedded sample data set: built after the loaders it
// needs, reused at the next start, opened from the prebuilt folder without any data set, held in
// memory when the cache cannot be written, and stopped with the other loaders. Also run under
// ThreadSanitizer.
#include "engine/DataEngine.h"
#include "engine/Waiting.h"
#include "find/FindIndexJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <unistd.h>

namespace {

class FindJob : public testing::Test {
  protected:
    void SetUp() override {
        qputenv("ProgramData", FRoot.path().toUtf8());
        qputenv("AppData", FRoot.path().toUtf8());
    }
    void TearDown() override { WaitForLoaders(); }
    QString Cache() const { return FRoot.filePath(QStringLiteral("cache")); }
    QTemporaryDir FRoot;
};

TEST_F(FindJob, BuildsOnceAndIsReusedAtTheNextStart) {
    for (const TFindIndexOrigin expected : {TFindIndexOrigin::Built, TFindIndexOrigin::Reused}) {
        InitDataEngine();
        StartFindIndexJob(Cache());
        // A window on another thread waits for the index as for any data set, then searches.
        int hits = 0;
        std::thread window([&] {
            WaitWhileLoading(FindIndexLoadState);
            if (TFindIndex* index = FindIndex())
                hits = static_cast<int>(index->Find(QStringLiteral("typhus"), 5).Hits.size());
        });
        window.join();
        WaitForLoaders();
        EXPECT_EQ(ReadState(FindIndexLoadState), LoadDone);
        EXPECT_EQ(FindIndexOrigin(), expected);
        EXPECT_GT(hits, 0);
    }
}

// Waits up to a minute for the job to end; false when it did not.
bool JobEnded() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (IsLoading(FindIndexLoadState) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !IsLoading(FindIndexLoadState);
}

TEST_F(FindJob, APrebuiltIndexIsOpenedBeforeAnyDataSetHasLoaded) {
    // The folder as the build writes it, from the documents of the loaded sample data set.
    InitDataEngine();
    WaitForLoaders();
    const QString prebuilt = FRoot.filePath(QStringLiteral("share/tabulon/find"));
    QString error;
    ASSERT_TRUE(WritePrebuiltFindIndex(prebuilt, FindIndexKey(),
                                       CollectFindDocuments(GlobalFindSources()), error))
        << error.toStdString();

    // A start as the program makes it: every data set counts as loading, and the job runs
    // before the loaders do. Without the prebuilt index the job would wait for them.
    PrepareDataEngine();
    StartFindIndexJob(Cache(), {FRoot.filePath(QStringLiteral("none")), prebuilt});
    const bool ended = JobEnded();
    EXPECT_TRUE(ended) << "the job waited for the data sets";
    if (!ended)
        StopLoaders();
    StartBuildThreads();
    WaitForLoaders();
    ASSERT_TRUE(ended);
    EXPECT_EQ(ReadState(FindIndexLoadState), LoadDone);
    EXPECT_EQ(FindIndexOrigin(), TFindIndexOrigin::Prebuilt);
    ASSERT_TRUE(FindIndex());
    EXPECT_FALSE(FindIndex()->Find(QStringLiteral("typhus"), 5).Hits.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Cache())) << "the cache was written";
}

TEST_F(FindJob, ACacheThatCannotBeWrittenGivesAnIndexInMemory) {
    QFile blocker(FRoot.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    InitDataEngine();
    testing::internal::CaptureStderr();
    StartFindIndexJob(blocker.fileName() + QStringLiteral("/find"));
    WaitForLoaders();
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("tabulon: the find index cannot be kept in " +
                           blocker.fileName().toStdString() + "/find"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("held in memory"), std::string::npos) << message;
    EXPECT_EQ(ReadState(FindIndexLoadState), LoadDone);
    EXPECT_EQ(FindIndexOrigin(), TFindIndexOrigin::InMemory);
    ASSERT_TRUE(FindIndex());
    EXPECT_FALSE(FindIndex()->Find(QStringLiteral("cholera"), 5).Hits.isEmpty());
}

TEST_F(FindJob, AReadOnlyCacheFolderGivesAnIndexInMemory) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root; the folder blocked by a file covers it";
    ASSERT_TRUE(QDir().mkpath(Cache()));
    ASSERT_TRUE(QFile::setPermissions(Cache(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    InitDataEngine();
    testing::internal::CaptureStderr();
    StartFindIndexJob(Cache());
    WaitForLoaders();
    const std::string message = testing::internal::GetCapturedStderr();
    QFile::setPermissions(Cache(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_NE(message.find("held in memory"), std::string::npos) << message;
    EXPECT_EQ(FindIndexOrigin(), TFindIndexOrigin::InMemory);
    ASSERT_TRUE(FindIndex());
}

TEST_F(FindJob, StopsWithTheLoaders) {
    InitDataEngine();
    StartFindIndexJob(Cache());
    StopLoaders();
    WaitForLoaders();
    // Asked to stop while building, the job ends stopped without an index; one that was ready
    // before the request keeps it.
    const int state = ReadState(FindIndexLoadState);
    EXPECT_TRUE(state == LoadStopRequested || state == LoadDone) << state;
    EXPECT_EQ(FindIndex() != nullptr, state == LoadDone);
}

} // namespace
