// CMyFile: the static file and folder helpers and the file object.
#include <gravik/file.h>

#include "tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Takes the vector by value and returns it sorted, so comparisons of FindAllFiles results do not
// depend on the order the folder walk produced them in.
std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

// A regular file counts only for FileIsExist and a folder only for DirIsExist; missing paths and
// null pointers give false.
TEST(FileHelpers, ExistenceOfFilesAndFolders)
{
    TempDir tmp;
    WriteText(tmp / "f", "x");
    EXPECT_TRUE(CMyFile::FileIsExist((tmp / "f").c_str()));
    EXPECT_FALSE(CMyFile::DirIsExist((tmp / "f").c_str()));
    EXPECT_TRUE(CMyFile::DirIsExist(tmp.path().c_str()));
    EXPECT_FALSE(CMyFile::FileIsExist(tmp.path().c_str()));
    EXPECT_FALSE(CMyFile::FileIsExist((tmp / "missing").c_str()));
    EXPECT_FALSE(CMyFile::FileIsExist(nullptr));
    EXPECT_FALSE(CMyFile::DirIsExist(nullptr));
}

// MakeDirectory creates every missing level of the path, not just the last one.
TEST(FileHelpers, MakeDirectoryCreatesMissingParents)
{
    TempDir tmp;
    const std::string deep = tmp / "a/b/c";
    CMyFile::MakeDirectory(deep.c_str());
    EXPECT_TRUE(CMyFile::DirIsExist(deep.c_str()));
    CMyFile::MakeDirectory((tmp / "x/y/").c_str());  // a trailing "/" stops at its parent
    EXPECT_TRUE(CMyFile::DirIsExist((tmp / "x/y").c_str()));
    CMyFile::MakeDirectory(deep.c_str());  // exists: nothing happens
    // Empty and null paths must return without effect; only a crash would fail these two calls.
    CMyFile::MakeDirectory("");
    CMyFile::MakeDirectory(nullptr);
    // Each component is 200 characters, so every single name stays short while the whole path
    // passes 600 characters.
    const std::string longer =
        tmp / (std::string(200, 'd') + "/" + std::string(200, 'e') + "/" + std::string(200, 'f'));
    CMyFile::MakeDirectory(longer.c_str());  // longer than any fixed buffer
    EXPECT_TRUE(CMyFile::DirIsExist(longer.c_str()));
}

// GetFileSize and GetFileSize64 fail on missing files and on folders, SetFileSize needs an
// existing file, and CreateCertainSizeFile creates the file when it is missing.
TEST(FileHelpers, SizesSetAndCreated)
{
    TempDir tmp;
    const std::string f = tmp / "sized";
    unsigned int size = 1;
    int64_t size64 = 1;
    EXPECT_FALSE(CMyFile::GetFileSize(f.c_str(), size));
    EXPECT_FALSE(CMyFile::SetFileSize(f.c_str(), 10));                 // must exist
    EXPECT_FALSE(CMyFile::GetFileSize64(tmp.path().c_str(), size64));  // a folder

    // With fill set, the created file holds 10000 zero bytes, as ReadText shows next.
    ASSERT_TRUE(CMyFile::CreateCertainSizeFile(f.c_str(), 10000, true));
    ASSERT_TRUE(CMyFile::GetFileSize(f.c_str(), size));
    EXPECT_EQ(size, 10000U);
    EXPECT_EQ(ReadText(f), std::string(10000, '\0'));

    ASSERT_TRUE(CMyFile::SetFileSize(f.c_str(), 5));
    ASSERT_TRUE(CMyFile::GetFileSize64(f.c_str(), size64));
    EXPECT_EQ(size64, 5);
    // A negative size is refused rather than truncating or growing the file.
    EXPECT_FALSE(CMyFile::SetFileSize64(f.c_str(), -1));

    // Filling over a longer file rewrites its start and keeps its tail.
    WriteText(f, "abcdefgh");
    // With fill, the first 3 bytes of "abcdefgh" become zeros and the length stays 8, so the
    // result is three zero bytes followed by "defgh".
    ASSERT_TRUE(CMyFile::CreateCertainSizeFile(f.c_str(), 3, true));
    EXPECT_EQ(ReadText(f), std::string("\0\0\0defgh", 8));
    // Without fill the end of the file is set: shorter or longer.
    ASSERT_TRUE(CMyFile::CreateCertainSizeFile64(f.c_str(), 2, false));
    EXPECT_EQ(ReadText(f), std::string(2, '\0'));
    // 5 << 32 is 21474836480 bytes; without fill only the end of the file is moved, so the call
    // writes no data.
    ASSERT_TRUE(
        CMyFile::CreateCertainSizeFile64((tmp / "sparse").c_str(), int64_t(5) << 32, false));
    ASSERT_TRUE(CMyFile::GetFileSize64((tmp / "sparse").c_str(), size64));
    EXPECT_EQ(size64, int64_t(5) << 32);
    // GetFileSize still succeeds for a file past 32 bits; it reports the value cut to 32 bits,
    // which is 0 for 5 << 32.
    ASSERT_TRUE(CMyFile::GetFileSize((tmp / "sparse").c_str(), size));
    EXPECT_EQ(size, 0U);  // the low 32 bits
    // Unlike MakeDirectory, creating a sized file does not create missing parent folders, so it
    // fails.
    EXPECT_FALSE(CMyFile::CreateCertainSizeFile((tmp / "no/such/dir/f").c_str(), 1, true));
}

