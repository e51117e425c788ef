// Writing the find index: the documents' texts become stemmed terms weighted by their field,
// their words feed the spelling table, and each code gets a boolean term for code queries.
#include "find/FindIndexImpl.h"

#include "find/FindText.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <array>
#include <thread>
#include <unordered_map>

// A stem is worked out once per word: the first call runs the stemmer and stores the result in
// FCache, and later calls with the same word return the stored stem. The cache only grows, and
// each TDocumentMaker has its own stemmer, so no two threads share one cache.
std::string TFindStemmer::StemOf(const QString& AWord) const {
    const auto found = FCache.constFind(AWord);
    if (found != FCache.constEnd())
        return *found;
    std::string stem = FStemmer(AWord.toStdString());
    FCache.insert(AWord, stem);
    return stem;
}

// Gives one stem per word, in the words' order with repeats kept, where StemSetOf below drops the
// repeats and the order.
std::vector<std::string> TFindStemmer::StemsOf(const QStringList& AWords) const {
    std::vector<std::string> stems;
    stems.reserve(static_cast<std::size_t>(AWords.size()));
    for (const QString& word : AWords)
        stems.push_back(StemOf(word));
    return stems;
}

std::unordered_set<std::string> TFindStemmer::StemSetOf(const QStringList& AWords) const {
    std::unordered_set<std::string> stems;
    for (const QString& word : AWords)
        stems.insert(StemOf(word));
    return stems;
}

namespace FindLayout {
// Joins the six fields with FieldSeparator in the order HitOf splits them back, so the two must
// change together; the two flags are written as "1" or "0".
std::string DocumentData(const TFindDocument& ADocument) {
    const QStringList fields{ADocument.Code,
                             ADocument.Description,
                             ADocument.CategoryCode,
                             ADocument.CategoryTitle,
                             ADocument.Reportable ? QStringLiteral("1") : QStringLiteral("0"),
                             ADocument.TakesSeventh ? QStringLiteral("1") : QStringLiteral("0")};
    return fields.join(QLatin1Char(FieldSeparator)).toStdString();
}

// Sorting and dropping repeats makes a name's term the same whatever the word order, e.g. stems
// {"knee", "left", "knee"} give NamePrefix followed by "knee left". An empty string comes back
// when no stem was added or the term reaches 240 bytes, and Make then adds no term.
std::string NameTerm(std::vector<std::string> AStems) {
    std::sort(AStems.begin(), AStems.end());
    AStems.erase(std::unique(AStems.begin(), AStems.end()), AStems.end());
    std::string term = NamePrefix;
    for (const std::string& stem : AStems) {
        if (term.size() > 1)
            term += ' ';
        term += stem;
    }
    // Xapian keeps terms of at most 245 bytes; a name that long is never typed whole.
    return term.size() > 1 && term.size() < 240 ? term : std::string();
}

// TFindSide::None gives an empty string, which Make takes as "no side term".
std::string SideTerm(TFindSide ASide) {
    switch (ASide) {
    case TFindSide::Left:
        return std::string(SidePrefix) + "L";
    case TFindSide::Right:
        return std::string(SidePrefix) + "R";
    case TFindSide::Bilateral:
        return std::string(SidePrefix) + "B";
    case TFindSide::None:
        break;
    }
    return {};
}

// Only texts with a parenthesis or bracket are mined, and the seen set keeps a repeated text from
// being mined twice. Lines come out as "key = value", sorted so the stored text does not depend on
// QHash order; ReadVocabulary parses it back from the index metadata.
QString MinedAbbreviationText(const std::vector<TFindDocument>& ADocuments) {
    QHash<QString, QString> found;
    QSet<QString> seen;
    for (const TFindDocument& document : ADocuments)
        for (const TFindText& text : document.Texts)
            if (text.Text.contains(QLatin1Char('(')) || text.Text.contains(QLatin1Char('[')))
                if (!seen.contains(text.Text)) {
                    seen.insert(text.Text);
                    MineAbbreviations(text.Text, found);
                }
    QStringList lines;
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        lines << it.key() + QStringLiteral(" = ") + it.value();
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

// QStringList::value gives an empty string past the end, so data with fewer than six fields leaves
// the rest empty and both flags false.
TFindHit HitOf(const std::string& AData) {
    const QStringList fields = QString::fromStdString(AData).split(QLatin1Char(FieldSeparator));
    TFindHit hit;
    hit.Code = fields.value(0);
    hit.Description = fields.value(1);
    hit.CategoryCode = fields.value(2);
    hit.CategoryTitle = fields.value(3);
    hit.Reportable = fields.value(4) == QLatin1String("1");
    hit.TakesSeventh = fields.value(5) == QLatin1String("1");
    return hit;
}
} // namespace FindLayout

namespace {
// The terms of one text. Texts repeat a great deal (a category's title is context for every
// code below it), so each is read once.
using TTextTerms = std::vector<std::string>;

// Turns documents into Xapian documents and counts the words for the spelling table. Runs on a
// thread of its own while the database takes the documents it made.
class TDocumentMaker {
  public:
    // Reserving buckets up front spares rehashing while the text cache fills over a whole part of
    // the index.
    TDocumentMaker() { FTexts.reserve(1 << 20); }

