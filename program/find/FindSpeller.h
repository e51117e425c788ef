// Spelling corrections for Find: a word the index does not hold is corrected to the nearest word
// it does hold (up to two edits, one for short words; a swap of two letters is one edit), the
// closer and the more frequent first. A word that a medical word list knows is spelt as meant,
// so it is corrected only by one edit, never turned into a different word two edits away.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class TFindSpeller {
  public:
    // A word that may be offered as a correction, with how many texts hold it.
    void AddWord(const QString& AWord, int AFrequency);
    // Words known to be spelt correctly (the medical word list), never offered themselves: a set
    // shared with the caller, not copied; or one more word.
    void SetKnownWords(const QSet<QString>& AWords) { FKnown = AWords; }
    void AddKnownWord(const QString& AWord);
    // The best correction of AWord, or empty when nothing is close enough.
    QString Correct(const QString& AWord) const;

  private:
    struct TWord {
        QString Text;
        int Frequency;
    };
    std::vector<TWord> FWords;
    QHash<qsizetype, std::vector<std::size_t>> FByLength;
    QSet<QString> FKnown;
};

// The edit distance of two words (insertions, deletions, substitutions and swaps of two
// neighbouring letters, each one edit), or ALimit + 1 when it is more than ALimit.
int FindEditDistance(const QString& AFirst, const QString& ASecond, int ALimit);

// The medical word list compiled in (lower case), read once; empty when the build had none.
const QSet<QString>& MedicalWords();
