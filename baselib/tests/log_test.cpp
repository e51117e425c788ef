// CWriteLog and CWriteDateLog on a fixed clock: line formats, levels, outputs,
// long lines, failures, rollover, the change of day and the retention.
#include <gravik/datetime.h>
#include <gravik/file.h>
#include <gravik/log.h>

#include "tempdir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

// The time FixedClock reports; tests reassign it to move the clock forward.
CMyTimeStamp g_now(2024, 3, 15, 8, 30, 0, 250);
// Matches gravik::ClockFunction; the bool argument is ignored.
void FixedClock(CMyTimeStamp& now, bool)
{
    now = g_now;
}

// Each test installs the fixed clock and resets g_now, since earlier tests move it. TearDown
// restores the previous clock, so later tests see the one that was there before.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_now = CMyTimeStamp(2024, 3, 15, 8, 30, 0, 250);
        m_previous = gravik::SetClock(FixedClock);
    }
    void TearDown() override { gravik::SetClock(m_previous); }
    gravik::ClockFunction m_previous = nullptr;
    TempDir tmp;
};

// Opens the rollover limits to the test.
class SmallLog : public CWriteLog {
public:
    // From the rollover tests, limit is the byte size that triggers moving the file aside, and
    // every is how many writes pass between checks.
    SmallLog(const std::string& name, int64_t limit, unsigned int every) : CWriteLog(name.c_str())
    {
        SetRolloverForTest(limit, every);
    }
};

// Splits on '\n'. A last piece without a line end is tagged "<no line end>", so an unterminated
// line fails comparisons; empty text gives no lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no line end>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

// WriteLog prefixes the bracketed time and two spaces. The id form puts "[id:level]" with the
// level padded to two digits, plus one space, after the time. Write and << add raw text with no
// time, and a double prints with six decimals, as "1.500000" shows.
TEST_F(LogTest, LineFormats)
{
    const std::string f = tmp / "app.log";
    CWriteLog log(f.c_str());
    EXPECT_STREQ(CWriteLog::GetCurrTime(), "2024-03-15 08:30:00.250");
    EXPECT_STREQ(CWriteLog::m_szTodayTime, "2024-03-15 08:30:00.250");
    EXPECT_TRUE(log.WriteLog("x=%d\n", 5));
    EXPECT_TRUE(log.WriteLog(12, 2, "go\n"));
    EXPECT_TRUE(log.WriteLog(123, 10, "wide %s\n", "id"));
    EXPECT_TRUE(log.Write("raw"));
    log << " " << std::string("s") << 7 << 8L << 1.5 << "\n";
    EXPECT_EQ(ReadText(f),
              "[2024-03-15 08:30:00.250]  x=5\n"
              "[2024-03-15 08:30:00.250][12:02] go\n"
              "[2024-03-15 08:30:00.250][123:10] wide id\n"
              "raw s781.500000\n");
}

// The default level is 10, and after SetLogLevel(3) only levels 0 to 3 pass. Filtered lines still
// return true. Levels 3 and 0 pass in both forms, which gives 4 lines.
TEST_F(LogTest, LevelFilter)
{
    const std::string f = tmp / "lvl.log";
    CWriteLog log(f.c_str());
    EXPECT_EQ(log.GetLogLevel(), 10U);
    log.SetLogLevel(3);
    struct Case {
        unsigned int level;
        bool written;
    } cases[] = {{4, false}, {3, true}, {0, true}, {100, false}};
    for (const Case& c : cases) {
        const std::string before = ReadText(f);
        EXPECT_TRUE(log.WriteLog(c.level, "level %u\n", c.level));
        EXPECT_TRUE(log.WriteLog(1, c.level, "id level %u\n", c.level));
        EXPECT_EQ(ReadText(f) != before, c.written) << c.level;
    }
    EXPECT_EQ(Lines(ReadText(f)).size(), 4U);
}

