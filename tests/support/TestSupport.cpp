/*
 * Builds and feeds the shared engine-test fixtures: each document is zlib-compressed and installed
 * as a data set's stream, and official files are read from the test data folder. Loader messages
 * collect in a process-wide list guarded by a mutex, so the sink and Messages() can run on
 * different threads. Storage messages collect in the recorder's own list.
 */
#include "support/TestSupport.h"

#include "engine/Compression.h"
#include "engine/LoaderMessages.h"
#include "engine/StorageMessages.h"

#include <QFile>

#include <memory>
#include <mutex>

void PutDataSet(TDataSet AId, const std::string& ADocument) {
    const auto bytes =
        std::span(reinterpret_cast<const std::uint8_t*>(ADocument.data()), ADocument.size());
    // The string's bytes are deflated as they are, with no terminator.
    PutResourceStream(AId, std::make_unique<TResourceStream>(DeflateZlib(bytes)));
}

std::string ReadOfficialFile(const QString& AName) {
    QFile file(QStringLiteral(TABULON_TEST_DATA_DIR "/") + AName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

namespace {
std::mutex gRecordedMutex;
QStringList gRecorded;
} // namespace

TMessageRecorder::TMessageRecorder() {
    {
        std::lock_guard lock(gRecordedMutex);
        // Clearing here keeps an earlier recorder's messages out of this one.
        gRecorded.clear();
    }
    SetLoaderMessageSink([](const QString& AText) {
        std::lock_guard lock(gRecordedMutex);
        gRecorded << AText;
    });
}

TMessageRecorder::~TMessageRecorder() {
    SetLoaderMessageSink({});
}

QStringList TMessageRecorder::Messages() const {
    std::lock_guard lock(gRecordedMutex);
    return gRecorded;
}

std::string TabularDocument(const std::string& AChapters) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ICD10CM.tabular>\n"
           "<version>2023</version>\n" +
           AChapters + "\n</ICD10CM.tabular>\n";
}

TStorageMessageRecorder::TStorageMessageRecorder() {
    ForgetReportedStorageFailures();
    // The sink captures this, so the destructor must remove it before the recorder goes.
    SetStorageMessageSink([this](const QString& AText) { FMessages << AText; });
}

TStorageMessageRecorder::~TStorageMessageRecorder() {
    SetStorageMessageSink({});
    // Forgetting again here means a later test starts with nothing reported.
    ForgetReportedStorageFailures();
}
