/*
 * Shows every message box of the program and brings loader threads' messages onto the
 * user-interface thread. One mutex guards FPending and FShutDown, and FAnswered wakes the waiting
 * loader threads. Deliver queues a stack-held TPendingMessage, posts ServeLoaderMessages to this
 * object's thread and waits for Answered. ServeLoaderMessages shows the queue front to back and
 * marks each message answered after its box closes. Shutdown marks every queued message answered
 * after printing it.
 */
#include "windows/MessageService.h"

#include <QApplication>
#include <QMetaObject>

#include <cstdio>

const QString TMessageService::DefaultCaption = QStringLiteral("Tabulon");

namespace {
void PrintToStandardError(const QString& AText) {
    // The flush makes the text appear even when the run ends right after it.
    std::fprintf(stderr, "%s\n", AText.toUtf8().constData());
    std::fflush(stderr);
}
} // namespace

TMessageService::TMessageService() = default;

TMessageService::~TMessageService() {
    // No loader thread is left waiting on a message whose service is gone.
    Shutdown();
}

QMessageBox::StandardButton TMessageService::Present(QWidget* AParent,
                                                     const TMessageRequest& ARequest) {
    // When a script is installed it answers every kind of request, loader messages included, and
    // no box is built.
    if (FScript)
        return FScript(ARequest);
    const bool question = ARequest.Kind == TMessageRequest::TKind::Question;
    QMessageBox box(question ? QMessageBox::Question : QMessageBox::Information,
                    ARequest.Caption.isEmpty() ? DefaultCaption : ARequest.Caption, ARequest.Text,
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, AParent);
    if (question) {
        box.setDefaultButton(ARequest.DefaultButton);
        // Escape answers No; information and loader boxes have only OK.
        box.setEscapeButton(QMessageBox::No);
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void TMessageService::Information(QWidget* AParent, const QString& AText, const QString& ACaption) {
    Present(AParent, {TMessageRequest::TKind::Information, ACaption, AText, QMessageBox::Ok});
}

bool TMessageService::Question(QWidget* AParent, const QString& AText, const QString& ACaption,
                               QMessageBox::StandardButton ADefault) {
    return Present(AParent, {TMessageRequest::TKind::Question, ACaption, AText, ADefault}) ==
           QMessageBox::Yes;
}

TMessageSink TMessageService::LoaderSink() {
    return [this](const QString& AText) { Deliver(AText); };
}

void TMessageService::Deliver(const QString& AText) {
    // A loader that runs on the user-interface thread itself (tests) cannot wait for that
    // thread: its message is shown at once.
    if (QThread::currentThread() == thread()) {
        {
            // The lock is released before Present, because a box runs an event loop that could
            // call Deliver again on this thread and block on the mutex.
            std::lock_guard lock(FMutex);
            if (FShutDown) {
                PrintToStandardError(AText);
                return;
            }
        }
        Present(QApplication::activeWindow(),
                {TMessageRequest::TKind::LoaderMessage, {}, AText, QMessageBox::Ok});
        return;
    }
    // The queue holds a pointer to this stack object; it stays valid because this thread does not
    // leave Deliver until Answered is set.
    TPendingMessage message{AText};
    std::unique_lock lock(FMutex);
    if (FShutDown) {
        lock.unlock();
        PrintToStandardError(AText);
        return;
    }
    FPending.push_back(&message);
    // Several queued calls may pile up; FServing and the empty-queue check make the extra ones
    // return at once.
    QMetaObject::invokeMethod(this, &TMessageService::ServeLoaderMessages, Qt::QueuedConnection);
    FAnswered.wait(lock, [&] { return message.Answered; });
}

void TMessageService::ServeLoaderMessages() {
    // A box's event loop can run a queued call while an outer call is still serving; the inner one
    // returns and the outer loop goes on with the queue.
    if (FServing)
        return;
    FServing = true;
    for (;;) {
        TPendingMessage* message = nullptr;
        QString text;
        {
            std::lock_guard lock(FMutex);
            if (FPending.empty() || FShutDown)
                break;
            message = FPending.front();
            // The text is copied and the box shown without the lock held, so loader threads can
            // keep queueing; the message stays at the front while shown, which keeps the order.
            text = message->Text;
        }
        Present(QApplication::activeWindow(),
                {TMessageRequest::TKind::LoaderMessage, {}, text, QMessageBox::Ok});
        {
            std::lock_guard lock(FMutex);
            // Shutdown may have answered it while the box was open.
            if (!FPending.empty() && FPending.front() == message) {
                FPending.pop_front();
                message->Answered = true;
            }
        }
        // All waiters are woken; each one goes back to waiting until its own message is answered.
        FAnswered.notify_all();
    }
    FServing = false;
}

void TMessageService::Shutdown() {
    std::deque<TPendingMessage*> dropped;
    {
        std::lock_guard lock(FMutex);
        // Setting the flag under the same lock makes every later Deliver print its text instead of
        // queueing it.
        FShutDown = true;
        dropped.swap(FPending);
        for (TPendingMessage* message : dropped) {
            PrintToStandardError(message->Text);
            message->Answered = true;
        }
    }
    FAnswered.notify_all();
}
