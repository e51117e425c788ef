// The search history: the recording rules and the file it is kept in between runs.
#include "engine/EngineGlobals.h"
#include "engine/SearchHistory.h"
#include "engine/TextLines.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds "search 1" up to "search N" in that order, or an empty list for N below 1. The distinct,
// numbered entries let a test see which end of the history lost an entry.
QStringList Numbered(int ACount) {
    QStringList list;
    for (int i = 1; i <= ACount; ++i)
        list << QStringLiteral("search %1").arg(i);
    return list;
}

// The history is held oldest first, so a new search goes to the end.
TEST(RecordSearch, NewTextIsAppended) {
    QStringList history{QStringLiteral("a")};
    RecordSearch(history, QStringLiteral("b"));
    EXPECT_EQ(history, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(RecordSearch, EmptyTextIsNotRecorded) {
    QStringList history{QStringLiteral("a")};
    RecordSearch(history, QString());
    EXPECT_EQ(history, QStringList{QStringLiteral("a")});
}

// Traced: index 1 holds the first exact, case-sensitive match, so it is removed and the text is
// appended. That leaves the copy that was at index 3 and the new one side by side at the end.
TEST(RecordSearch, RepeatedTextMovesToTheEndComparedWithCase) {
    QStringList history{QStringLiteral("GAS, ABDOMEN"), QStringLiteral("gas, Abdomen"),
                        QStringLiteral("x"), QStringLiteral("gas, Abdomen")};
    RecordSearch(history, QStringLiteral("gas, Abdomen"));
    // Only the first equal entry goes; the differently written one stays.
    EXPECT_EQ(history,
              (QStringList{QStringLiteral("GAS, ABDOMEN"), QStringLiteral("x"),
                           QStringLiteral("gas, Abdomen"), QStringLiteral("gas, Abdomen")}));
}

// With 49 entries a record only grows the list to 50. At 50 the next record drops the oldest, so
// "search 1" goes and "search 2" comes first.
TEST(RecordSearch, FiftyIsTheLimitForGrowing) {
    QStringList history = Numbered(49);
    RecordSearch(history, QStringLiteral("new 1"));
    EXPECT_EQ(history.size(), 50);
    EXPECT_EQ(history.first(), QStringLiteral("search 1"));
    RecordSearch(history, QStringLiteral("new 2"));
    EXPECT_EQ(history.size(), 50);
    EXPECT_EQ(history.first(), QStringLiteral("search 2"));
    EXPECT_EQ(history.last(), QStringLiteral("new 2"));
}

// A list already over 50, as a 60-line file loads, is not cut back to 50; it loses only its oldest
// entry per record. A new text keeps it at 60; a repeat also removes its earlier copy and takes it
// to 59.
TEST(RecordSearch, LongerListIsNeverCutAtOnce) {
    QStringList history = Numbered(60);
    RecordSearch(history, QStringLiteral("new"));
    EXPECT_EQ(history.size(), 60); // oldest out, new in
    EXPECT_EQ(history.first(), QStringLiteral("search 2"));
    RecordSearch(history, QStringLiteral("search 30"));
    EXPECT_EQ(history.size(), 59); // the repeat and the oldest out, the repeat in
    EXPECT_EQ(history.first(), QStringLiteral("search 3"));
    EXPECT_EQ(history.last(), QStringLiteral("search 30"));
    EXPECT_EQ(history.count(QStringLiteral("search 30")), 1);
}

// Each test runs against a fresh temporary folder as UserDataFolder, so SearchHistoryFile() points
// inside it. The global list starts with one known entry, which shows whether a failed load or
// save touched it.
class HistoryFile : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        CreateGlobalContainers();
        // UserDataFolder is a global, so its value is kept here and put back in TearDown for the
        // tests that follow.
        FSavedFolder = UserDataFolder;
        // The folder is given a separator at the end, like the other folder values these tests
        // assign.
        UserDataFolder = FDir.path() + QLatin1Char('/');
        *SearchHistoryList = {QStringLiteral("held before")};
    }
    void TearDown() override {
        UserDataFolder = FSavedFolder;
        SearchHistoryList->clear();
    }
    // Writes the bytes exactly as given over the history file; an ASSERT failure here ends only
    // this helper, not the calling test.
    void WriteRaw(const QByteArray& ABytes) {
        QFile file(SearchHistoryFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ABytes);
    }
    QTemporaryDir FDir;
    QString FSavedFolder;
};

// The 50-entry limit belongs to recording only: a file of 60 lines is loaded without dropping any.
TEST_F(HistoryFile, SixtyLinesAreLoadedWhole) {
    WriteRaw(EncodeTextLines(Numbered(60)));
    ASSERT_TRUE(LoadSearchHistory());
    EXPECT_EQ(*SearchHistoryList, Numbered(60));
}

TEST_F(HistoryFile, LinesAreTakenUncheckedWithTheirMark) {
    // UTF-16 with a byte-order mark, a duplicate and an empty line: all kept as they are.
    const QString text = QStringLiteral("gas\r\n\r\ngas\r\nB\u00e4r\r\n");
    // FF FE is the little-endian UTF-16 byte-order mark; the string's 16-bit units follow as raw
    // bytes, two per character.
    QByteArray bytes("\xFF\xFE", 2);
    bytes += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    WriteRaw(bytes);
    ASSERT_TRUE(LoadSearchHistory());
    EXPECT_EQ(*SearchHistoryList, (QStringList{QStringLiteral("gas"), QString(),
                                               QStringLiteral("gas"), QStringLiteral("B\u00e4r")}));
}

