/*
 * Numbers words with an open-addressing hash table whose slots point into one character buffer,
 * and gathers per-word lists of numbered items as pending pairs that a counting sort packs into
 * one array with offsets. Intersection walks the shortest list and gallops through the others; the
 * two number-list operations expect ascending input.
 */
#include "windows/logic/WordTable.h"

#include <QHashFunctions>

#include <algorithm>
#include <cassert>

namespace {
constexpr std::uint32_t kNone = ~std::uint32_t{0};
}

// ---- TWordTable ------------------------------------------------------------------------------

QStringView TWordTable::Word(std::uint32_t AId) const {
    // AId must be below Size(): for words "AB" then "C", FChars is ABC, FStarts 0, 2, 3, and word
    // 1 is FChars[2, 3).
    return QStringView(FChars.data() + FStarts[AId], FStarts[AId + 1] - FStarts[AId]);
}

std::size_t TWordTable::SlotOf(QStringView AWord, std::size_t AHash) const {
    // The mask needs a power-of-two slot count, which Grow keeps: 64, then doubling.
    const std::size_t mask = FSlots.size() - 1;
    const auto hash = static_cast<std::uint32_t>(AHash);
    // Linear probing returns the slot holding AWord or the first free one; it ends because Add
    // keeps at least half the slots free.
    for (std::size_t slot = AHash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = FSlots[slot];
        if (entry == 0)
            return slot;
        if (FHashes[entry - 1] == hash) {
            const QStringView word = Word(entry - 1);
            if (word.size() == AWord.size() &&
                std::equal(word.utf16(), word.utf16() + word.size(), AWord.utf16()))
                return slot;
        }
    }
}

std::uint32_t TWordTable::Find(QStringView AWord) const {
    // Before the first Add there are no slots to probe.
    if (FSlots.empty())
        return NotFound;
    const std::uint32_t entry = FSlots[SlotOf(AWord, qHash(AWord))];
    return entry == 0 ? NotFound : entry - 1;
}

std::uint32_t TWordTable::Add(QStringView AWord) {
    // At most half the slots in use keeps the probe sequences short.
    if ((Size() + 1) * 2 > FSlots.size())
        Grow();
    // The first Add grows 0 slots to 64; the table doubles when a 33rd word would be added, and
    // may grow even when AWord is already present.
    const std::size_t hash = qHash(AWord);
    const std::size_t slot = SlotOf(AWord, hash);
    if (FSlots[slot] != 0)
        return FSlots[slot] - 1;
    const std::uint32_t id = Size();
    FChars.insert(FChars.end(), AWord.utf16(), AWord.utf16() + AWord.size());
    FStarts.push_back(static_cast<std::uint32_t>(FChars.size()));
    FHashes.push_back(static_cast<std::uint32_t>(hash));
    // Slot entries are numbers plus one, so that 0 can mark a free slot.
    FSlots[slot] = id + 1;
    return id;
}

void TWordTable::Grow() {
    // Slots are found again from the kept hashes: the low bits of the full hash place a word, and
    // they are the same in its 32-bit copy as long as the table has fewer than 2^32 slots.
    std::vector<std::uint32_t> old = std::move(FSlots);
    FSlots.assign(std::max<std::size_t>(64, old.size() * 2), 0);
    const std::size_t mask = FSlots.size() - 1;
    for (const std::uint32_t entry : old) {
        if (entry == 0)
            continue;
        std::size_t slot = FHashes[entry - 1] & mask;
        while (FSlots[slot] != 0)
            slot = (slot + 1) & mask;
        FSlots[slot] = entry;
    }
}

// FSlots keeps its size: the probe mask depends on it.
void TWordTable::Squeeze() {
    FChars.shrink_to_fit();
    FStarts.shrink_to_fit();
    FHashes.shrink_to_fit();
}

// ---- TPostingLists ---------------------------------------------------------------------------

void TPostingLists::Add(std::uint32_t AWord, std::uint32_t ANumber, std::uint32_t ABits) {
    if (AWord >= FLastPending.size())
        FLastPending.resize(std::max<std::size_t>(AWord + 1, FLastPending.size() * 2), kNone);
    const std::uint32_t last = FLastPending[AWord];
    // A repeat of a word's latest number merges its bits into that item instead of adding another.
    if (last != kNone && NumberOf(FPending[last].Item) == ANumber) {
        FPending[last].Item |= ABits;
        return;
    }
    assert(last == kNone || NumberOf(FPending[last].Item) < ANumber);
    FLastPending[AWord] = static_cast<std::uint32_t>(FPending.size());
    // The packing needs ANumber below 2^24 and ABits within eight bits: number 5 with bits 0x3
    // gives item 0x503.
    FPending.push_back({AWord, (ANumber << BitCount) | ABits});
}

