// CMyDatetime: a date with a time of day down to the millisecond.
#include <gravik/datetime.h>

#include "internal/calendar.h"
#include "internal/clock.h"

#include <cstdio>
#include <istream>
#include <ostream>

using gravik::internal::FloorDiv;
using gravik::internal::kMaxJulian;
using gravik::internal::kMsPerDay;

namespace {

// Saturates a 64-bit count to the int range instead of truncating it. For example, an interval of
// more than about 68 years in seconds gives INT_MAX or INT_MIN.
int ToInt(long long v)
{
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

}  // namespace

CMyDatetime::CMyDatetime() = default;

// With now false, the object keeps its default-constructed state and the clock is not read.
CMyDatetime::CMyDatetime(bool now, bool utc)
{
    if (now) Now(utc);
}

CMyDatetime::CMyDatetime(int year, int month, int day, int hour, int minute, int second,
                         int millisecond)
{
    // Out-of-range parts such as minute 75 are accepted here, and Assign normalises them.
    CMyTimeStamp ts(year, month, day, hour, minute, second, millisecond);
    Assign(ts);
}

CMyDatetime::CMyDatetime(CMyTimeStamp& ts)
{
    Assign(ts);
}
CMyDatetime::CMyDatetime(const char* text)
{
    Parse(text);
}
CMyDatetime::CMyDatetime(const std::string& text)
{
    Parse(text.c_str());
}

// After the base copy, SetTotal rebuilds the Julian day and the time fields from the other
// object's millisecond count.
CMyDatetime::CMyDatetime(const CMyDatetime& other) : CMyDate(other)
{
    SetTotal(other.TotalMilliSec());
}

CMyDatetime::~CMyDatetime() = default;

CMyDatetime& CMyDatetime::operator=(CMyTimeStamp& ts)
{
    Assign(ts);
    return *this;
}

CMyDatetime& CMyDatetime::operator=(const char* text)
{
    Parse(text);
    return *this;
}

CMyDatetime& CMyDatetime::operator=(const std::string& text)
{
    Parse(text.c_str());
    return *this;
}

CMyDatetime& CMyDatetime::operator=(const CMyDatetime& other)
{
    // Only the instant is copied, through SetTotal; this object's date and time separators stay as
    // they were.
    if (this != &other) SetTotal(other.TotalMilliSec());
    return *this;
}

void CMyDatetime::Parse(const char* text)
{
    // Start values for year, month, day, hour, minute, second and millisecond, in the order the
    // CMyTimeStamp constructor takes them.
    int n[7] = {1900, 1, 1, 0, 0, 0, 0};
    char seps[6] = {};
    gravik::internal::ScanNumbers(text, 7, n, seps);
    // The first scanned separator is kept as the date separator and the fourth as the time
    // separator.
    m_cDateSep = seps[0];
    m_cTimeSep = seps[3];
    CMyTimeStamp ts(n[0], n[1], n[2], n[3], n[4], n[5], n[6]);
    Assign(ts);
}

// Takes ts by non-const reference because it ends by writing the normalised fields back into it.
// Month and year go to JulianOf as given; only the day and the time parts are normalised here.
void CMyDatetime::Assign(CMyTimeStamp& ts)
{
    // Borrow for negative parts, smallest unit first, then carry upward; all
    // in 64 bits so that no combination of int inputs overflows.
    long long ms = ts.millisecond, s = ts.second, mi = ts.minute, h = ts.hour, d = ts.day;
    auto borrow = [](long long& low, long long& high, long long base) {
        if (low < 0) {
            // Counts how many whole bases lift low to zero or above. For example, ms = -1500 gives
            // k = 2, so ms becomes 500 and s drops by 2.
            const long long k = (-low + base - 1) / base;
            low += k * base;
            high -= k;
        }
    };
    borrow(ms, s, 1000);
    borrow(s, mi, 60);
    borrow(mi, h, 60);
    borrow(h, d, 24);
    // Carry step: for example, s = 130 becomes s = 10 with mi raised by 2. A day count past the
    // month length is left for JulianOf.
    s += ms / 1000;
    ms %= 1000;
    mi += s / 60;
    s %= 60;
    h += mi / 60;
    mi %= 60;
    d += h / 24;
    h %= 24;
    const long long julian = gravik::internal::JulianOf(d, ts.month, ts.year);
    // SetTotal clamps the total, so a result before Julian day 0 or past kMaxJulian is pinned to
    // the nearest end.
    SetTotal(julian * kMsPerDay + ((h * 60 + mi) * 60 + s) * 1000 + ms);
    GetTimeStamp(ts);
}

long long CMyDatetime::TotalMilliSec() const
{
    // The 60LL literal makes the time-of-day sum 64-bit, and m_nJulian is widened before it is
    // multiplied by kMsPerDay.
    return static_cast<long long>(m_nJulian) * kMsPerDay +
           ((m_nHour * 60LL + m_nMinute) * 60 + m_nSecond) * 1000 + m_nMilliSec;
}

void CMyDatetime::SetTotal(long long ms)
{
    // The last millisecond of day kMaxJulian. Values outside 0..maxMs are clamped, not wrapped.
    const long long maxMs = (kMaxJulian + 1) * kMsPerDay - 1;
    if (ms < 0) ms = 0;
    if (ms > maxMs) ms = maxMs;
    SetJulian(FloorDiv(ms, kMsPerDay));
    // Subtracting the stored day gives the time of day, which successive division splits into
    // milliseconds, seconds, minutes and hours.
    long long tod = ms - static_cast<long long>(m_nJulian) * kMsPerDay;
    m_nMilliSec = static_cast<int>(tod % 1000);
    tod /= 1000;
    m_nSecond = static_cast<int>(tod % 60);
    tod /= 60;
    m_nMinute = static_cast<int>(tod % 60);
    m_nHour = static_cast<int>(tod / 60);
}

void CMyDatetime::Now(bool utc)
{
    CMyTimeStamp now = gravik::internal::ReadClock(utc);
    Assign(now);
}

CMyTime2Int CMyDatetime::Get2Int() const
{
    // Packs the time of day into one unsigned int: hour from bit 26 up, minute in bits 20-25,
    // second in bits 14-19 and millisecond in the low 14 bits. For example, 13:05:07.250 becomes
    // (13<<26)|(5<<20)|(7<<14)|250.
    const unsigned int packed =
        (static_cast<unsigned int>(m_nHour) << 26) | (static_cast<unsigned int>(m_nMinute) << 20) |
        (static_cast<unsigned int>(m_nSecond) << 14) | static_cast<unsigned int>(m_nMilliSec);
    return CMyTime2Int(m_nJulian, packed);
}

void CMyDatetime::SetBy2Int(CMyTime2Int value)
{
    // Reverses Get2Int's packing. A field outside its usual range, such as minute 63, still adds
    // up because the sum is built in milliseconds and SetTotal renormalises it.
    const long long h = value.time >> 26;
    const long long mi = (value.time >> 20) & 0x3F;
    const long long s = (value.time >> 14) & 0x3F;
    const long long ms = value.time & 0x3FFF;
    SetTotal(gravik::internal::ClampJulian(value.julian) * kMsPerDay +
             ((h * 60 + mi) * 60 + s) * 1000 + ms);
}

void CMyDatetime::GetTimeStamp(CMyTimeStamp& ts) const
{
    ts = CMyTimeStamp(m_nYear, m_nMonth, m_nDay, m_nHour, m_nMinute, m_nSecond, m_nMilliSec);
}

void CMyDatetime::AddHour(int n)
{
    // The LL factor makes the product 64-bit, so any int n is accepted. Results past either end of
    // the range are clamped by SetTotal.
    SetTotal(TotalMilliSec() + n * 3600000LL);
}
void CMyDatetime::AddMinute(int n)
{
    SetTotal(TotalMilliSec() + n * 60000LL);
}
void CMyDatetime::AddSecond(int n)
{
    SetTotal(TotalMilliSec() + n * 1000LL);
}
void CMyDatetime::AddMilliSec(int n)
{
    SetTotal(TotalMilliSec() + n);
}
void CMyDatetime::DevHour(int n)
{
    // Works like the Add methods with the sign reversed; for example, DevMinute(90) moves back one
    // and a half hours.
    SetTotal(TotalMilliSec() - n * 3600000LL);
}
void CMyDatetime::DevMinute(int n)
{
    SetTotal(TotalMilliSec() - n * 60000LL);
}
void CMyDatetime::DevSecond(int n)
{
    SetTotal(TotalMilliSec() - n * 1000LL);
}
void CMyDatetime::DevMilliSec(int n)
{
    SetTotal(TotalMilliSec() - static_cast<long long>(n));
}

// Steps by the same amount as operator+ with 1, through operator+=, and returns a copy rather than
// a reference.
CMyDatetime CMyDatetime::operator++()
{
    *this += 1;
    return *this;
}

// Saves the value before the step and returns that saved value.
CMyDatetime CMyDatetime::operator++(int)
{
    CMyDatetime old(*this);
    *this += 1;
    return old;
}

CMyDatetime CMyDatetime::operator--()
{
    *this -= 1;
    return *this;
}

CMyDatetime CMyDatetime::operator--(int)
{
    CMyDatetime old(*this);
    *this -= 1;
    return old;
}

CMyDatetime CMyDatetime::operator*(int months) const
{
    // Applies AddMonth to a copy and leaves this object unchanged; operator^ does the same with
    // AddYear.
    CMyDatetime d(*this);
    d.AddMonth(months);
    return d;
}

CMyDatetime CMyDatetime::operator^(int years) const
{
    CMyDatetime d(*this);
    d.AddYear(years);
    return d;
}

// Equality and ordering compare only the millisecond totals, so the stored separators play no
// part.
bool CMyDatetime::operator==(const CMyDatetime& o) const
{
    return TotalMilliSec() == o.TotalMilliSec();
}
bool CMyDatetime::operator!=(const CMyDatetime& o) const
{
    return !(*this == o);
}
bool CMyDatetime::operator<(const CMyDatetime& o) const
{
    return TotalMilliSec() < o.TotalMilliSec();
}
bool CMyDatetime::operator>(const CMyDatetime& o) const
{
    return TotalMilliSec() > o.TotalMilliSec();
}
bool CMyDatetime::operator>=(const CMyDatetime& o) const
{
    return !(*this < o);
}
bool CMyDatetime::operator<=(const CMyDatetime& o) const
{
    return !(*this > o);
}

// Copies every character except '%' codes. H, U and S in either case give hour, minute and second
// as two digits, and R gives the millisecond as three; any other code letter goes to DateCode for
// the date part.
std::string CMyDatetime::Format(std::string pattern) const
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size()) {
            switch (pattern[i + 1]) {
                case 'H':
                case 'h':
                    out += _ItoS(m_nHour, 2);
                    break;
                case 'U':
                case 'u':
                    out += _ItoS(m_nMinute, 2);
                    break;
                case 'S':
                case 's':
                    out += _ItoS(m_nSecond, 2);
                    break;
                case 'R':
                case 'r':
                    out += _ItoS(m_nMilliSec, 3);
                    break;
                default:
                    DateCode(pattern[i + 1], out);
                    break;
            }
        }
        // Skips the code letter; a lone '%' at the end of the pattern is dropped without output.
        ++i;
    }
    return out;
}