// First no file exists; then a folder takes the file's name, so opening it fails. Both loads
// return false and leave the list as set up.
TEST_F(HistoryFile, MissingOrUnreadableFileKeepsTheList) {
    EXPECT_FALSE(LoadSearchHistory());
    ASSERT_TRUE(QDir(FDir.path()).mkdir(QStringLiteral("SearchHistory.txt")));
    EXPECT_FALSE(LoadSearchHistory());
    EXPECT_EQ(*SearchHistoryList, QStringList{QStringLiteral("held before")});
}

TEST_F(HistoryFile, MalformedBytesAreReadWithoutLoss) {
    // The explicit length of 16 keeps the bytes after the NUL, which a plain C string would cut
    // off. The second line is not valid UTF-8 and is expected back as the three Latin-1 characters
    // of its bytes.
    WriteRaw(QByteArray("ok\r\n\xff\xfe\xfd\r\n\x00zero\r\n", 16));
    ASSERT_TRUE(LoadSearchHistory());
    ASSERT_EQ(SearchHistoryList->size(), 3);
    EXPECT_EQ(SearchHistoryList->at(1), QStringLiteral("\u00ff\u00fe\u00fd"));
    ASSERT_TRUE(SaveSearchHistory());
    EXPECT_TRUE(LoadSearchHistory());
    EXPECT_EQ(SearchHistoryList->at(1), QStringLiteral("\u00ff\u00fe\u00fd"));
}

// Each line, the last included, ends with CRLF, and non-ASCII text is written as UTF-8 with no
// mark in front, so ä becomes C3 A4.
TEST_F(HistoryFile, SavedAsCrLfLinesInUtf8WithoutMark) {
    *SearchHistoryList = {QStringLiteral("gas, Abdomen"), QStringLiteral("B\u00e4r")};
    ASSERT_TRUE(SaveSearchHistory());
    QFile file(SearchHistoryFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("gas, Abdomen\r\nB\xc3\xa4r\r\n"));
}

// The save makes every missing folder on the path and raises no storage message while doing so.
TEST_F(HistoryFile, SaveMakesAMissingFolderPath) {
    UserDataFolder = FDir.filePath(QStringLiteral("fresh/.config/Orvella Tabulon/"));
    TStorageMessageRecorder messages;
    EXPECT_TRUE(SaveSearchHistory());
    EXPECT_EQ(ReadTextLines(SearchHistoryFile()), QStringList{QStringLiteral("held before")});
    EXPECT_TRUE(messages.Messages().isEmpty());
}

// A plain file named "blocked" stands where a folder of the path must be made, so both saves fail.
// The message naming the folder is given on the first failure only.
TEST_F(HistoryFile, AFolderThatCannotBeMadeLosesThisRunsHistoryAndIsSaidOnce) {
    QFile blocker(FDir.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    UserDataFolder = FDir.filePath(QStringLiteral("blocked/Orvella Tabulon/"));
    TStorageMessageRecorder messages;
    EXPECT_FALSE(SaveSearchHistory());
    EXPECT_FALSE(SaveSearchHistory());
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Messages()[0].contains(UserDataFolder))
        << messages.Messages()[0].toStdString();
}

TEST_F(HistoryFile, AFullDiskKeepsTheSavedHistoryWhole) {
    const QByteArray old = EncodeTextLines(Numbered(3));
    WriteRaw(old);
    *SearchHistoryList = QStringList(200, QString(100, QLatin1Char('h')));
    TStorageMessageRecorder messages;
    {
        // The limit holds only inside this block, so the file is read back without it.
        TFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Set());
        EXPECT_FALSE(SaveSearchHistory());
    }
    QFile file(SearchHistoryFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    // Hidden files are listed too, so a temporary file left by the failed save would show here.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("SearchHistory.txt")});
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Messages()[0].contains(SearchHistoryFile()))
        << messages.Messages()[0].toStdString();
}

// A truncated or binary history is taken line by line as it stands; a search recorded on top of it
// and saved loses none of it.
TEST_F(HistoryFile, ATruncatedOrBinaryFileKeepsEveryLineThroughASave) {
    const QByteArray files[] = {
        QByteArray("gas, Abdomen\r\nfev"),                     // cut in a line
        QByteArray("\xef\xbb\xbfone\r\ntw\xc3"),               // cut in a character
        QByteArray("\xff\xfeo\0n\0e\0\r\0\n\0t", 13),          // UTF-16 cut in a unit
        QByteArray("\x00\x01\x7f\x80\xfe\xff\r\n\x1b[0m", 12), // binary
    };
    for (const QByteArray& bytes : files) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        WriteRaw(bytes);
        ASSERT_TRUE(LoadSearchHistory());
        const QStringList read = *SearchHistoryList;
        EXPECT_EQ(read, DecodeTextLines(bytes));
        EXPECT_FALSE(read.isEmpty());
        // None of these files holds "new search" or 50 lines. So the record neither removes nor
        // drops anything, and the expected list is simply the lines read plus the new entry.
        RecordSearch(QStringLiteral("new search"));
        ASSERT_TRUE(SaveSearchHistory());
        ASSERT_TRUE(LoadSearchHistory());
        EXPECT_EQ(*SearchHistoryList, read + QStringList{QStringLiteral("new search")});
    }
}

} // namespace