    // Xapian adds a term's weight each time it is added, so a stem found in several texts of one
    // document scores the sum of their weights. Absent-word terms from a text are added at context
    // weight only when the text weighs more than context. Name terms are added with Xapian's
    // default increment of one.
    Xapian::Document Make(const TFindDocument& ASource) {
        Xapian::Document document;
        document.set_data(FindLayout::DocumentData(ASource));
        document.add_value(FindLayout::GroupSlot, ASource.GroupKey.toStdString());
        document.add_value(FindLayout::CodeSlot, ASource.Code.toStdString());
        document.add_boolean_term(FindLayout::CodePrefix + CodeKeyOf(ASource.Code).toStdString());
        document.add_boolean_term(FindLayout::CategoryPrefix + ASource.CategoryCode.toStdString());
        const std::string side = FindLayout::SideTerm(SideNamedBy(ASource.Description));
        if (!side.empty())
            document.add_boolean_term(side);
        for (const std::string& stem : AbsentTermsOf(ASource.Description))
            document.add_term(stem, static_cast<Xapian::termcount>(FindWeightDescription));
        for (const TFindText& text : ASource.Texts) {
            if (text.Weight > FindWeightContext)
                for (const std::string& stem : AbsentTermsOf(text.Text))
                    document.add_term(stem, static_cast<Xapian::termcount>(FindWeightContext));
            for (const std::string& stem : TermsOf(text.Text))
                document.add_term(stem, static_cast<Xapian::termcount>(text.Weight));
            for (const QString& name : text.Names) {
                const std::string term = FindLayout::NameTerm(TermsOf(name));
                if (!term.empty())
                    document.add_term(term);
            }
        }
        return document;
    }
    // How many distinct texts hold each word: the frequency the speller ranks corrections by.
    const QHash<QString, int>& SpellingWords() const { return FSpelling; }

  private:
    // Each maker stems on its own, so WriteShard's threads never touch a shared cache.
    TFindStemmer FWords; // for this thread alone
    // Texts are keyed by their whole string. The references TermsOf and AbsentTermsOf return stay
    // valid while more texts are added, since unordered_map does not move its elements when it
    // rehashes.
    std::unordered_map<QString, TTextTerms> FTexts;
    std::unordered_map<QString, TTextTerms> FAbsentTexts;