CMyDatetime operator+(const CMyDatetime& d, int days)
{
    CMyDatetime r(d);
    r += days;
    return r;
}

CMyDatetime operator-(const CMyDatetime& d, int days)
{
    CMyDatetime r(d);
    r -= days;
    return r;
}

std::ostream& operator<<(std::ostream& os, const CMyDatetime& d)
{
    // Hour, minute, second and millisecond are all joined by ':' here.
    return os << d.Format("%Y-%M-%D %H:%U:%S:%R");
}

std::istream& operator>>(std::istream& is, CMyDatetime& d)
{
    std::string word;
    // Reads one whitespace-delimited word, so a date and time separated by a space are split
    // across two reads. On a failed read, d stays unchanged.
    if (is >> word) d = word;
    return is;
}

// ---- intervals ----

int64_t IntervalMilliSec(const CMyDatetime& a, const CMyDatetime& b)
{
    // Positive when a is later than b.
    return a.TotalMilliSec() - b.TotalMilliSec();
}

int IntervalSec(const CMyDatetime& a, const CMyDatetime& b, bool round)
{
    // Ordering the pair makes the rounding below work on a non-negative difference, so halves
    // round away from zero in both directions.
    if (a < b) return -IntervalSec(b, a, round);
    if (round) {
        const long long d = IntervalMilliSec(a, b);
        // For example, d = 1500 gives 2 and d = 1499 gives 1.
        return ToInt(d / 1000 + (d % 1000 >= 500 ? 1 : 0));
    }
    // Whole-second parts only: the millisecond fields do not count.
    const long long as = (a.TotalMilliSec() - a.MilliSecond()) / 1000;
    const long long bs = (b.TotalMilliSec() - b.MilliSecond()) / 1000;
    // For example, a at 10.100 s and b at 9.900 s give 1, although they are only 200 ms apart.
    return ToInt(as - bs);
}

