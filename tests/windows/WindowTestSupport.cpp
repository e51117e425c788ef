/*
 * Runs the window tests in one process with one message service, whose boxes a per-test script
 * answers and records. main installs the service, waiting hooks and message sinks before the
 * tests, and removes them after the loaders have finished. WindowTest points ProgramData and
 * AppData at folders under its temporary root and starts the engine there. Each start, restart and
 * tear-down first drains the loaders while serving their messages. WhenModalShows polls from
 * timers for the next visible modal and hands it to a step.
 */
#include "windows/WindowTestSupport.h"

#include "engine/DataEngine.h"
#include "engine/EngineGlobals.h"
#include "engine/LoaderMessages.h"
#include "engine/StorageMessages.h"
#include "windows/ModalResults.h"
#include "windows/WaitingHooks.h"
#include "windows/WindowStyle.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {
// It is set by main to a service on main's stack, so Messages() is only usable while main runs the
// tests.
TMessageService* gMessages = nullptr;
}

TMessageService& Messages() {
    return *gMessages;
}

void WaitForLoadersServingMessages() {
    std::atomic<bool> done{false};
    // WaitForLoaders blocks, so it runs on a thread while this thread keeps answering loader
    // messages and processing events until it is done.
    std::thread waiter([&] {
        WaitForLoaders();
        done = true;
    });
    while (!done) {
        Messages().ServeLoaderMessages();
        QCoreApplication::processEvents();
        // The 2 ms pause stops the loop from spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    waiter.join();
}

void WindowTest::SetUp() {
    ASSERT_TRUE(FRoot.isValid());
    for (const char* folder : {"shared", "user", "program"})
        ASSERT_TRUE(QDir().mkpath(FRoot.filePath(QString::fromLatin1(folder))));
    qputenv("ProgramData", FRoot.filePath(QStringLiteral("shared")).toUtf8());
    qputenv("AppData", FRoot.filePath(QStringLiteral("user")).toUtf8());
    // Each request is recorded; a question gets FAnswer, and any other box gets Ok.
    Messages().SetScript([this](const TMessageRequest& ARequest) {
        FRequests.push_back(ARequest);
        return ARequest.Kind == TMessageRequest::TKind::Question ? FAnswer : QMessageBox::Ok;
    });
    // The environment must already point at the temporary folders when the engine starts, so that
    // it uses them.
    Restart();
    IsAdmin = 0;
    FullScreen = 0;
    ScrollBar = 0;
    SearchHistoryList->clear();
}

void WindowTest::Restart() {
    // Loaders still running from an earlier start are drained before the engine starts again.
    WaitForLoadersServingMessages();
    InitDataEngine();
    WaitForLoadersServingMessages();
    ProgramFolder = FRoot.filePath(QStringLiteral("program")) + QLatin1Char('/');
}

void WindowTest::TearDown() {
    // No loader may still be running when the fixture and its temporary folders go away.
    WaitForLoadersServingMessages();
    Messages().SetScript({});
}

QStringList WindowTest::Shown() const {
    QStringList texts;
    for (const TMessageRequest& request : FRequests)
        texts << request.Text;
    return texts;
}

void WhenModalShows(std::function<void(QWidget*)> AStep) {
    auto started =
        std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    // The lambda holds its own shared pointer, which keeps it alive between the timer shots that
    // reschedule it.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [AStep, started, poll] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            // The QPointer turns null if the dialog is deleted, so the late check never touches a
            // freed widget.
            QPointer<QWidget> guard(modal);
            AStep(modal);
            // A step that left its dialog open would hang the test: close it after a while.
            QTimer::singleShot(10000, [guard] {
                if (guard && guard->isVisible()) {
                    ADD_FAILURE() << "a modal window stayed open";
                    if (auto* dialog = qobject_cast<QDialog*>(guard.data()))
                        dialog->done(TSearchResult::Back);
                }
            });
            *poll = nullptr; // breaks the cycle of the shared pointers
            return;
        }
        if (std::chrono::steady_clock::now() - *started > std::chrono::seconds(10)) {
            ADD_FAILURE() << "no modal window appeared";
            *poll = nullptr;
            return;
        }
        QTimer::singleShot(5, *poll);
    };
    // A zero delay makes the first check run once control returns to the event loop, after the
    // caller has begun the action that opens the modal.
    QTimer::singleShot(0, *poll);
}

QString ProgramResource(const QString& AName) {
    return QStringLiteral(TABULON_WINDOW_RESOURCES "/") + AName;
}

void WriteFile(const QString& APath, const QByteArray& ABytes) {
    QFile file(APath);
    // If the file cannot be opened, ASSERT fails the test and returns at once without writing.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << APath.toStdString();
    file.write(ABytes);
}

QByteArray ReadFile(const QString& APath) {
    QFile file(APath);
    // A missing file gives an empty array, just as an empty file does.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int main(int argc, char** argv) {
    // The windows are tested on a screen that shows them at their design size: the offscreen
    // platform's own screen (800 x 600) would open every one of them maximised. A test that is
    // about small screens names its own screen.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TABULON_OFFSCREEN_SCREEN);
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    TMessageService messages;
    gMessages = &messages;
    TWindowWaitingHooks hooks(messages);
    SetLoaderMessageSink(messages.LoaderSink());
    SetWaitingHooks(&hooks);
    SetStorageMessageSink([&messages](const QString& AText) {
        messages.Information(QApplication::activeWindow(), AText);
    });
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Answer whatever a loader may still wait on before waiting for the loaders.
    messages.Shutdown();
    WaitForLoaders();
    SetWaitingHooks(nullptr);
    SetLoaderMessageSink({});
    SetStorageMessageSink({});
    return result;
}