// Both helpers split at the last separator of either kind, '/' or '\\', whichever comes later. For
// example, "mixed\\dir/b" splits at the '/' and "dir/sub\\c" at the '\\'. A path with no separator
// gives the whole text as both the folder and the name. A trailing separator gives an empty name.
TEST(FileHelpers, ExtractDirAndName)
{
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
    } cases[] = {
        {"/var/log/a.txt", "/var/log", "a.txt"},
        {"C:\\logs\\a.txt", "C:\\logs", "a.txt"},
        {"mixed\\dir/b", "mixed\\dir", "b"},
        {"dir/sub\\c", "dir/sub", "c"},
        {"plain", "plain", "plain"},
        {"ends/", "ends", ""},
    };
    for (const Case& c : cases) {
        // The 64-byte buffers hold every path in the table; each path is copied into a writable
        // buffer before the calls.
        char buf[64], out[64];
        std::strcpy(buf, c.path);
        CMyFile::ExtractFileDir(buf, out);
        EXPECT_STREQ(out, c.dir) << c.path;
        CMyFile::ExtractFileName(buf, out);
        EXPECT_STREQ(out, c.name) << c.path;
        // The returning overloads must agree with the buffer forms for every case.
        EXPECT_STREQ(CMyFile::ExtractFileName(buf), c.name) << c.path;
        EXPECT_STREQ(CMyFile::ExtractFileDir(buf), c.dir) << c.path;
    }
}

// The pattern also decides which subfolders are walked: keep.log matches "*.log" and is entered,
// while skip does not, so skip/e.log is never found. The fifth argument admits names that start
// with a dot. A symlink to a file is listed, but a symlink to a folder is neither listed nor
// entered.
TEST(FileHelpers, FindAllFilesAppliesThePatternToFoldersToo)
{
    TempDir tmp;
    CMyFile::MakeDirectory((tmp / "keep.log").c_str());  // a folder whose name matches
    CMyFile::MakeDirectory((tmp / "skip").c_str());      // a folder whose name does not
    CMyFile::MakeDirectory((tmp / ".hid.log").c_str());  // hidden folder
    for (const char* f : {"a.log", "b.txt", ".h.log", "keep.log/c.log", "keep.log/d.txt",
                          "skip/e.log", ".hid.log/g.log"})
        WriteText(tmp / f, "x");
    // The link points at tmp itself; if the walk followed it, recursion would never end. The
    // return values of symlink are not checked.
    symlink(tmp.path().c_str(), (tmp / "loop.log").c_str());  // would recurse for ever
    symlink((tmp / "a.log").c_str(), (tmp / "link.log").c_str());

    // The vector starts with "kept" to show that results are appended and existing entries stay.
    std::vector<std::string> out{"kept"};
    CMyFile::FindAllFiles(tmp.path().c_str(), "*.log", out, true, false);
    EXPECT_EQ(Sorted(out),
              Sorted({"kept", tmp / "a.log", tmp / "keep.log/c.log", tmp / "link.log"}));

    out.clear();
    // A trailing "/" on the folder must not double the separator; the expected paths join with a
    // single '/'.
    CMyFile::FindAllFiles((tmp.path() + "/").c_str(), "*.log", out, true, true);
    EXPECT_EQ(Sorted(out), Sorted({tmp / "a.log", tmp / ".h.log", tmp / "keep.log/c.log",
                                   tmp / ".hid.log/g.log", tmp / "link.log"}));

    out.clear();
    // With recursion off, only top-level files whose names contain a dot are listed; the folder
    // keep.log itself is not an entry.
    CMyFile::FindAllFiles(tmp.path().c_str(), "*.*", out, false, false);
    EXPECT_EQ(Sorted(out), Sorted({tmp / "a.log", tmp / "b.txt", tmp / "link.log"}));

    out.clear();
    // "*" now matches skip too, so it is walked. The six files exclude .h.log and .hid.log/g.log
    // (hidden) and loop.log (a folder link).
    CMyFile::FindAllFiles(tmp.path().c_str(), "*", out, true, false);
    EXPECT_EQ(out.size(), 6U);  // a, b, link, keep.log/c, keep.log/d, skip/e

    out.clear();
    // A missing folder leaves the vector empty without any error.
    CMyFile::FindAllFiles((tmp / "missing").c_str(), "*", out, true, true);
    EXPECT_TRUE(out.empty());
}