int IntervalMin(const CMyDatetime& a, const CMyDatetime& b)
{
    // Integer division truncates toward zero, so -90 seconds gives -1 minute and 59 seconds gives
    // 0.
    return ToInt(IntervalMilliSec(a, b) / 60000);
}

int IntervalHour(const CMyDatetime& a, const CMyDatetime& b)
{
    return ToInt(IntervalMilliSec(a, b) / 3600000);
}

int IntervalAll(const CMyDatetime& a, const CMyDatetime& b, int& days, int& hours, int& minutes,
                int& seconds, int& milliseconds)
{
    // Splits the magnitude and returns the sign separately. For example, -90061001 ms gives -1
    // with 1 day, 1 hour, 1 minute, 1 second and 1 ms.
    long long d = IntervalMilliSec(a, b);
    const int sign = d >= 0 ? 1 : -1;
    if (d < 0) d = -d;
    days = ToInt(d / kMsPerDay);
    d %= kMsPerDay;
    milliseconds = static_cast<int>(d % 1000);
    d /= 1000;
    seconds = static_cast<int>(d % 60);
    d /= 60;
    minutes = static_cast<int>(d % 60);
    hours = static_cast<int>(d / 60);
    return sign;
}

std::string IntervalStr(const CMyDatetime& a, const CMyDatetime& b)
{
    int d, h, m, s, ms;
    const int sign = IntervalAll(a, b, d, h, m, s, ms);
    char buf[64];
    // The case above prints "- 1 01:01:01:001"; the day count is not padded.
    std::snprintf(buf, sizeof buf, "%s%d %02d:%02d:%02d:%03d", sign < 0 ? "- " : "", d, h, m, s,
                  ms);
    return buf;
}
