// The clock that "now" and "today" are read from, replaceable for tests.
#include <gravik/datetime.h>

#include "internal/clock.h"

#include <atomic>
#include <ctime>

namespace gravik {
namespace {

// Null means no replacement is installed, and ReadClock then uses SystemClock. The atomic lets
// SetClock and ReadClock run on different threads without a race on the pointer.
std::atomic<ClockFunction> g_clock{nullptr};

}  // namespace

void SystemClock(CMyTimeStamp& now, bool utc)
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    if (utc)
        gmtime_r(&ts.tv_sec, &tm);
    else
        localtime_r(&ts.tv_sec, &tm);
    // tm counts years from 1900 and months from 0. Nanoseconds become milliseconds, so 123456789
    // ns gives 123.
    now = CMyTimeStamp(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                       tm.tm_sec, static_cast<int>(ts.tv_nsec / 1000000));
}

ClockFunction SetClock(ClockFunction clock)
{
    // The previous clock is returned so a test can restore it. Passing nullptr returns to the
    // system clock.
    return g_clock.exchange(clock);
}

namespace internal {

CMyTimeStamp ReadClock(bool utc)
{
    CMyTimeStamp now;
    const ClockFunction clock = g_clock.load();
    (clock ? clock : SystemClock)(now, utc);
    return now;
}

}  // namespace internal
}  // namespace gravik
