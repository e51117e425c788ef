/*
 * Adds to the global code-keyword and keyword-reference lists through two hash indexes built from
 * their current contents. CodeEntry finds or appends the entry for a code. CountKeyword finds a
 * keyword by its sort key and counts a use, or appends it with a count of 1. Finish sorts the
 * reference list by key in descending order unless it is marked as sorted; appending a new keyword
 * clears that mark, and the destructor calls Finish.
 */
#include "engine/KeywordListBuilder.h"

#include "engine/EngineGlobals.h"

#include <algorithm>

TKeywordListBuilder::TKeywordListBuilder() {
    CreateGlobalContainers();
    FCodes.reserve(static_cast<qsizetype>(CodeKeywordsList->size()));
    for (const auto& entry : *CodeKeywordsList)
        if (!FCodes.contains(entry->FCode)) // the first entry of a code wins
            FCodes.insert(entry->FCode, entry.get());
    FRefs.reserve(static_cast<qsizetype>(KeywordRefList->size()));
    for (const auto& ref : *KeywordRefList)
        FRefs.insert(ref->FUpperKey, ref.get());
}

TKeywordListBuilder::~TKeywordListBuilder() {
    Finish();
}

TCodeKeywords* TKeywordListBuilder::CodeEntry(const QString& ACode) {
    // For a new code, operator[] inserts a null slot, which is filled just below with the appended
    // entry.
    TCodeKeywords*& slot = FCodes[ACode];
    if (!slot) {
        auto entry = std::make_unique<TCodeKeywords>();
        entry->FCode = ACode;
        slot = entry.get();
        CodeKeywordsList->push_back(std::move(entry));
    }
    return slot;
}

void TKeywordListBuilder::CountKeyword(const QString& AKeyword) {
    QString key = KeywordSortKey(AKeyword);
    TKeywordsRef*& slot = FRefs[key];
    // For a key already present, only the count rises; the spelling stored first stays as
    // FKeyWord.
    if (slot) {
        ++slot->FRefCount;
        return;
    }
    auto entry = std::make_unique<TKeywordsRef>();
    entry->FKeyWord = AKeyword;
    entry->FRefCount = 1;
    entry->FUpperKey = std::move(key);
    slot = entry.get();
    KeywordRefList->push_back(std::move(entry));
    FSorted = false;
}

void TKeywordListBuilder::Reserve(qsizetype AKeywords) {
    FRefs.reserve(FRefs.size() + AKeywords);
}

void TKeywordListBuilder::Finish() {
    if (FSorted)
        return;
    // Keys are distinct, so any sort gives the one order a sorted insertion would have built.
    std::sort(KeywordRefList->begin(), KeywordRefList->end(), [](const auto& A, const auto& B) {
        // Comparing with > 0 gives descending order of FUpperKey.
        return A->FUpperKey.compare(B->FUpperKey, Qt::CaseSensitive) > 0;
    });
    FSorted = true;
}
