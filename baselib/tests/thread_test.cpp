// CBaseThread: the start hooks, exit codes, cooperative suspension and
// termination, joins with a time limit, detaching, ids and priorities.
#include <gravik/semaphore.h>
#include <gravik/thread.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

namespace {

// Records which hooks ran, and on which thread.
class RecordingThread : public CBaseThread {
public:
    // A non-zero createSuspended makes Start leave the thread held until Resume is called, as
    // CreatedSuspendedRunsOnlyAfterResume shows.
    explicit RecordingThread(bool startResult, int createSuspended = 0)
        : CBaseThread(0, 0, createSuspended), m_startResult(startResult)
    {
    }
    // Joining here keeps the hooks from writing to calls after the members are destroyed.
    ~RecordingThread() override { Join(kInfinite); }

    // The new thread appends "S", "E" and "T" in hook order. Tests read this only after a Join.
    std::string calls;
    unsigned long seenThreadId = 0;

protected:
    bool OnThreadStart() override
    {
        // Captured on the new thread itself, so it can be compared with the id that GetNewThreadId
        // reports from outside.
        seenThreadId = GetCurrentThreadId();
        calls += "S";
        // False skips both Execute and OnThreadEnd, and the exit code becomes 0xFFFFFFFF.
        return m_startResult;
    }
    void Execute() override { calls += "E"; }
    void OnThreadEnd() override { calls += "T"; }

private:
    bool m_startResult;
};

// Handshake between a test and a worker: the worker posts ready, the test posts go, and the worker
// posts finished. passed is atomic because the test reads it while the worker may be writing it.
struct Gate {
    CBaseSemaphore ready;
    CBaseSemaphore go;
    CBaseSemaphore finished;
    std::atomic<bool> passed{false};
};

// Signals `ready`, waits for `go`, then stops at a suspend point.
unsigned long StopsAtSuspendPoint(void* p)
{
    auto* gate = static_cast<Gate*>(p);
    gate->ready.Post();
    gate->go.Wait();
    const bool keepGoing = CBaseThread::SuspendPoint();
    gate->passed = true;
    gate->finished.Post();
    // 5 means SuspendPoint let the thread continue and 6 means it asked it to stop; the tests
    // expect 5 after a Resume.
    return keepGoing ? 5 : 6;
}

unsigned long ReturnsArgument(void* p)
{
    // The exit code echoes the pointed-to value, so a test can check that a thread ran to its end.
    return *static_cast<unsigned long*>(p);
}

unsigned long SpinsUntilTerminated(void* p)
{
    static_cast<Gate*>(p)->ready.Post();
    // Loops until SuspendPoint returns false, which happens once Terminate has been requested.
    while (CBaseThread::SuspendPoint()) {
    }
    return 0;
}

unsigned long ReportsNice(void* p)
{
    auto* out = static_cast<int*>(p);
    // getpriority can legitimately return -1, so errno is cleared to tell that value apart from an
    // error.
    errno = 0;
    *out = getpriority(PRIO_PROCESS, 0);  // this thread's own nice value
    return 0;
}

}  // namespace

TEST(Thread, HooksRunInOrderOnTheNewThread)
{
    RecordingThread thread(true);
    ASSERT_TRUE(thread.Start());
    thread.Join(CBaseThread::kInfinite);
    unsigned long code = 99;
    ASSERT_TRUE(thread.GetExitCode(code));
    EXPECT_EQ(code, 0UL);
    EXPECT_EQ(thread.calls, "SET");
    EXPECT_EQ(thread.seenThreadId, thread.GetNewThreadId());
    EXPECT_NE(thread.GetNewThreadId(), CBaseThread::GetCurrentThreadId());
    EXPECT_EQ(CBaseThread::GetCurrentProcessId(), static_cast<unsigned long>(getpid()));
}

TEST(Thread, FalseFromOnThreadStartEndsWithAllOnesAndNoExecute)
{
    RecordingThread thread(false);
    ASSERT_TRUE(thread.Start());
    thread.Join(CBaseThread::kInfinite);
    unsigned long code = 0;
    ASSERT_TRUE(thread.GetExitCode(code));
    EXPECT_EQ(code, 0xFFFFFFFFUL);
    EXPECT_EQ(thread.calls, "S");
}

TEST(Thread, ThreadFunctionResultIsTheExitCode)
{
    CBaseThread thread;
    unsigned long value = 1234;
    ASSERT_TRUE(
        thread.Start(ReturnsArgument, &value, 0, 0, 0, PThreadScopeSystem, PThreadDetached));
    thread.Join(CBaseThread::kInfinite);
    unsigned long code = 0;
    ASSERT_TRUE(thread.GetExitCode(code));
    EXPECT_EQ(code, 1234UL);
    // Start refuses a null thread function.
    EXPECT_EQ(thread.Start(nullptr, nullptr, 0, 0, 0, PThreadScopeDefault, PThreadJoinable), false);
}

