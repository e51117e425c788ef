// CWriteLog: time-stamped lines to a file and/or standard output.
#include <gravik/datetime.h>
#include <gravik/log.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

// Per-thread timestamp buffer: the pointer GetCurrTime returns stays valid only until the next
// call on the same thread.
thread_local char CWriteLog::m_szTodayTime[32] = "";

// Defaults to file output at level 10, so levels 0 to 10 are written and 11 and above are dropped.
CWriteLog::CWriteLog()
    : m_eFlag(emLogFile),
      m_nWriteCount(0),
      m_nLogLevel(10),
      m_nRollover(0),
      m_nRolloverBytes(kRolloverBytes),
      m_nCheckEvery(kRolloverCheckEvery)
{
    m_szLine[0] = '\0';
}

CWriteLog::CWriteLog(const char* fullName) : CWriteLog()
{
    CMyFile::SetFullName(fullName);
}

CWriteLog::~CWriteLog() = default;

void CWriteLog::SetOutFlag(emLogFlag flag)
{
    m_eFlag = flag;
}
void CWriteLog::SetLogLevel(unsigned int level)
{
    m_nLogLevel = level;
}
unsigned int CWriteLog::GetLogLevel()
{
    return m_nLogLevel;
}

void CWriteLog::SetRolloverForTest(int64_t limitBytes, unsigned int checkEvery)
{
    m_nRolloverBytes = limitBytes;
    // An interval of zero becomes 1 so that the modulo in PreWrite never divides by zero.
    m_nCheckEvery = checkEvery == 0 ? 1 : checkEvery;
}

const char* CWriteLog::GetCurrTime()
{
    const std::string now = CMyDatetime(true, false).Format("%Y-%M-%D %H:%U:%S.%R");
    std::snprintf(m_szTodayTime, sizeof m_szTodayTime, "%s", now.c_str());
    return m_szTodayTime;
}

void CWriteLog::FormatLine(const char* prefix, const char* format, va_list args)
{
    const int used = std::snprintf(m_szLine, sizeof m_szLine, "%s", prefix);
    const std::size_t start = used < 0 ? 0 : static_cast<std::size_t>(used);
    // The prefix goes first; if it alone fills the line, the message is dropped.
    if (start >= sizeof m_szLine - 1) return;
    va_list copy;
    // A copy is taken before the first vsnprintf consumes args, so the message can be formatted a
    // second time in full.
    va_copy(copy, args);
    const int wanted = std::vsnprintf(m_szLine + start, sizeof m_szLine - start, format, args);
    if (wanted > 0 && static_cast<std::size_t>(wanted) >= sizeof m_szLine - start) {
        // Cut to fit, keeping the line end of a message that had one.
        std::string whole(static_cast<std::size_t>(wanted) + 1, '\0');
        std::vsnprintf(whole.data(), whole.size(), format, copy);
        // Formats the whole message again only to learn whether it ended in a newline, and if so
        // puts one in the last character before the terminator.
        if (whole[static_cast<std::size_t>(wanted) - 1] == '\n')
            m_szLine[sizeof m_szLine - 2] = '\n';
    }
    va_end(copy);
}

bool CWriteLog::Emit(const char* text)
{
    if (!PreWrite()) return false;
    // Failure is judged only for file output; writes to stdout are never checked.
    const bool toFile = m_eFlag == emLogFile || m_eFlag == emLogFileAndStdout;
    Output(text);
    // A write that failed (a full disk) is reported, not passed off as done.
    if (toFile && (!m_file.is_open() || m_file.fail())) {
        // The error state is cleared so that the next write tries again.
        m_file.clear();
        return false;
    }
    return true;
}

bool CWriteLog::WriteLog(const char* format, ...)
{
    if (!format) return false;
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "[%s]  ", GetCurrTime());
    va_list args;
    va_start(args, format);
    FormatLine(prefix, format, args);
    va_end(args);
    return Emit(m_szLine);
}