// IsSameContent is false while the second file is missing. BackUpFile copies the file. A single
// changed byte near the end is detected, and so is a length that differs by one.
TEST(FileHelpers, CompareCopyRemoveRename)
{
    TempDir tmp;
    const std::string a = tmp / "a", b = tmp / "b", c = tmp / "c";
    // The only difference is at byte 9000 of 10000, so a comparison that stopped after the first
    // block would wrongly report a match.
    std::string big(10000, 'q');
    big[9000] = 'r';
    WriteText(a, big);
    EXPECT_FALSE(CMyFile::IsSameContent(a.c_str(), b.c_str()));
    ASSERT_TRUE(CMyFile::BackUpFile(a.c_str(), b.c_str()));
    EXPECT_TRUE(CMyFile::IsSameContent(a.c_str(), b.c_str()));
    big[9000] = 's';
    WriteText(b, big);
    EXPECT_FALSE(CMyFile::IsSameContent(a.c_str(), b.c_str()));  // differs in a late block
    WriteText(b, big + "x");
    EXPECT_FALSE(CMyFile::IsSameContent(a.c_str(), b.c_str()));

    // A backup onto itself would truncate the source: refused, file intact.
    EXPECT_FALSE(CMyFile::BackUpFile(a.c_str(), a.c_str()));
    EXPECT_EQ(ReadText(a).size(), 10000U);
    // A failed backup from a missing source must not leave an empty target behind.
    EXPECT_FALSE(CMyFile::BackUpFile((tmp / "missing").c_str(), c.c_str()));
    EXPECT_FALSE(CMyFile::FileIsExist(c.c_str()));
    // Backing up into a missing folder fails; BackUpFile does not create folders.
    EXPECT_FALSE(CMyFile::BackUpFile(a.c_str(), (tmp / "no/dir/c").c_str()));

    // Renaming never replaces an existing file.
    EXPECT_FALSE(CMyFile::ChangeFileName(a.c_str(), b.c_str()));
    // b still holds the 10001 bytes of big + "x" written earlier.
    EXPECT_EQ(ReadText(b).size(), 10001U);
    EXPECT_TRUE(CMyFile::ChangeFileName(a.c_str(), c.c_str()));
    EXPECT_FALSE(CMyFile::FileIsExist(a.c_str()));
    EXPECT_TRUE(CMyFile::RemoveFile(c.c_str()));
    // The second remove fails because the file is already gone.
    EXPECT_FALSE(CMyFile::RemoveFile(c.c_str()));
}

