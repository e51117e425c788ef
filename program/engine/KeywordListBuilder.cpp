#include "engine/KeywordListBuilder.h"

#include "engine/EngineGlobals.h"

#include <algorithm>

namespace {

// AText.toUpper(), without the Unicode tables for the usual all-ASCII keyword: only a to z change
// there.
QString UpperKey(const QString& AText) {
    const char16_t* units = reinterpret_cast<const char16_t*>(AText.utf16());
    if (std::any_of(units, units + AText.size(), [](char16_t c) { return c >= 0x80; }))
        return AText.toUpper();
    QString upper(AText.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(upper.data());
    for (qsizetype i = 0; i < AText.size(); ++i)
        out[i] = units[i] >= u'a' && units[i] <= u'z' ? char16_t(units[i] - 32) : units[i];
    return upper;
}

} // namespace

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
    QString key = UpperKey(AKeyword);
    TKeywordsRef*& slot = FRefs[key];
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
        return A->FUpperKey.compare(B->FUpperKey, Qt::CaseSensitive) > 0;
    });
    FSorted = true;
}
