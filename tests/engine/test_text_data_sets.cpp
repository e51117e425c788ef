// The text data sets: irregular plurals, the code-keyword file and the short descriptions.
#include "engine/EngineGlobals.h"
#include "engine/TextDataSets.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class TextDataSets : public testing::Test {
  protected:
    // The loaders fill global containers, so each test creates them and empties every one first;
    // otherwise entries left by an earlier test would be counted again.
    void SetUp() override {
        CreateGlobalContainers();
        CodeKeywordsList->clear();
        KeywordRefList->clear();
        SpecialKeywordList->clear();
        ShortDescMap->clear();
    }
    // Loads a keyword file given as lines joined with CR LF.
    void LoadKeywords(const QStringList& ALines, bool ACategoryOnly = true,
                      bool AMultiWordOnly = false, bool ACapitalize = true) {
        // Joining with CR LF leaves the last line without a line end, so every load here also
        // reads a final unterminated line.
        PutDataSet(TDataSet::CodeKeywords, ALines.join(QStringLiteral("\r\n")).toStdString());
        // An empty path has the loader read the data set just put in place, not a file, as the
        // reload test below shows by contrast.
        LoadCodeKeywords(QString(), ACategoryOnly, AMultiWordOnly, ACapitalize);
    }
    QStringList KeywordsOf(const char* ACode) {
        const TCodeKeywords* entry = FindCodeKeywords(QLatin1String(ACode));
        return entry ? entry->FKeywords : QStringList{QStringLiteral("<none>")};
    }
    // Gathers the messages the loaders report during the test; several tests compare them exactly,
    // text and count.
    TMessageRecorder FMessages;
};

TEST_F(TextDataSets, PluralListKeepsFieldsAsWritten) {
    // Seven lines: the blank line and "lonely", which has only one field, give no entry, leaving
    // five; the second and third fields become FSpecial1 and FSpecial2.
    PutDataSet(TDataSet::SpecialKWs, "foot,feet\r\ntomato,tomatoes \r\npenny,pence,pennies\r\n"
                                     "lonely\r\n\"ox\",\"oxen\"\r\n\r\nhalf,halves");
    LoadSpecialKeywords();
    ASSERT_EQ(SpecialKeywordList->size(), 5u);
    const auto& list = *SpecialKeywordList;
    EXPECT_EQ(list[1]->FSpecial1, QStringLiteral("tomatoes ")); // not trimmed
    EXPECT_EQ(list[2]->FSpecial2, QStringLiteral("pennies"));
    // With only two fields, the third stays empty.
    EXPECT_TRUE(list[0]->FSpecial2.isEmpty());
    EXPECT_EQ(list[3]->FKeyWord, QStringLiteral("ox")); // quotes removed
    EXPECT_EQ(list[4]->FSpecial1, QStringLiteral("halves"));
}

TEST_F(TextDataSets, CodeLinesAndContinuationsFillTheEntries) {
    // The trailing comma of the first line and the blank start of the second continue A00, and the
    // blank line between is skipped; "  ," gives no keyword, and the tabs around Typhoid are
    // trimmed.
    LoadKeywords({QStringLiteral("A00      Biovar, Cholera,"),
                  QStringLiteral("         classical, osteo myelitis, due to,"), QStringLiteral(""),
                  QStringLiteral("A01.0    fever,  ,\tTyphoid\t,"),
                  QStringLiteral("A01.1    FEVER, paratyphoid,"),
                  QStringLiteral("A00      Cholera, vibrio,")});
    EXPECT_EQ(ReadState(KeywordLoadState), LoadDone);
    EXPECT_TRUE(FMessages.Messages().isEmpty());
    ASSERT_EQ(CodeKeywordsList->size(), 2u); // A00 merged, A01.x fed into A01
    // Keywords come out sorted and capitalized word by word, each only once: "Cholera" from the
    // last A00 line is not added a second time.
    EXPECT_EQ(KeywordsOf("A00"),
              (QStringList{QStringLiteral("Biovar"), QStringLiteral("Cholera"),
                           QStringLiteral("Classical"), QStringLiteral("Due To"),
                           QStringLiteral("Osteo Myelitis"), QStringLiteral("Vibrio")}));
    // "fever" and "FEVER", from A01.0 and A01.1, collapse into the single "Fever" filed under A01.
    EXPECT_EQ(KeywordsOf("A01"),
              (QStringList{QStringLiteral("Fever"), QStringLiteral("Paratyphoid"),
                           QStringLiteral("Typhoid")}));
    // A freshly loaded entry starts with its select flag at zero.
    EXPECT_EQ(CodeKeywordsList->front()->FSelectFlag, 0);
}