// emLogStdout writes only to stdout and never creates the file. emLogNone writes nowhere yet still
// returns true. emLogFileAndStdout writes the same text to both.
TEST_F(LogTest, OutputFlags)
{
    const std::string f = tmp / "out.log";
    CWriteLog log(f.c_str());
    log.SetOutFlag(emLogStdout);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(log.WriteLog("to stdout\n"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[2024-03-15 08:30:00.250]  to stdout\n");
    EXPECT_FALSE(CMyFile::FileIsExist(f.c_str()));

    log.SetOutFlag(emLogNone);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(log.WriteLog("nowhere\n"));
    EXPECT_TRUE(log.Write("nowhere"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(CMyFile::FileIsExist(f.c_str()));

    log.SetOutFlag(emLogFileAndStdout);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(log.Write("both\n"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "both\n");
    EXPECT_EQ(ReadText(f), "both\n");
}

// A default log writes "tempfile~" in the current folder. The folder is changed back before the
// checks, and the inner block ends the log before the file is read.
TEST_F(LogTest, DefaultLogWritesTempfileInTheCurrentFolder)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(tmp.path().c_str()), 0);
    {
        CWriteLog log;
        EXPECT_TRUE(log.Write("here\n"));
    }
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_EQ(ReadText(tmp / "tempfile~"), "here\n");
}

// A line is cut to 4095 bytes, keeping its line feed. The second line had no line end, so its 4095
// cut bytes run straight into the "after" line.
TEST_F(LogTest, LongLinesAreCutKeepingTheirLineEnd)
{
    const std::string f = tmp / "long.log";
    CWriteLog log(f.c_str());
    const std::string big(5000, 'x');
    EXPECT_TRUE(log.WriteLog("%s\n", big.c_str()));
    EXPECT_TRUE(log.WriteLog("%s", big.c_str()));
    EXPECT_TRUE(log.WriteLog("after\n"));
    const std::vector<std::string> lines = Lines(ReadText(f));
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].size(), 4094U);  // 4095 bytes with the line end
    EXPECT_EQ(lines[1].size(), 4095U + std::string("[2024-03-15 08:30:00.250]  after").size());
}

// While "plain" is a regular file, the log cannot open, so WriteLog returns false. After the file
// is removed, the next write creates the folder and opens the log.
TEST_F(LogTest, FailuresAreReportedAndRetried)
{
    WriteText(tmp / "plain", "a file where a folder should be");
    CWriteLog log((tmp / "plain/x.log").c_str());
    EXPECT_FALSE(log.WriteLog("lost\n"));
    log << "also lost\n";  // the operators return the object regardless
    ASSERT_TRUE(CMyFile::RemoveFile((tmp / "plain").c_str()));
    EXPECT_TRUE(log.WriteLog("kept\n"));  // the next write opens it
    EXPECT_EQ(ReadText(tmp / "plain/x.log"), "[2024-03-15 08:30:00.250]  kept\n");

    // /dev/full opens, but every write fails, so WriteLog reports false.
    if (CMyFile::FileIsExist("/dev/full")) {
        CWriteLog full("/dev/full");
        EXPECT_FALSE(full.WriteLog("no space\n"));
    }
}

// With a 100-byte limit checked on every write, full files are renamed to the name plus 0, 1, 2
// and so on. Reading the moved files in that order, then the live file, must give back all 40
// lines unsplit and in order.
TEST_F(LogTest, RolloverMovesFullFilesAsideWithoutLosingOrSplittingLines)
{
    const std::string f = tmp / "app.log";
    SmallLog log(f, 100, 1);
    std::vector<std::string> written;
    for (int i = 0; i < 40; ++i) {
        written.push_back("[2024-03-15 08:30:00.250]  line " + std::to_string(i));
        ASSERT_TRUE(log.WriteLog("line %d\n", i));
    }
    std::vector<std::string> seen;
    int rolled = 0;
    for (;; ++rolled) {
        const std::string part = f + std::to_string(rolled);
        if (!CMyFile::FileIsExist(part.c_str())) break;
        const std::string text = ReadText(part);
        EXPECT_GT(text.size(), 100U) << part;  // moved only once past the limit
        EXPECT_EQ(text.back(), '\n') << part;
        for (const std::string& l : Lines(text))
            seen.push_back(l);
    }
    for (const std::string& l : Lines(ReadText(f)))
        seen.push_back(l);
    EXPECT_GT(rolled, 5);
    EXPECT_EQ(seen, written);
}

// The existing 150-byte file is already past the limit, so the first write moves it. The name plus
// "0" is taken, so it goes to the name plus "1". At the 4th write the file holds three 29-byte
// lines, 87 bytes, so no move happens and all five lines stay.
TEST_F(LogTest, RolloverIsCheckedOnTheFirstWriteAndSkipsTakenNames)
{
    const std::string f = tmp / "app.log";
    WriteText(f, std::string(150, 'o') + "\n");
    WriteText(f + "0", "taken\n");
    SmallLog log(f, 100, 3);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(log.WriteLog("%d\n", i));
    EXPECT_EQ(ReadText(f + "0"), "taken\n");
    EXPECT_EQ(ReadText(f + "1"), std::string(150, 'o') + "\n");
    // Checked again at the 4th write only: the file may pass the limit between.
    EXPECT_EQ(Lines(ReadText(f)).size(), 5U);
}

// The file is named prefix, date, "." and extension. When the day changes, files of the same
// prefix and extension whose dates fall outside the reserved days are deleted. With 3 days, only
// the three newest days, today included, remain. Names with another extension, an extra suffix,
// another prefix or a malformed date are left alone.
TEST_F(LogTest, DateLogSwitchesAtMidnightAndDeletesOldDays)
{
    for (const char* name :
         {"app_2024-03-10.txt", "app_2024-03-12.txt", "app_2024-03-13.txt", "app_2024-03-14.txt",
          "app_backup.txt", "app_2024-03-01.log", "other_2024-03-01.txt", "app_2024-0--01.txt",
          "app_2024-03-01.txt.bak"})
        WriteText(tmp / name, "old\n");
    CMyFile::MakeDirectory((tmp / "app_2024-03-02.txt").c_str());  // a folder, never deleted

    g_now = CMyTimeStamp(2024, 3, 15, 23, 59, 59, 999);
    CWriteDateLog log("app_", "txt", 3);
    log.SetFilePath(tmp.path().c_str());
    EXPECT_TRUE(log.WriteLog("late\n"));
    EXPECT_EQ(ReadText(tmp / "app_2024-03-15.txt"), "[2024-03-15 23:59:59.999]  late\n");
    EXPECT_TRUE(
        CMyFile::FileIsExist((tmp / "app_2024-03-10.txt").c_str()));  // no change of day yet

    g_now = CMyTimeStamp(2024, 3, 16, 0, 0, 0, 0);
    char name[CMyFile::kMaxName];
    log.GetFileName(name);  // asking for the name must not hide the change of day
    EXPECT_STREQ(name, "app_2024-03-16.txt");
    EXPECT_TRUE(log.WriteLog("early\n"));
    EXPECT_EQ(ReadText(tmp / "app_2024-03-16.txt"), "[2024-03-16 00:00:00.000]  early\n");
    EXPECT_EQ(ReadText(tmp / "app_2024-03-15.txt"), "[2024-03-15 23:59:59.999]  late\n");

    std::vector<std::string> left;
    // Lists the top-level files, hidden ones included, and strips the folder and its '/' so that
    // bare names are compared.
    CMyFile::FindAllFiles(tmp.path().c_str(), "*", left, false, true);
    for (std::string& l : left)
        l = l.substr(tmp.path().size() + 1);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"app_2024-0--01.txt", "app_2024-03-01.log",
                                              "app_2024-03-01.txt.bak", "app_2024-03-14.txt",
                                              "app_2024-03-15.txt", "app_2024-03-16.txt",
                                              "app_backup.txt", "other_2024-03-01.txt"}));
    EXPECT_TRUE(CMyFile::DirIsExist((tmp / "app_2024-03-02.txt").c_str()));
}