TEST(Thread, StackSizesFromTinyToLargeAreAccepted)
{
    // The fourth Start argument is the stack size. A size as small as 1 must still produce a
    // running thread.
    for (unsigned int size : {1U, 20000U, 1U << 20}) {
        CBaseThread thread;
        unsigned long value = size;
        ASSERT_TRUE(
            thread.Start(ReturnsArgument, &value, 0, size, 0, PThreadScopeDefault, PThreadJoinable))
            << size;
        thread.Join(CBaseThread::kInfinite);
        unsigned long code = 0;
        ASSERT_TRUE(thread.GetExitCode(code));
        EXPECT_EQ(code, size);
    }
}

TEST(Thread, CreatedSuspendedRunsOnlyAfterResume)
{
    RecordingThread thread(true, 1);
    ASSERT_TRUE(thread.Start());
    EXPECT_NE(thread.GetNewThreadId(), 0UL);
    // A time-limited Join returns even though the thread is still held.
    thread.Join(20);  // must come back: the thread cannot end while suspended
    unsigned long code = 0;
    EXPECT_FALSE(thread.GetExitCode(code));
    // Suspend and Resume return the count as it was before the change: 1→2, 2→1, 1→0, and at 0 the
    // thread starts running.
    EXPECT_EQ(thread.Suspend(), 1UL);  // counts nest
    EXPECT_EQ(thread.Resume(), 2UL);
    EXPECT_EQ(thread.calls, "");
    EXPECT_EQ(thread.Resume(), 1UL);
    thread.Join(CBaseThread::kInfinite);
    EXPECT_EQ(thread.calls, "SET");
    EXPECT_EQ(thread.Resume(), CBaseThread::kFailed);  // ended: nothing to resume
}

TEST(Thread, TerminateOfASuspendedThreadEndsItBeforeItRuns)
{
    RecordingThread thread(true, 1);
    ASSERT_TRUE(thread.Start());
    // Terminate returns non-zero when it acts. A thread still held from creation ends with the
    // given code and runs none of its hooks.
    EXPECT_NE(thread.Terminate(77), 0);
    thread.Join(CBaseThread::kInfinite);
    unsigned long code = 0;
    ASSERT_TRUE(thread.GetExitCode(code));
    EXPECT_EQ(code, 77UL);
    EXPECT_EQ(thread.calls, "");
    // Once the thread has ended, Terminate returns 0 and the first exit code is kept.
    EXPECT_EQ(thread.Terminate(78), 0);  // already ended
    ASSERT_TRUE(thread.GetExitCode(code));
    EXPECT_EQ(code, 77UL);
}

TEST(Thread, TerminateOfARunningThreadTakesEffectAtItsSuspendPoint)
{
    Gate gate;
    CBaseThread thread;
    ASSERT_TRUE(
        thread.Start(SpinsUntilTerminated, &gate, 0, 0, 0, PThreadScopeDefault, PThreadJoinable));
    gate.ready.Wait();
    // The request only takes effect when the thread reaches SuspendPoint, so the thread function's
    // own return of 0 is overridden by 42.
    EXPECT_NE(thread.Terminate(42), 0);
    thread.Join(CBaseThread::kInfinite);
    unsigned long code = 0;
    ASSERT_TRUE(thread.GetExitCode(code));
    EXPECT_EQ(code, 42UL);  // the request's code, not the function's 0
}

TEST(Thread, SuspendHoldsARunningThreadAtItsSuspendPoint)
{
    Gate gate;
    CBaseThread thread;
    ASSERT_TRUE(
        thread.Start(StopsAtSuspendPoint, &gate, 0, 0, 0, PThreadScopeDefault, PThreadJoinable));
    gate.ready.Wait();
    // Suspending a running thread returns 0 at once. The thread stops only when it reaches its
    // next SuspendPoint, which posting go lets it do.
    EXPECT_EQ(thread.Suspend(), 0UL);
    gate.go.Post();
    thread.Join(50);
    unsigned long code = 0;
    EXPECT_FALSE(thread.GetExitCode(code));
    EXPECT_FALSE(gate.passed);
    EXPECT_EQ(thread.Resume(), 1UL);
    thread.Join(CBaseThread::kInfinite);
    ASSERT_TRUE(thread.GetExitCode(code));
    EXPECT_EQ(code, 5UL);
    EXPECT_TRUE(gate.passed);
}

TEST(Thread, SuspendPointOutsideALibraryThreadNeitherWaitsNorStops)
{
    // On a thread that no CBaseThread started, SuspendPoint simply returns true.
    EXPECT_TRUE(CBaseThread::SuspendPoint());
}

TEST(Thread, JoinWithATimeLimitReturnsWhileTheThreadStillRuns)
{
    Gate gate;
    CBaseThread thread;
    ASSERT_TRUE(
        thread.Start(StopsAtSuspendPoint, &gate, 0, 0, 0, PThreadScopeDefault, PThreadJoinable));
    gate.ready.Wait();
    thread.Join(10);
    unsigned long code = 0;
    EXPECT_FALSE(thread.GetExitCode(code));
    gate.go.Post();
    thread.Join(CBaseThread::kInfinite);
    EXPECT_TRUE(thread.GetExitCode(code));
}

