/*
 * Builds the search dialog for a TSearchWindow kind and hands each dialog the message service. The
 * caller owns the result, and gets null where no window can be made.
 */
#include "windows/SearchWindows.h"

#include "engine/Accounts.h"
#include "engine/EngineGlobals.h"
#include "windows/AdministratorTool.h"
#include "windows/AlphaSearch.h"
#include "windows/ChapterSearch.h"
#include "windows/DrugNeopSearch.h"
#include "windows/Favorites.h"
#include "windows/Find.h"
#include "windows/KeywordSearch.h"

namespace {

// The two alphabetic indexes share one dialog class and differ only in FType, a TTermData value;
// TableSearch does the same for the two tables.
std::unique_ptr<QDialog> AlphaSearch(int AType, TMessageService& AMessages) {
    auto window = std::make_unique<TfrmAlphaSearch>(AMessages);
    window->FType = AType;
    return window;
}

std::unique_ptr<QDialog> TableSearch(int AType, TMessageService& AMessages) {
    auto window = std::make_unique<TfrmDrugNeopSearch>(AMessages);
    window->FType = AType;
    return window;
}

} // namespace

std::unique_ptr<QDialog> CreateSearchWindow(TSearchWindow AKind, TMessageService& AMessages) {
    switch (AKind) {
    case TSearchWindow::KeywordSearch: {
        auto window = std::make_unique<TfrmKeyWordSearch>(AMessages);
        window->FInitType = TViewerStart::KeywordSearch;
        return window;
    }
    case TSearchWindow::ChapterBrowser:
        return std::make_unique<TfrmChapterSearch>(AMessages);
    case TSearchWindow::FindCode:
        return std::make_unique<TfrmFind>(AMessages);
    case TSearchWindow::Favorites:
        // Favorites needs a loaded account; without one the factory returns null instead of a
        // window.
        if (!CurrentAccount || !CurrentAccount->IsLoaded())
            return nullptr;
        return std::make_unique<TfrmFavorites>(AMessages, *CurrentAccount);
    case TSearchWindow::DiseaseIndex:
        return AlphaSearch(TTermData::DiseaseIndex, AMessages);
    case TSearchWindow::ExternalIndex:
        return AlphaSearch(TTermData::ExternalIndex, AMessages);
    case TSearchWindow::DrugTable:
        return TableSearch(TTermData::DrugTable, AMessages);
    case TSearchWindow::NeoplasmTable:
        return TableSearch(TTermData::NeoplasmTable, AMessages);
    case TSearchWindow::AdministratorTool:
        return std::make_unique<TfrmAdministratorTool>(AMessages);
    }
    // Reached only for a value outside the enumerators handled above.
    return nullptr;
}