    // The absent-word terms of a text that says something is absent ("without urinary
    // retention"); most say nothing of the kind and are passed over at once.
    const TTextTerms& AbsentTermsOf(const QString& AText) {
        // A static empty list lets texts with no negation return a reference without adding an
        // entry to FAbsentTexts.
        static const TTextTerms none;
        // This is a cheap screen only: "no " also passes inside longer words such as "piano ", and
        // SplitNegation then decides what is really absent. "whether" is here because
        // SplitNegation treats it as starting an absence.
        if (!AText.contains(QLatin1String("without"), Qt::CaseInsensitive) &&
            !AText.contains(QLatin1String("not "), Qt::CaseInsensitive) &&
            !AText.contains(QLatin1String("no "), Qt::CaseInsensitive) &&
            !AText.contains(QLatin1String("whether"), Qt::CaseInsensitive))
            return none;
        // The screen runs before the cache lookup, so only texts that pass it are stored.
        const auto found = FAbsentTexts.find(AText);
        if (found != FAbsentTexts.end())
            return found->second;
        TTextTerms terms;
        for (const QString& word : SplitNegation(AText).Absent)
            terms.push_back(FindLayout::AbsentPrefix + FWords.StemOf(word));
        return FAbsentTexts.emplace(AText, std::move(terms)).first->second;
    }
    // Filled by TermsOf only when a text is first seen. A word counts once for each time it
    // appears in each new text, and a repeated text adds nothing.
    QHash<QString, int> FSpelling;