// With 0 reserved days, DeleteOldLog keeps everything; with 1 day, the old file goes.
TEST_F(LogTest, DateLogKeepsEverythingWithoutReservedDays)
{
    WriteText(tmp / "k_2000-01-01.log", "old\n");
    CWriteDateLog log("k_", "log", 0);
    log.SetFilePath(tmp.path().c_str());
    log.DeleteOldLog();
    EXPECT_TRUE(CMyFile::FileIsExist((tmp / "k_2000-01-01.log").c_str()));
    log.SetReservedDays(1);
    log.DeleteOldLog();
    EXPECT_FALSE(CMyFile::FileIsExist((tmp / "k_2000-01-01.log").c_str()));
}

// The defaults are the "temp~" prefix, the "log" extension and the executable's folder.
// SetFileName and SetFullName only print a message and keep the name. An over-long prefix is
// refused. Empty parts fall back to the defaults when the file opens.
TEST_F(LogTest, DateLogNamingAndRefusedCalls)
{
    CWriteDateLog log;  // temp~ and log, in the executable's folder
    char full[CMyFile::kMaxFullName], exe[CMyFile::kMaxFullName] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    const std::string exeDir = std::string(exe).substr(0, std::string(exe).rfind('/'));
    log.GetFullName(full);
    EXPECT_EQ(std::string(full), exeDir + "/temp~2024-03-15.log");

    testing::internal::CaptureStdout();
    log.SetFileName("other.log");
    log.SetFullName("/tmp/other.log");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "SetFileName(const char* p_szFileName) is not valid for CWriteDateLog\n"
              "SetFullName(const char* p_szFullName) is not valid for CWriteDateLog\n");
    log.GetFullName(full);
    EXPECT_EQ(std::string(full), exeDir + "/temp~2024-03-15.log");

    log.SetPreFileName(std::string(150, 'p').c_str());  // too long: refused
    log.SetExtFileName("");
    log.SetPreFileName("");
    log.SetFilePath(tmp.path().c_str());
    EXPECT_TRUE(log.Write("x\n"));  // empty parts fall back on opening
    EXPECT_EQ(ReadText(tmp / "temp~2024-03-15.log"), "x\n");
}

// Two objects on two threads each write their own file; every line must arrive whole, with its
// time prefix intact.
TEST(LogThreads, SeparateObjectsOnSeparateThreads)
{
    TempDir tmp;
    constexpr int kLines = 2000;
    auto work = [&](const std::string& name) {
        CWriteLog log((tmp / name).c_str());
        for (int i = 0; i < kLines; ++i)
            log.WriteLog("%s %d\n", name.c_str(), i);
    };
    std::thread a(work, "a.log"), b(work, "b.log");
    a.join();
    b.join();
    for (const std::string name : {"a.log", "b.log"}) {
        const std::vector<std::string> lines = Lines(ReadText(tmp / name));
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLines)) << name;
        for (int i = 0; i < kLines; ++i) {
            const std::string& l = lines[static_cast<std::size_t>(i)];
            // "[YYYY-MM-DD HH:MM:SS.mmm]  name i": an intact time, then the text.
            ASSERT_EQ(l.size() > 27 ? l.substr(27) : l, name + " " + std::to_string(i));
            ASSERT_TRUE(l[0] == '[' && l[24] == ']' && l[11] == ' ') << l;
        }
    }
}