// Totals are in megabytes and must be positive, with free never above total. A path that does not
// exist yet reports the figures of the file system it would live on, and a relative path also
// succeeds.
TEST(FileHelpers, DiskSpaceOfExistingAndMissingPaths)
{
    TempDir tmp;
    unsigned int total = 0, free = 0;
    ASSERT_TRUE(CMyFile::QueryDiskSpaceMB(tmp.path().c_str(), total, free));
    EXPECT_GT(total, 0U);
    EXPECT_LE(free, total);
    unsigned int total2 = 0, free2 = 0;
    ASSERT_TRUE(CMyFile::QueryDiskSpaceMB((tmp / "not/yet/there").c_str(), total2, free2));
    EXPECT_EQ(total2, total);  // the same file system
    EXPECT_TRUE(CMyFile::QueryDiskSpaceMB("relative/path", total2, free2));
}

// The object keeps the folder and the name apart, and GetFullName joins them with one "/". An
// empty folder yields the bare name.
TEST(FileObject, NamesSplitAndJoinWithSlash)
{
    CMyFile f("/var/log/app.txt");
    // Folder and name buffers are kMaxName long; the joined name needs kMaxFullName.
    char path[CMyFile::kMaxName], name[CMyFile::kMaxName], full[CMyFile::kMaxFullName];
    f.GetFilePath(path);
    f.GetFileName(name);
    f.GetFullName(full);
    EXPECT_STREQ(path, "/var/log");
    EXPECT_STREQ(name, "app.txt");
    EXPECT_STREQ(full, "/var/log/app.txt");

    f.SetFullName("bare.txt");
    f.GetFilePath(path);
    f.GetFullName(full);
    // A name without any slash leaves the folder empty, and the full name then has no leading "/".
    EXPECT_STREQ(path, "");
    EXPECT_STREQ(full, "bare.txt");

    f.SetFullName("/root.txt");
    f.GetFullName(full);
    // A file at the root keeps its single leading slash; the join must not add a second one.
    EXPECT_STREQ(full, "/root.txt");

    // Over-long texts are refused and the object keeps its names.
    const std::string longName(300, 'n');
    f.SetFileName(longName.c_str());
    f.SetFullName(("/x/" + longName).c_str());
    f.GetFullName(full);
    EXPECT_STREQ(full, "/root.txt");
}

// SetFilePath drops a trailing "/" and creates the folder with its parents. An empty path selects
// the folder of the running executable instead.
TEST(FileObject, SetFilePathCreatesTheFolderOrTakesTheProgramsFolder)
{
    TempDir tmp;
    CMyFile f;
    f.SetFilePath((tmp / "made/here/").c_str());
    char path[CMyFile::kMaxName];
    f.GetFilePath(path);
    EXPECT_EQ(std::string(path), tmp / "made/here");
    EXPECT_TRUE(CMyFile::DirIsExist(path));

    char exe[CMyFile::kMaxFullName] = {};
    // readlink does not add a terminating zero, so the buffer starts zeroed and one byte is kept
    // back.
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    f.SetFilePath("");
    f.GetFilePath(path);
    // The expected folder is the executable's path up to its last '/'.
    EXPECT_EQ(std::string(path), std::string(exe).substr(0, std::string(exe).rfind('/')));
}

// With no name set, OpenFile uses "tempfile~" in the object's folder and creates the missing "sub"
// folder first.
TEST(FileObject, EmptyNameOpensTempfileInItsFolder)
{
    TempDir tmp;
    CMyFile f;
    f.SetFilePath((tmp / "sub").c_str());
    ASSERT_TRUE(f.OpenFile(CMyFile::kOut | CMyFile::kBinary));
    EXPECT_TRUE(f.IsFileOpen());
    f.CloseFile();
    EXPECT_TRUE(CMyFile::FileIsExist((tmp / "sub/tempfile~").c_str()));
}