    const TTextTerms& TermsOf(const QString& AText) {
        const auto found = FTexts.find(AText);
        if (found != FTexts.end())
            return found->second;
        TTextTerms terms;
        for (const QString& word : FindKeyWords(AText)) {
            terms.push_back(FWords.StemOf(word));
            // Words of one or two characters and words starting with a digit ("2nd") stay out of
            // the spelling table but are still indexed.
            if (word.size() > 2 && !word[0].isDigit())
                ++FSpelling[word];
        }
        return FTexts.emplace(AText, std::move(terms)).first->second;
    }
};

// Adds ADocuments[ABegin, AEnd) and the spelling table of their words to ADatabase.
void WriteDocuments(Xapian::WritableDatabase& ADatabase,
                    const std::vector<TFindDocument>& ADocuments, std::size_t ABegin,
                    std::size_t AEnd) {
    // Each call has a maker of its own, so every part of the index gets a spelling table built
    // from its own documents only.
    TDocumentMaker maker;
    for (std::size_t i = ABegin; i < AEnd; ++i)
        ADatabase.add_document(maker.Make(ADocuments[i]));
    // Only the spelling step is guarded: errors from add_document reach the caller.
    try {
        const QHash<QString, int>& spelling = maker.SpellingWords();
        for (auto it = spelling.cbegin(); it != spelling.cend(); ++it)
            ADatabase.add_spelling(it.key().toStdString(),
                                   static_cast<Xapian::termcount>(it.value()));
    } catch (const Xapian::UnimplementedError&) {
        // Xapian's own memory backend keeps no spelling table: no corrections then.
    }
}

// For example, part 3 of "/x/index" is "/x/index/part3", with the platform's separators.
std::string ShardPath(const QString& AFolder, int AShard) {
    return QDir::toNativeSeparators(AFolder + QStringLiteral("/part%1").arg(AShard)).toStdString();
}

// The parts of an index folder searched as one database (ranking statistics, spelling and
// metadata of the first part included).
Xapian::Database OpenShards(const QString& AFolder) {
    // Metadata is read from the first database added, which is why WriteShard stamps part 0 alone.
    Xapian::Database database(ShardPath(AFolder, 0), Xapian::DB_BACKEND_GLASS);
    for (int shard = 1; shard < FindLayout::Shards; ++shard)
        database.add_database(
            Xapian::Database(ShardPath(AFolder, shard), Xapian::DB_BACKEND_GLASS));
    return database;
}

// Writes one part of the index: a database of its own, stamped (the first part) with the key.
void WriteShard(const std::vector<TFindDocument>& ADocuments, const QString& AFolder, int AShard,
                const QString& AKey, const QString& AMined, QString& AError) {
    // Errors are stored in AError rather than thrown, because the call may run on its own thread
    // and WriteFolder reads each part's error after joining.
    try {
        const std::size_t n = ADocuments.size();
        // The parts cover the documents end to end without overlap, since one part's end is the
        // next part's begin. With 10 documents and 4 parts, part 0 gets [0,2), part 1 [2,5), part
        // 2 [5,7) and part 3 [7,10).
        const std::size_t begin = n * static_cast<std::size_t>(AShard) / FindLayout::Shards;
        const std::size_t end = n * static_cast<std::size_t>(AShard + 1) / FindLayout::Shards;
        // DB_CREATE fails on an existing database. DB_NO_TERMLIST leaves out the per-document term
        // lists, and DB_NO_SYNC skips syncing to disk.
        Xapian::WritableDatabase database(ShardPath(AFolder, AShard),
                                          Xapian::DB_CREATE | Xapian::DB_BACKEND_GLASS |
                                              Xapian::DB_NO_TERMLIST | Xapian::DB_NO_SYNC);
        database.begin_transaction(false);
        WriteDocuments(database, ADocuments, begin, end);
        // The count is the total over all parts, which OpenFolder compares with the document count
        // of all the parts opened together.
        if (AShard == 0) {
            database.set_metadata(FindLayout::KeyMetadata, AKey.toStdString());
            database.set_metadata(FindLayout::CountMetadata, std::to_string(n));
            database.set_metadata(FindLayout::MinedMetadata, AMined.toStdString());
        }
        database.commit_transaction();
        database.close();
    } catch (const Xapian::Error& error) {
        AError = QString::fromStdString(error.get_description());
    } catch (const std::exception& error) {
        AError = QString::fromLocal8Bit(error.what());
    }
}
} // namespace

TFindIndex::TFindIndex(std::unique_ptr<TImpl> AImpl) : FImpl(std::move(AImpl)) {}
TFindIndex::~TFindIndex() = default;

// Refusing a folder that already exists means a build never mixes new parts with old ones.
bool TFindIndex::WriteFolder(const std::vector<TFindDocument>& ADocuments, const QString& AFolder,
                             const QString& AKey, QString& AError) {
    if (QFileInfo::exists(AFolder)) {
        AError = QStringLiteral("%1 exists already").arg(AFolder);
        return false;
    }
    if (!CreateFolderPath(AFolder, &AError))
        return false;
    // The parts are written at once, one a core: Xapian takes documents one at a time.
    std::array<QString, FindLayout::Shards> errors;
    std::vector<std::thread> writers;
    // The lambdas capture by reference. Each thread writes only its own slot of errors, and no
    // slot is read until every thread is joined.
    for (int shard = 1; shard < FindLayout::Shards; ++shard)
        writers.emplace_back(
            [&, shard] { WriteShard(ADocuments, AFolder, shard, AKey, QString(), errors[shard]); });
    // Part 0 runs on the calling thread and alone takes the mined abbreviations; the others get an
    // empty text.
    WriteShard(ADocuments, AFolder, 0, AKey, FindLayout::MinedAbbreviationText(ADocuments),
               errors[0]);
    for (std::thread& writer : writers)
        writer.join();
    // The first error in part order is reported, even when several parts failed.
    for (const QString& error : errors)
        if (!error.isEmpty()) {
            AError = error;
            return false;
        }
    return true;
}

// The index keeps no key, so OpenFolder's key check never applies to it.
std::unique_ptr<TFindIndex>
TFindIndex::BuildInMemory(const std::vector<TFindDocument>& ADocuments) {
    auto impl = std::make_unique<TImpl>();
    impl->InMemory = true;
    // A private folder on the memory file system (else the temporary folder), removed with the
    // index, keeps everything an index on disk has, the spelling table included.
    for (const QString& base : {QStringLiteral("/dev/shm"), QDir::tempPath()}) {
        auto folder =
            std::make_unique<QTemporaryDir>(base + QStringLiteral("/tabulon-find-XXXXXX"));
        // A QTemporaryDir that goes out of scope here removes its folder, so a failed attempt
        // leaves nothing behind before the next base is tried.
        if (!folder->isValid())
            continue;
        const QString path = folder->filePath(QStringLiteral("index"));
        QString error;
        if (!WriteFolder(ADocuments, path, QString(), error))
            continue;
        try {
            impl->Database = OpenShards(path);
            // Moving the folder into impl ties its removal to the index's lifetime.
            impl->TemporaryFolder = std::move(folder);
            impl->ReadVocabulary();
            return std::unique_ptr<TFindIndex>(new TFindIndex(std::move(impl)));
        } catch (const Xapian::Error&) {
        }
    }
    // When neither folder works, Xapian's memory backend is used. It keeps no spelling table, no
    // key and no count, only the mined abbreviations.
    Xapian::WritableDatabase database(std::string(), Xapian::DB_BACKEND_INMEMORY);
    WriteDocuments(database, ADocuments, 0, ADocuments.size());
    database.set_metadata(FindLayout::MinedMetadata,
                          FindLayout::MinedAbbreviationText(ADocuments).toStdString());
    database.commit();
    impl->Database = database;
    impl->ReadVocabulary();
    return std::unique_ptr<TFindIndex>(new TFindIndex(std::move(impl)));
}

// Any Xapian or standard exception becomes AError and a null result, so callers only check the
// pointer.
std::unique_ptr<TFindIndex> TFindIndex::OpenFolder(const QString& AFolder, const QString& AKey,
                                                   QString& AError) {
    try {
        auto impl = std::make_unique<TImpl>();
        impl->Database = OpenShards(AFolder);
        const Xapian::Database& database = impl->Database;
        // An index built from other data is turned down, even when it is complete.
        if (database.get_metadata(FindLayout::KeyMetadata) != AKey.toStdString()) {
            AError = QStringLiteral("the index was made from other data");
            return nullptr;
        }
        const std::string count = database.get_metadata(FindLayout::CountMetadata);
        // A folder whose writing stopped partway has a count on part 0 that does not match, or no
        // count at all. For example, a stored "5000" against 3750 documents opened means the index
        // is incomplete.
        if (count.empty() || std::to_string(database.get_doccount()) != count) {
            AError = QStringLiteral("the index is incomplete");
            return nullptr;
        }
        // Read the last document and a posting list through, so that a damaged file shows now
        // and not at the first search.
        if (database.get_doccount() > 0) {
            (void)database.get_document(database.get_lastdocid()).get_data();
            Xapian::Enquire probe(database);
            probe.set_query(Xapian::Query(FindLayout::CodePrefix + std::string("A00")));
            (void)probe.get_mset(0, 1);
            (void)database.get_spelling_suggestion("diabetis");
        }
        impl->ReadVocabulary();
        return std::unique_ptr<TFindIndex>(new TFindIndex(std::move(impl)));
    } catch (const Xapian::Error& error) {
        AError = QString::fromStdString(error.get_description());
    } catch (const std::exception& error) {
        AError = QString::fromLocal8Bit(error.what());
    }
    return nullptr;
}

// A missing mined entry reads as an empty string. The built-in synonyms are added before the mined
// ones.
void TFindIndex::TImpl::ReadVocabulary() {
    Mined =
        ParseFindSynonyms(QString::fromStdString(Database.get_metadata(FindLayout::MinedMetadata)),
                          nullptr, TFindVocabulary::Mined);
    Vocabulary.Add(FindSynonyms());
    Vocabulary.Add(Mined);
}

// The speller is built on the first call and kept in FSpeller for later calls. Words from the
// index's spelling table carry their stored frequency, and synonym words get 1, passing the same
// length and digit filter as TermsOf.
const TFindSpeller& TFindIndex::TImpl::Speller() const {
    if (FSpeller)
        return *FSpeller;
    FSpeller = std::make_unique<TFindSpeller>();
    try {
        for (auto it = Database.spellings_begin(); it != Database.spellings_end(); ++it)
            FSpeller->AddWord(QString::fromStdString(*it), static_cast<int>(it.get_termfreq()));
    } catch (const Xapian::UnimplementedError&) {
        // Xapian's own memory backend keeps no spelling table.
    }
    for (const std::vector<TFindSynonym>* list :
         {&FindSynonyms(), static_cast<const std::vector<TFindSynonym>*>(&Mined)})
        for (const TFindSynonym& entry : *list)
            for (const QString& word : entry.Words)
                if (word.size() > 2 && !word[0].isDigit())
                    FSpeller->AddWord(word, 1);
    FSpeller->SetKnownWords(MedicalWords());
    return *FSpeller;
}

// Xapian's document count is cast to int without a range check.
int TFindIndex::DocumentCount() const {
    return static_cast<int>(FImpl->Database.get_doccount());
}
bool TFindIndex::InMemory() const {
    return FImpl->InMemory;
}
