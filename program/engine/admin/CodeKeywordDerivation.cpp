/*
 * Builds keyword lists for the tabular list's categories and writes them out. DeriveCodeKeywords
 * loads the tabular list into the global ChapterList and gives each category code one entry,
 * filled from its own and its subcodes' texts. It then adds the titles of index main terms to
 * every category their codes fall under and hands the entries to ArrangeCodeKeyword.
 * KeywordWordsOf splits and filters the words, using KeywordStopWords and KeywordFormsOf.
 * ArrangeCodeKeyword writes four keywords per line under each code and, optionally, every distinct
 * keyword once, committing both files or neither.
 */
#include "engine/admin/CodeKeywordDerivation.h"

#include "engine/EngineGlobals.h"
#include "engine/TabularLoader.h"
#include "engine/TextHelpers.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <pugixml.hpp>

namespace {

// Hyphens and apostrophes count as word characters, so a hyphenated or possessive word stays one
// word; KeywordWordsOf strips them only at its ends.
bool IsWordChar(QChar AChar) {
    return AChar.isLetterOrNumber() || AChar == QLatin1Char('-') || IsApostrophe(AChar);
}

// Whether a word survives rule 1's filter: one character only when it is a digit; no stop word.
bool KeepsWord(const QString& AWord) {
    // "a" and "x" are dropped but "5" is kept; the stop-word check upper-cases the word, so "The"
    // is dropped too.
    if (AWord.isEmpty() || (AWord.size() == 1 && !AWord[0].isDigit()))
        return false;
    return !KeywordStopWords().contains(AWord.toUpper());
}

// Adds AKeyword and the forms KeywordFormsOf gives beside it.
void AddWithForms(TCodeKeywords& AEntry, const QString& AKeyword) {
    AEntry.AddKeyword(AKeyword);
    for (const QString& form : KeywordFormsOf(AKeyword))
        AEntry.AddKeyword(form);
}

// Only inclusion-term and includes items contribute notes. The recursion puts every subcode's
// texts into the category's one entry.
void AddTextsOf(const TCodeInfo& ACode, TCodeKeywords& AEntry) {
    for (const QString& word : KeywordWordsOf(ACode.FDesc))
        AEntry.AddKeyword(word);
    for (const auto& item : ACode.FItemList)
        if (dynamic_cast<const TInclusionTerm*>(item.get()) ||
            dynamic_cast<const TIncludes*>(item.get()))
            for (const QString& note : static_cast<const TNoteBase*>(item.get())->FNoteList)
                for (const QString& word : KeywordWordsOf(note))
                    AEntry.AddKeyword(word);
    for (const auto& child : ACode.FSubCodeList)
        AddTextsOf(*child, AEntry);
}

// The title of an index term without its non-essential modifiers.
QString PlainTitle(const pugi::xml_node& ATitle) {
    // Only direct text children are taken, each followed by a space, so text inside the title's
    // child elements is left out; simplified then collapses the spaces.
    QString title;
    for (pugi::xml_node child : ATitle.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            title += QString::fromUtf8(child.value()) + QLatin1Char(' ');
    return title.simplified();
}

// Codes of nested term elements count for the main term as well; other children are ignored.
void CollectCodes(const pugi::xml_node& ATerm, QStringList& ACodes) {
    for (pugi::xml_node child : ATerm.children()) {
        if (!std::strcmp(child.name(), "code"))
            ACodes << QString::fromUtf8(child.child_value()).trimmed();
        else if (!std::strcmp(child.name(), "term"))
            CollectCodes(child, ACodes);
    }
}

} // namespace

// Words are upper-cased before lookup, so every entry here must be upper case.
const QStringList& KeywordStopWords() {
    static const QStringList words = {
        QStringLiteral("A"),       QStringLiteral("AN"),          QStringLiteral("AND"),
        QStringLiteral("ANY"),     QStringLiteral("AS"),          QStringLiteral("AT"),
        QStringLiteral("BY"),      QStringLiteral("FOR"),         QStringLiteral("FROM"),
        QStringLiteral("IN"),      QStringLiteral("INTO"),        QStringLiteral("IS"),
        QStringLiteral("NOT"),     QStringLiteral("OF"),          QStringLiteral("ON"),
        QStringLiteral("OR"),      QStringLiteral("OTHER"),       QStringLiteral("SUCH"),
        QStringLiteral("THAN"),    QStringLiteral("THAT"),        QStringLiteral("THE"),
        QStringLiteral("TO"),      QStringLiteral("UNSPECIFIED"), QStringLiteral("WITH"),
        QStringLiteral("WITHOUT"), QStringLiteral("ELSEWHERE"),   QStringLiteral("CLASSIFIED"),
        QStringLiteral("NOS"),     QStringLiteral("NEC"),         QStringLiteral("DUE"),
        QStringLiteral("ALSO"),    QStringLiteral("ITS"),         QStringLiteral("THESE"),
        QStringLiteral("THIS"),    QStringLiteral("WHICH"),       QStringLiteral("WHEN"),
    };
    return words;
}

QStringList KeywordFormsOf(const QString& AKeyword) {
    QStringList forms;
    const QString noPossessive = WithoutPossessives(AKeyword);
    // A candidate equal to the keyword ignoring case, or to a form already taken, is dropped, so a
    // keyword the helpers leave unchanged yields no forms.
    const QString candidates[] = {WithoutAccents(AKeyword), noPossessive,
                                  WithoutAccents(noPossessive)};
    for (const QString& form : candidates) {
        const auto same = [&form](const QString& AOther) {
            return AOther.compare(form, Qt::CaseInsensitive) == 0;
        };
        if (!same(AKeyword) && std::none_of(forms.begin(), forms.end(), same))
            forms << form;
    }
    return forms;
}

QStringList KeywordWordsOf(const QString& AText) {
    QStringList words;
    qsizetype i = 0;
    while (i < AText.size()) {
        while (i < AText.size() && !IsWordChar(AText[i]))
            ++i;
        const qsizetype start = i;
        while (i < AText.size() && IsWordChar(AText[i]))
            ++i;
        QString word = AText.mid(start, i - start);
        // Trims separators at both ends, e.g. "'cause-" becomes "cause".
        while (!word.isEmpty() && (word.front() == QLatin1Char('-') || IsApostrophe(word.front())))
            word.remove(0, 1);
        while (!word.isEmpty() && (word.back() == QLatin1Char('-') || IsApostrophe(word.back())))
            word.chop(1);
        // Text ending in separators leaves an empty word here, which KeepsWord rejects.
        if (!KeepsWord(word))
            continue;
        words << word;
        // Forms are filtered again, since removing an accent or possessive can produce a stop word
        // or a single letter.
        for (const QString& form : KeywordFormsOf(word))
            if (KeepsWord(form))
                words << form;
    }
    return words;
}

bool DeriveCodeKeywords(const QString& ATabularFile, const QString& AIndexFile,
                        const QString& AOutFile, TCodeKeywordReport& AReport) {
    if (!LoadTabularFromFile(ATabularFile)) {
        AReport.Problems << QStringLiteral("cannot load the tabular list %1").arg(ATabularFile);
        return false;
    }
    TCodeKeywordsList entries;
    QHash<QString, TCodeKeywords*> byCategory;
    // The same code met again in a later section is skipped, so the first occurrence owns the
    // entry.
    for (const auto& chapter : *ChapterList)
        for (const auto& section : chapter->FSubList)
            for (const auto& category : section->FCodeList) {
                if (byCategory.contains(category->FCode))
                    continue;
                auto entry = std::make_unique<TCodeKeywords>();
                entry->FCode = category->FCode;
                AddTextsOf(*category, *entry);
                byCategory.insert(entry->FCode, entry.get());
                entries.push_back(std::move(entry));
            }

    pugi::xml_document index;
    if (!index.load_file(AIndexFile.toLocal8Bit().constData())) {
        AReport.Problems << QStringLiteral("cannot load the index %1").arg(AIndexFile);
        return false;
    }
    for (pugi::xml_node letter : index.document_element().children("letter"))
        for (pugi::xml_node term : letter.children("mainTerm")) {
            QStringList codes;
            CollectCodes(term, codes);
            // Each comma-separated piece of the title becomes its own keyword.
            const QStringList pieces =
                PlainTitle(term.child("title")).split(QLatin1Char(','), Qt::SkipEmptyParts);
            bool used = false;
            for (const QString& code : codes) {
                // left(3) maps "A01.09" to "A01"; codes with no matching category are skipped.
                TCodeKeywords* entry = byCategory.value(code.left(3), nullptr);
                if (!entry)
                    continue;
                for (const QString& piece : pieces)
                    if (!piece.trimmed().isEmpty())
                        AddWithForms(*entry, piece.trimmed());
                used = true;
            }
            // The bool adds one per main term that reached at least one category, however many
            // codes it listed.
            AReport.IndexTerms += used;
        }

    for (const auto& entry : entries) {
        // Fallback for entries without keywords: the category description with commas turned into
        // spaces, e.g. "X, Y" becomes "X Y". The search takes the first match, the same category
        // byCategory kept.
        if (entry->FKeywords.isEmpty()) {
            const TCodeInfo* category = nullptr;
            for (const auto& chapter : *ChapterList)
                for (const auto& section : chapter->FSubList)
                    for (const auto& code : section->FCodeList)
                        if (code->FCode == entry->FCode && !category)
                            category = code.get();
            entry->AddKeyword(
                QString(category->FDesc).replace(QLatin1Char(','), QLatin1Char(' ')).simplified());
        }
        AReport.Keywords += static_cast<int>(entry->FKeywords.size());
    }
    AReport.Categories = static_cast<int>(entries.size());
    // Called without a distinct-keyword file.
    if (!ArrangeCodeKeyword(entries, AOutFile)) {
        AReport.Problems << QStringLiteral("cannot write %1").arg(AOutFile);
        return false;
    }
    return true;
}

TAdminOutcome ArrangeCodeKeyword(const TCodeKeywordsList& AList, const QString& AArrangedFile,
                                 const QString& ADistinctFile) {
    TAdminOutput arranged(AArrangedFile);
    if (!arranged.Open())
        return TAdminOutcome::NotOpened(arranged.Error());
    // An empty ADistinctFile means no distinct file is written.
    std::optional<TAdminOutput> distinctFile;
    if (!ADistinctFile.isEmpty()) {
        distinctFile.emplace(ADistinctFile);
        // Returning here destroys arranged uncommitted, and QSaveFile then discards its temporary
        // file.
        if (!distinctFile->Open())
            return TAdminOutcome::NotOpened(distinctFile->Error());
    }
    // Distinct keywords: sorted without regard to case, the first form met kept.
    std::map<QString, QString> distinct;
    QString line;
    for (const auto& entry : AList) {
        for (qsizetype i = 0; i < entry->FKeywords.size(); ++i) {
            const QString& keyword = entry->FKeywords[i];
            // emplace keeps the first spelling for each upper-cased key, and iterating the map
            // yields them sorted without regard to case.
            distinct.emplace(keyword.toUpper(), keyword);
            // Layout: code "A00" with keywords k1..k6 gives "A00" padded to 8 characters followed
            // by " k1, k2, k3, k4,", then a line of 8 spaces followed by " k5, k6,".
            if (i == 0)
                line = entry->FCode.leftJustified(8, QLatin1Char(' '));
            else if (i % 4 == 0)
                line = QString(8, QLatin1Char(' '));
            line += QLatin1Char(' ') + keyword + QLatin1Char(',');
            if ((i + 1) % 4 == 0) {
                arranged.WriteLine(line);
                line.clear();
            }
        }
        // Writes a partly filled last line; an entry with no keywords writes nothing.
        if (!line.isEmpty()) {
            arranged.WriteLine(line);
            line.clear();
        }
    }
    if (distinctFile)
        for (const auto& [key, keyword] : distinct)
            distinctFile->WriteLine(keyword);
    // A null pointer stands for the absent distinct file, which CommitAll skips.
    return CommitAll({&arranged, distinctFile ? &*distinctFile : nullptr});
}