// On a closed object every read, write and pointer call fails. GetFileSize opens the file to
// measure it, so it fails here because the file does not exist yet.
TEST(FileObject, WriteSeekReadAndLines)
{
    TempDir tmp;
    CMyFile f((tmp / "data.bin").c_str());
    unsigned int pos = 9, got = 0, size = 0;
    unsigned char buf[64] = {};
    EXPECT_FALSE(f.WriteToFile(buf, 1));  // closed: everything fails
    EXPECT_FALSE(f.ReadFromFile(buf, 1, got));
    EXPECT_FALSE(f.GetFileReadPtrPos(pos));
    EXPECT_FALSE(f.GetFileSize(size));  // closed and missing

    // The file is opened for reading and writing with truncation, so one object can write the text
    // and read it back.
    ASSERT_TRUE(f.OpenFile(CMyFile::kIn | CMyFile::kOut | CMyFile::kTrunc | CMyFile::kBinary));
    const char text[] = "first\nsecond line\nthird";
    ASSERT_TRUE(f.WriteToFile(reinterpret_cast<const unsigned char*>(text), sizeof text - 1));
    ASSERT_TRUE(f.GetFileWritePtrPos(pos));
    // sizeof text counts the terminating zero, so 23 bytes were written and the write pointer sits
    // at 23.
    EXPECT_EQ(pos, sizeof text - 1);
    ASSERT_TRUE(f.GetFileSize(size));
    EXPECT_EQ(size, sizeof text - 1);

    ASSERT_TRUE(f.SetFileReadPtrPos(0));
    char line[8];
    // "first" and its zero fit in 8 bytes; got counts the bytes consumed, including the line feed:
    // 5 + 1 = 6.
    EXPECT_TRUE(f.GetLineFromFile(line, sizeof line, got));
    EXPECT_STREQ(line, "first");
    EXPECT_EQ(got, 6U);                                       // the line feed was taken too
    // "second line" has 11 characters, but the buffer takes only 7 plus a zero. The call returns
    // false with "second ", and "line" stays unread for the next call.
    EXPECT_FALSE(f.GetLineFromFile(line, sizeof line, got));  // longer than the buffer
    EXPECT_STREQ(line, "second ");
    std::string rest;
    // The string overload has no length limit and leaves the line feed out of the result.
    EXPECT_TRUE(f.GetLineFromFile(rest));
    EXPECT_EQ(rest, "line");
    EXPECT_TRUE(f.GetLineFromFile(rest));  // last line, no line feed
    EXPECT_EQ(rest, "third");
    // Eof is already true right after reading a last line that had no line feed.
    EXPECT_TRUE(f.Eof());
    EXPECT_FALSE(f.GetLineFromFile(rest));  // at the end already

    // Offset 6 is the start of "second"; 7 more bytes skip "second " and reach "line" at offset
    // 13.
    ASSERT_TRUE(f.SetFileReadPtrPos(6));
    ASSERT_TRUE(f.MoveReadPtrFromCur(7));
    EXPECT_TRUE(f.ReadFromFile(buf, 4, got));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), got), "line");
    // After "line" the read pointer is at 17, so only 23 - 17 = 6 bytes remain. The call returns
    // false but still reports those 6 bytes in got.
    EXPECT_FALSE(f.ReadFromFile(buf, sizeof buf, got));  // stops at the end
    EXPECT_EQ(got, 6U);                                  // "\nthird"
    EXPECT_FALSE(f.ReadFromFile(buf, 1, got));
    EXPECT_EQ(got, 0U);

    // Writing after a read that met the end works; the size includes it.
    ASSERT_TRUE(f.SetFileWritePtrPos(0));
    ASSERT_TRUE(f.WriteToFile(reinterpret_cast<const unsigned char*>("F"), 1));
    // Moving back by one after the 1-byte write returns the write pointer to 0.
    ASSERT_TRUE(f.MoveWritePtrFromCur(-1));
    ASSERT_TRUE(f.GetFileWritePtrPos(pos));
    EXPECT_EQ(pos, 0U);
    f.CloseFile();
    EXPECT_FALSE(f.IsFileOpen());
    ASSERT_TRUE(f.GetFileSize(size));  // closed: measured by opening it
    EXPECT_EQ(size, sizeof text - 1);
    // Only the first byte was replaced, so the size stays 23.
    EXPECT_EQ(ReadText(tmp / "data.bin"), "First\nsecond line\nthird");
}

// The folder part names a regular file, so it cannot be created. OpenFile fails, the object stays
// closed, and writes fail too.
TEST(FileObject, OpenFailsInAFolderThatCannotBeCreated)
{
    TempDir tmp;
    WriteText(tmp / "plainfile", "x");
    CMyFile f((tmp / "plainfile/inside.txt").c_str());
    EXPECT_FALSE(f.OpenFile(CMyFile::kOut));
    EXPECT_FALSE(f.IsFileOpen());
    unsigned char b = 0;
    EXPECT_FALSE(f.WriteToFile(&b, 1));
}