TEST_F(TextDataSets, OptionsChangeCodesAndKeptKeywords) {
    // The flags keep full codes, keep only multi-word keywords and leave letter case as written.
    LoadKeywords({QStringLiteral("A01.0 fever, x-ray, bone marrow,"), QStringLiteral("A01.1 lung,"),
                  QStringLiteral(" single, two words,")},
                 false, true, false);
    // "fever" is one word and is dropped, while the hyphen makes "x-ray" count as multi-word; the
    // kept keywords are sorted and keep their case.
    EXPECT_EQ(KeywordsOf("A01.0"),
              (QStringList{QStringLiteral("bone marrow"), QStringLiteral("x-ray")}));
    // On a continuation line only a blank makes a keyword multi-word.
    EXPECT_EQ(KeywordsOf("A01.1"), QStringList{QStringLiteral("two words")});
    // With full codes kept, nothing is filed under the category A01.
    EXPECT_EQ(KeywordsOf("A01"), QStringList{QStringLiteral("<none>")});
}

TEST_F(TextDataSets, BadLinesAreReportedWithTheirNumbers) {
    // "AB x," and "NOBLANK" are dropped without a message, so only two messages appear; each
    // numbers its line from one and quotes the line unchanged.
    LoadKeywords({QStringLiteral("         orphan,"), QStringLiteral("ABCD x,"),
                  QStringLiteral("AB x,"), QStringLiteral("NOBLANK"), QStringLiteral("A00 ok,")});
    EXPECT_EQ(FMessages.Messages(),
              (QStringList{QStringLiteral("Invalid line 1 (no code definition):          orphan,"),
                           QStringLiteral("Invalid line 2 (error code definition): ABCD x,")}));
    // Bad lines do not stop the load: the last line still gives its entry, and it is the only one.
    EXPECT_EQ(KeywordsOf("A00"), QStringList{QStringLiteral("Ok")});
    EXPECT_EQ(CodeKeywordsList->size(), 1u);
}

TEST_F(TextDataSets, KeywordReferencesStayInDescendingOrder) {
    // "fever" and "Fever" are one reference, counted three times, and it keeps the spelling it was
    // first added with.
    for (const char* keyword : {"Zinc", "Fever", "Abscess", "Cough", "fever", "Fever", "Zinc"})
        AddKeywordRef(QLatin1String(keyword));
    QStringList order;
    QList<int> counts;
    for (const auto& ref : *KeywordRefList) {
        order << ref->FKeyWord;
        counts << ref->FRefCount;
    }
    // The order is descending by keyword text, not by count: Zinc with 2 comes before Fever with
    // 3.
    EXPECT_EQ(order, (QStringList{QStringLiteral("Zinc"), QStringLiteral("Fever"),
                                  QStringLiteral("Cough"), QStringLiteral("Abscess")}));
    EXPECT_EQ(counts, (QList<int>{2, 3, 1, 1}));
}

TEST_F(TextDataSets, KeywordReferencesCountEveryOccurrence) {
    // A reference counts each occurrence, including the repeat within A00 that gives that entry
    // only one keyword.
    LoadKeywords({QStringLiteral("A00 Fever, fever,"), QStringLiteral("A01 Fever,")});
    ASSERT_EQ(KeywordRefList->size(), 1u);
    EXPECT_EQ(KeywordRefList->front()->FRefCount, 3);
    EXPECT_EQ(KeywordRefList->front()->FKeyWord, QStringLiteral("Fever"));
}

TEST_F(TextDataSets, AReloadReadsTheNamedFileAndNeverTheReleasedStream) {
    // This first load reads the embedded data set, which is used up afterwards.
    LoadKeywords({QStringLiteral("A00 one,")});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kw.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("B00 two,\r\n");
    file.close();
    // Emptied so that what is checked afterwards comes only from the file.
    CodeKeywordsList->clear();
    KeywordRefList->clear();
    LoadCodeKeywords(path, true, false, true); // the embedded stream is consumed already
    EXPECT_EQ(ReadState(KeywordLoadState), LoadDone);
    EXPECT_EQ(KeywordsOf("B00"), QStringList{QStringLiteral("Two")});
}