bool CWriteLog::WriteLog(unsigned int level, const char* format, ...)
{
    // A filtered message counts as success, so callers see false only for a null format or a
    // failed write.
    if (level > m_nLogLevel) return true;
    if (!format) return false;
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "[%s]  ", GetCurrTime());
    va_list args;
    va_start(args, format);
    FormatLine(prefix, format, args);
    va_end(args);
    return Emit(m_szLine);
}

bool CWriteLog::WriteLog(unsigned int id, unsigned int level, const char* format, ...)
{
    if (level > m_nLogLevel) return true;
    if (!format) return false;
    char prefix[96];
    // id and level are shown with at least two digits: id 3 at level 7 gives "[time][03:07] ".
    std::snprintf(prefix, sizeof prefix, "[%s][%02u:%02u] ", GetCurrTime(), id, level);
    va_list args;
    va_start(args, format);
    FormatLine(prefix, format, args);
    va_end(args);
    return Emit(m_szLine);
}

bool CWriteLog::Write(const char* text)
{
    // A null text is refused without touching the file.
    return text && Emit(text);
}

CWriteLog& CWriteLog::operator<<(const char* text)
{
    // Stream inserts emit one value per call with no timestamp, and the write result is discarded.
    std::snprintf(m_szLine, sizeof m_szLine, "%s", text ? text : "");
    Emit(m_szLine);
    return *this;
}

CWriteLog& CWriteLog::operator<<(const std::string& text)
{
    return *this << text.c_str();
}

CWriteLog& CWriteLog::operator<<(int value)
{
    std::snprintf(m_szLine, sizeof m_szLine, "%d", value);
    Emit(m_szLine);
    return *this;
}

CWriteLog& CWriteLog::operator<<(long value)
{
    std::snprintf(m_szLine, sizeof m_szLine, "%ld", value);
    Emit(m_szLine);
    return *this;
}

CWriteLog& CWriteLog::operator<<(double value)
{
    std::snprintf(m_szLine, sizeof m_szLine, "%f", value);
    Emit(m_szLine);
    return *this;
}

void CWriteLog::RollOver()
{
    char full[kMaxFullName];
    GetFullName(full);
    // The file is closed before the rename; PreWrite reopens the original name afterwards.
    CloseFile();
    char target[kMaxFullName + 16];
    for (;;) {
        // Appends the counter to the current name. With m_nRollover 0 the log moves to its name
        // followed by 0, or to the next free number if that name exists. The counter is kept, so
        // later rollovers continue from there.
        std::snprintf(target, sizeof target, "%s%d", full, m_nRollover);
        if (m_nRollover == 2147483647) return;  // every name taken: write on
        ++m_nRollover;
        if (!FileIsExist(target)) break;
    }
    // A failed rename leaves the old file in place; writing continues there.
    ChangeFileName(full, target);
}

bool CWriteLog::PreWrite()
{
    if (m_eFlag == emLogNone || m_eFlag == emLogStdout) return true;
    if (m_eFlag != emLogFile && m_eFlag != emLogFileAndStdout) return true;
    // Size is checked on the first write and then every m_nCheckEvery writes, so the writes in
    // between can grow the file past the limit.
    const unsigned int count = m_nWriteCount++;
    if (count % m_nCheckEvery == 0) {
        int64_t size = 0;
        if (GetFileSize64(size) && size > m_nRolloverBytes) RollOver();
    }
    if (m_file.is_open()) return true;
    // Opens in append mode so a reopened or existing log keeps its earlier lines.
    return OpenFile(kOut | kApp | kBinary);
}

void CWriteLog::Output(const char* text)
{
    const bool toFile = m_eFlag == emLogFile || m_eFlag == emLogFileAndStdout;
    const bool toStdout = m_eFlag == emLogStdout || m_eFlag == emLogFileAndStdout;
    if (toFile) {
        // Clearing earlier error flags first means Emit judges this write on its own.
        m_file.clear();
        m_file << text;
    }
    if (toStdout) {
        std::fputs(text, stdout);
        // Stdout is flushed after each line so console output appears in order.
        std::fflush(stdout);
    }
    if (toFile) m_file.flush();
}