namespace {
class SelfJoiningThread : public CBaseThread {
public:
    std::atomic<bool> returned{false};

protected:
    void Execute() override
    {
        Join(kInfinite);  // would wait for ever if it waited for itself
        returned = true;
    }
};
}  // namespace

TEST(Thread, JoinFromTheThreadItselfDoesNotDeadlock)
{
    SelfJoiningThread thread;
    ASSERT_TRUE(thread.Start());
    // The self-join inside Execute must return at once for this Join to finish.
    thread.Join(CBaseThread::kInfinite);
    EXPECT_TRUE(thread.returned);
}

TEST(Thread, WithoutAThreadEveryOperationFailsCleanly)
{
    // The first constructor argument is the priority that GetPriority reports before any change.
    CBaseThread thread(3, 0, 0);
    EXPECT_EQ(thread.GetPriority(), 3);
    EXPECT_EQ(thread.GetNewThreadId(), 0UL);
    EXPECT_EQ(thread.Suspend(), CBaseThread::kFailed);
    EXPECT_EQ(thread.Resume(), CBaseThread::kFailed);
    EXPECT_EQ(thread.Terminate(1), 0);
    // With no thread, SetPriority returns 0 but still records the value.
    EXPECT_EQ(thread.SetPriority(-1), 0);
    EXPECT_EQ(thread.GetPriority(), -1);  // stored all the same
    unsigned long code = 0;
    EXPECT_FALSE(thread.GetExitCode(code));
    thread.Join(CBaseThread::kInfinite);  // nothing to wait for
    EXPECT_EQ(thread.SetDetach(), 0);
}

TEST(Thread, DetachedThreadRunsOnWithoutTheObject)
{
    Gate gate;
    CBaseThread thread;
    ASSERT_TRUE(
        thread.Start(StopsAtSuspendPoint, &gate, 0, 0, 0, PThreadScopeDefault, PThreadJoinable));
    gate.ready.Wait();
    // After SetDetach, every operation on the object behaves as if no thread existed.
    EXPECT_EQ(thread.SetDetach(), 0);
    EXPECT_EQ(thread.Suspend(), CBaseThread::kFailed);
    EXPECT_EQ(thread.Terminate(1), 0);
    EXPECT_EQ(thread.SetPriority(-1), 0);
    unsigned long code = 0;
    EXPECT_FALSE(thread.GetExitCode(code));
    // The thread still finishes its work after the object let go of it.
    gate.go.Post();
    gate.finished.Wait();
    EXPECT_TRUE(gate.passed);
}

TEST(Thread, StartAgainLetsTheFirstThreadRunOn)
{
    Gate first, second;
    CBaseThread thread;
    ASSERT_TRUE(
        thread.Start(StopsAtSuspendPoint, &first, 0, 0, 0, PThreadScopeDefault, PThreadJoinable));
    first.ready.Wait();
    const unsigned long firstId = thread.GetNewThreadId();
    ASSERT_TRUE(
        thread.Start(StopsAtSuspendPoint, &second, 0, 0, 0, PThreadScopeDefault, PThreadJoinable));
    second.ready.Wait();
    EXPECT_NE(thread.GetNewThreadId(), firstId);
    second.go.Post();
    thread.Join(CBaseThread::kInfinite);
    unsigned long code = 0;
    ASSERT_TRUE(thread.GetExitCode(code));
    EXPECT_EQ(code, 5UL);
    EXPECT_TRUE(second.passed);
    first.go.Post();  // the first thread was never stopped: let it finish
    first.finished.Wait();
    EXPECT_TRUE(first.passed);
}

TEST(Thread, PriorityBecomesTheThreadsNiceValueRelativeToTheProcess)
{
    errno = 0;
    const int base = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    ASSERT_EQ(errno, 0);
    // Skipped because the checks below need base + 4, which must stay within nice's upper limit of
    // 19.
    if (base > 15) GTEST_SKIP() << "process already runs at nice " << base;

    int seen = 100;
    CBaseThread thread;
    // Priority -2 becomes nice base + 2; for example, a process at nice 0 gives seen = 2.
    ASSERT_TRUE(thread.Start(ReportsNice, &seen, -2, 0, 0, PThreadScopeDefault, PThreadJoinable));
    thread.Join(CBaseThread::kInfinite);
    EXPECT_EQ(seen, base + 2);
    EXPECT_EQ(thread.GetPriority(), -2);

    // Lowering a live thread further is always allowed.
    Gate gate;
    CBaseThread waiting;
    ASSERT_TRUE(
        waiting.Start(StopsAtSuspendPoint, &gate, 0, 0, 0, PThreadScopeDefault, PThreadJoinable));
    gate.ready.Wait();
    // Succeeds on a live thread. The id from GetNewThreadId is the one getpriority accepts for
    // that thread.
    EXPECT_NE(waiting.SetPriority(-4), 0);
    errno = 0;
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(waiting.GetNewThreadId())), base + 4);
    gate.go.Post();
    waiting.Join(CBaseThread::kInfinite);
    // Once the thread has ended, SetPriority returns 0.
    EXPECT_EQ(waiting.SetPriority(-1), 0);  // ended: nothing to apply it to
}