void TPostingLists::Finish(std::uint32_t AWordCount) {
    // A counting sort by word keeps each word's items in the order they were added: ascending.
    FOffsets.assign(AWordCount + 1, 0);
    // Counts go to word + 1 so that the running sums turn them into start offsets: pending words
    // 2, 0, 2 with AWordCount 3 give counts 0, 1, 0, 2 and offsets 0, 1, 1, 3. Every pending word
    // must be below AWordCount.
    for (const TPending& pending : FPending)
        ++FOffsets[pending.Word + 1];
    for (std::uint32_t word = 0; word < AWordCount; ++word)
        FOffsets[word + 1] += FOffsets[word];
    FItems.resize(FPending.size());
    std::vector<std::uint32_t> next(FOffsets.begin(), FOffsets.end() - 1);
    for (const TPending& pending : FPending)
        FItems[next[pending.Word]++] = pending.Item;
    // The building storage is released once the packed lists hold everything.
    FPending = {};
    FLastPending = {};
}

std::span<const std::uint32_t> TPostingLists::Of(std::uint32_t AWord) const {
    // Words at or past AWordCount, and any word before Finish, get an empty list.
    if (AWord + 1 >= FOffsets.size())
        return {};
    return std::span<const std::uint32_t>(FItems.data() + FOffsets[AWord],
                                          FOffsets[AWord + 1] - FOffsets[AWord]);
}

// ---- set operations --------------------------------------------------------------------------

namespace {

// The first position at or after AFrom whose number is not below ANumber (AList.size() if none):
// doubling steps, then a binary search within the last step.
std::size_t Gallop(std::span<const std::uint32_t> AList, std::size_t AFrom, std::uint32_t ANumber) {
    // low is one past the last position known to be below ANumber, high the next position probed:
    // AFrom, then 1, 3, 7 past it. For numbers 1 to 9 from position 0 and ANumber 6, probes at 0,
    // 1, 3 and 7 leave [4, 7), where the binary search finds position 5.
    std::size_t step = 1, low = AFrom, high = AFrom;
    while (high < AList.size() && TPostingLists::NumberOf(AList[high]) < ANumber) {
        low = high + 1;
        high += step;
        step *= 2;
    }
    high = std::min(high, AList.size());
    return static_cast<std::size_t>(
        std::lower_bound(AList.begin() + static_cast<std::ptrdiff_t>(low),
                         AList.begin() + static_cast<std::ptrdiff_t>(high), ANumber,
                         [](std::uint32_t AItem, std::uint32_t AValue) {
                             return TPostingLists::NumberOf(AItem) < AValue;
                         }) -
        AList.begin());
}

} // namespace

std::vector<std::uint32_t> IntersectPostings(std::vector<std::span<const std::uint32_t>> ALists) {
    std::vector<std::uint32_t> result;
    if (ALists.empty())
        return result;
    // ALists is taken by value, so sorting it leaves the caller's vector alone; an empty list
    // leads and ends the work at once.
    std::sort(ALists.begin(), ALists.end(),
              [](const auto& A, const auto& B) { return A.size() < B.size(); });
    // The cursors only move forward, as the lead's numbers ascend; at[0] is unused.
    std::vector<std::size_t> at(ALists.size(), 0);
    for (const std::uint32_t item : ALists[0]) {
        const std::uint32_t number = TPostingLists::NumberOf(item);
        std::uint32_t bits = TPostingLists::BitsOf(item);
        bool everywhere = true;
        for (std::size_t list = 1; list < ALists.size() && everywhere; ++list) {
            at[list] = Gallop(ALists[list], at[list], number);
            everywhere = at[list] < ALists[list].size() &&
                         TPostingLists::NumberOf(ALists[list][at[list]]) == number;
            if (everywhere)
                bits &= TPostingLists::BitsOf(ALists[list][at[list]]);
        }
        if (everywhere)
            result.push_back((number << TPostingLists::BitCount) | bits);
    }
    return result;
}

std::vector<std::uint32_t> UniteNumbers(const std::vector<std::uint32_t>& A,
                                        const std::vector<std::uint32_t>& B) {
    std::vector<std::uint32_t> result;
    result.reserve(A.size() + B.size());
    // For ascending inputs without repeats, a number in both comes out once.
    std::set_union(A.begin(), A.end(), B.begin(), B.end(), std::back_inserter(result));
    return result;
}

std::vector<std::uint32_t> IntersectNumbers(const std::vector<std::uint32_t>& A,
                                            const std::vector<std::uint32_t>& B) {
    std::vector<std::uint32_t> result;
    std::set_intersection(A.begin(), A.end(), B.begin(), B.end(), std::back_inserter(result));
    return result;
}
