/*
 * Walks chapters, sections and categories once, counting each level, and adds each category's
 * whole subtree through a recursive node count.
 */
#include "engine/TabularCounts.h"

// A category with two leaf sub-codes counts 1 + 1 + 1 = 3.
static int CountNodes(const TCodeInfo& ACode) {
    int count = 1;
    for (const auto& sub : ACode.FSubCodeList)
        count += CountNodes(*sub);
    return count;
}

TTabularCounts CountTabular(const TOwningList<TChapter>& AChapters) {
    TTabularCounts counts;
    for (const auto& chapter : AChapters) {
        ++counts.Chapters;
        for (const auto& section : chapter->FSubList) {
            ++counts.Sections;
            for (const auto& category : section->FCodeList) {
                ++counts.Categories;
                counts.Codes += CountNodes(*category);
            }
        }
    }
    return counts;
}
