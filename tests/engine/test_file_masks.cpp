// Wildcard masks and the folder listing behind the account list.
#include "engine/FileMasks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TMaskCase {
    const char* Path;
    const char* Masks; // ";"-separated
    bool Matches;
};

// Each TMaskCase below becomes its own test.
class MaskMatching : public testing::TestWithParam<TMaskCase> {};

TEST_P(MaskMatching, FollowsTheWildcardRules) {
    const TMaskCase& c = GetParam();
    // Masks are split on ";". An empty mask string splits into one empty mask, which the "abc"
    // case expects to match nothing.
    EXPECT_EQ(MatchesAnyMask(QString::fromUtf8(c.Path), QString::fromUtf8(c.Masks).split(u';')),
              c.Matches)
        << c.Path << " against " << c.Masks;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaskMatching,
    testing::Values(
        // "*" runs over folder separators: masks are matched against whole paths.
        TMaskCase{"/data/shared/YWJj.fvxml", "*.fvxml", true},
        TMaskCase{"/data/shared/YWJj.FVXML", "*.fvxml", true}, // without regard to case
        TMaskCase{"/data/shared/YWJj.fvxml.tmp", "*.fvxml", false},
        TMaskCase{"/data/shared/notes.txt", "*.fvxml", false},
        TMaskCase{"/data/shared/notes.txt", "*.fvxml;*.TXT", true}, // any mask of the list
        TMaskCase{"abc", "a?c", true}, TMaskCase{"ac", "a?c", false}, TMaskCase{"abc", "a*", true},
        TMaskCase{"abc", "*", true}, TMaskCase{"", "*", true}, TMaskCase{"", "?", false},
        TMaskCase{"abc", "", false}, TMaskCase{"aXbXc", "a*b*c", true},
        TMaskCase{"aXbXd", "a*b*c", false},
        TMaskCase{"abcbc", "*bc", true}, // back-tracking over an earlier partial match
        TMaskCase{"b1", "[abc]1", true}, TMaskCase{"d1", "[abc]1", false},
        TMaskCase{"M5", "[a-z][0-9]", true}, TMaskCase{"-5", "[a-z][0-9]", false},
        TMaskCase{"x", "[!abc]", true}, TMaskCase{"a", "[!abc]", false},
        TMaskCase{"[ab", "[ab", true}, // an unclosed "[" stands for itself
        TMaskCase{"a", "[ab", false}));

class FolderListing : public testing::Test {
  protected:
    // The tree holds a hidden file, a folder whose name matches the mask, and matching files one
    // and two levels down, one in capitals. Each listing rule below then has something to accept
    // or reject.
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        Touch(QStringLiteral("a.fvxml"));
        Touch(QStringLiteral("b.txt"));
        Touch(QStringLiteral(".hidden.fvxml"));
        ASSERT_TRUE(QDir(FDir.path()).mkpath(QStringLiteral("c.fvxml")));
        ASSERT_TRUE(QDir(FDir.path()).mkpath(QStringLiteral("sub/deeper")));
        Touch(QStringLiteral("sub/d.fvxml"));
        Touch(QStringLiteral("sub/deeper/e.FVXML"));
    }
    // Opening for writing creates an empty file, closed when the QFile leaves scope.
    void Touch(const QString& AName) {
        QFile file(FDir.filePath(AName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QTemporaryDir FDir;
};

TEST_F(FolderListing, WithoutRecursionFoldersAreMatchedLikeFiles) {
    // The list starts with "kept": FindFilesByMask appends, and what was there must stay. The bare
    // names show that entries are added by name, not by full path.
    QStringList found{QStringLiteral("kept")};
    FindFilesByMask(FDir.path(), QStringLiteral("*.fvxml"), found, false);
    found.sort();
    EXPECT_EQ(found, (QStringList{QStringLiteral(".hidden.fvxml"), QStringLiteral("a.fvxml"),
                                  QStringLiteral("c.fvxml"), QStringLiteral("kept")}));
}

TEST_F(FolderListing, WithRecursionFoldersAreDescendedAndNotListed) {
    QStringList found;
    // The trailing separator checks that a folder path ending in "/" is handled like one without
    // it. With recursion, c.fvxml is entered instead of listed. e.FVXML shows that case is ignored
    // at every depth.
    FindFilesByMask(FDir.path() + QLatin1Char('/'), QStringLiteral("*.fvxml"), found, true);
    found.sort();
    EXPECT_EQ(found, (QStringList{QStringLiteral(".hidden.fvxml"), QStringLiteral("a.fvxml"),
                                  QStringLiteral("d.fvxml"), QStringLiteral("e.FVXML")}));
}

TEST_F(FolderListing, MissingFolderAddsNothing) {
    QStringList found;
    // A folder that does not exist and an empty path must both leave the list empty and raise no
    // error.
    FindFilesByMask(FDir.filePath(QStringLiteral("missing")), QStringLiteral("*"), found, true);
    FindFilesByMask(QString(), QStringLiteral("*"), found, false);
    EXPECT_TRUE(found.isEmpty());
}

} // namespace