TEST_F(TextDataSets, ShortDescriptionsAreKeyedByTheTrimmedCode) {
    // The code sits in the first eight columns and the text starts at column ten; "short" is too
    // short for that and gives no entry, so three remain.
    PutDataSet(TDataSet::ShortDesc,
               "A00.0     Cholera due to Vibrio cholerae 01, biovar cholerae\r\n"
               "A01.00    Typhoid fever, unspecified\r\n"
               "short\r\n"
               "Z99.89    Dependence on other enabling machines");
    LoadShortDescriptions();
    EXPECT_EQ(ReadState(ShortDescLoadState), LoadDone);
    EXPECT_EQ(ShortDescMap->size(), 3);
    EXPECT_EQ(ShortDescMap->value(QStringLiteral("A00.0")),
              QStringLiteral("Cholera due to Vibrio cholerae 01, biovar cholerae"));
    EXPECT_EQ(ShortDescMap->value(QStringLiteral("Z99.89")),
              QStringLiteral("Dependence on other enabling machines"));
}

// The short descriptions are read line by line from the bytes; every encoding and line end reads
// as the whole-text split (SplitTextLines) reads it.
TEST_F(TextDataSets, ShortDescriptionsReadEveryLineAsTheWholeTextSplitDoes) {
    // Mixes a lone CR, a lone LF, CR LF, a short line, an empty line, a last line without an end
    // and non-ASCII characters in UTF-8.
    const std::string text = "A00.0     Chol\xC3\xA9ra\rB01       Varicella\nC02.1     last\r\n"
                             "short\r\n\r\nD03       \xE2\x80\x99s end";
    std::string utf16;
    // Writes each UTF-16 unit low byte first, giving UTF-16 LE without a mark; the case that uses
    // it adds the mark.
    for (const QChar c : QString::fromUtf8(text)) {
        utf16 += static_cast<char>(c.unicode() & 0xFF);
        utf16 += static_cast<char>(c.unicode() >> 8);
    }
    // Lines of distinct codes filling exactly ALength bytes, so that the text after them begins
    // where a piece of the stream read in 64 KiB pieces ends.
    const auto filler = [](std::size_t ALength) {
        // A normal line, "Y" plus five digits, four blanks, "filler" and CR LF, is 18 bytes long,
        // and its code Y10000, Y10001 and so on differs from every other line's.
        std::string lines;
        for (int n = 0; lines.size() < ALength; ++n) {
            std::string line = "Y" + std::to_string(10000 + n) + "    filler\r\n";
            // When fewer than 38 bytes remain, one last line of x's takes exactly the rest: its
            // fixed part is 12 bytes, so ALength - size - 12 x's end the lines at ALength. Since a
            // normal line is added only with 38 or more left, at least 20 remain here, giving at
            // least eight x's.
            if (ALength - lines.size() < line.size() + 20)
                line = "Y" + std::to_string(10000 + n) + "    " +
                       std::string(ALength - lines.size() - 12, 'x') + "\r\n";
            lines += line;
        }
        return lines;
    };
    constexpr std::size_t kPiece = 64 * 1024;
    // The first CR is 18 bytes into text, so filler(kPiece - 1 - 18) puts it on the last byte of
    // the first piece.
    const std::size_t lonelyCr = text.find('\r');
    // For filler(kPiece + 1), its last CR LF sits on bytes kPiece - 1 and kPiece, so the piece end
    // falls between the CR and the LF.
    const struct {
        const char* Name;
        std::string Bytes;
    } cases[] = {{"UTF-8", text},
                 {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + text},
                 {"UTF-16 LE with a byte-order mark", "\xFF\xFE" + utf16},
                 {"a line end at the end", text + "\r\n"},
                 {"a CR LF split by the end of a piece", filler(kPiece + 1) + text},
                 {"a CR alone at the end of a piece", filler(kPiece - 1 - lonelyCr) + text},
                 {"a character split by the end of a piece", filler(kPiece - 14) + text},
                 // U+FEFF is a character of any line but the first, also at the line's start.
                 {"a byte-order mark beginning a later line",
                  text + "\r\n\xEF\xBB\xBF"
                         "E04       mark\r\n\xEF\xBB\xBF\xEF\xBB\xBF"
                         "E05      two"},
                 // ... and a line with one that ends in the middle of a character.
                 {"a byte-order mark and a cut character", text + "\r\xEF\xBB\xBF"
                                                                  "E06       cut\xCC"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ShortDescMap->clear();
        QHash<QString, QString> expected;
        // The expectation comes from the whole-text split and the same column rule, with lines
        // under ten characters giving no entry; the codes are distinct, so insert replacing an
        // existing key never matters here.
        for (const QString& line : SplitTextLines(c.Bytes))
            if (line.size() >= 10)
                expected.insert(line.left(8).trimmed(), line.mid(10));
        PutDataSet(TDataSet::ShortDesc, c.Bytes);
        LoadShortDescriptions();
        // The whole map must match, not only the two values checked below.
        EXPECT_EQ(*ShortDescMap, expected);
        EXPECT_EQ(ShortDescMap->value(QStringLiteral("A00.0")),
                  QString::fromUtf8("Chol\xC3\xA9ra"));
        EXPECT_EQ(ShortDescMap->value(QStringLiteral("D03")),
                  QString::fromUtf8("\xE2\x80\x99s end"));
    }
}

TEST_F(TextDataSets, DuplicateShortDescriptionKeepsTheFirstAndLoadsTheRest) {
    PutDataSet(TDataSet::ShortDesc, "A00.0     first\r\nA00.0     second\r\nA00.1     after\r\n");
    LoadShortDescriptions();
    EXPECT_EQ(ReadState(ShortDescLoadState), LoadDone);
    EXPECT_EQ(ShortDescMap->value(QStringLiteral("A00.0")), QStringLiteral("first"));
    EXPECT_EQ(ShortDescMap->value(QStringLiteral("A00.1")),
              QStringLiteral("after")); // nothing lost
    // The repeated code gives exactly one message, and that message names it.
    ASSERT_EQ(FMessages.Messages().size(), 1);
    EXPECT_TRUE(FMessages.Messages()[0].contains(QStringLiteral("A00.0")));
}

TEST_F(TextDataSets, FailuresEndInFinalStatesAndTheNextDataSetStillLoads) {
    // No stream for the plural list and three bytes that are not zlib data for the keyword file:
    // both fail, two messages in all, and the short descriptions loaded after them still load.
    PutResourceStream(TDataSet::SpecialKWs, nullptr);
    PutResourceStream(TDataSet::CodeKeywords,
                      std::make_unique<TResourceStream>(std::vector<std::uint8_t>{1, 2, 3}));
    PutDataSet(TDataSet::ShortDesc, "A00.0     Cholera\r\n");
    LoadTextDataSets();
    EXPECT_EQ(ReadState(KeywordLoadState), LoadFailed); // never left at 1
    EXPECT_EQ(ReadState(ShortDescLoadState), LoadDone);
    EXPECT_EQ(ShortDescMap->size(), 1);
    EXPECT_EQ(FMessages.Messages().size(), 2);
}

TEST(SplitTextLines, HandlesLineEndsAndByteOrderMarks) {
    EXPECT_EQ(SplitTextLines("a\r\nb\rc\nd"),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d")}));
    // A final line end ends the last line rather than starting another, while the empty line
    // before it is kept.
    EXPECT_EQ(SplitTextLines("a\r\n\r\n"), (QStringList{QStringLiteral("a"), QString()}));
    EXPECT_EQ(SplitTextLines("\xEF\xBB\xBF"
                             "caf\xC3\xA9"),
              QStringList{QString::fromUtf8("caf\u00e9")});
    // Only the text's first byte order mark is dropped; any other is the character U+FEFF.
    EXPECT_EQ(
        SplitTextLines("\xEF\xBB\xBF\xEF\xBB\xBF"
                       "a\n\xEF\xBB\xBF"
                       "b"),
        (QStringList{QChar(0xFEFF) + QStringLiteral("a"), QChar(0xFEFF) + QStringLiteral("b")}));
    // The length is passed because the UTF-16 bytes contain NULs, which would end a plain literal
    // early.
    EXPECT_EQ(SplitTextLines(std::string("\xFF\xFE"
                                         "a\0\r\0\n\0b\0",
                                         10)),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Empty input gives no lines, not one empty line.
    EXPECT_TRUE(SplitTextLines("").isEmpty());
}

} // namespace
