/*
 * Defines the engine's globals. Both edition years start as the year built into the program, and
 * DataYear alone can later be replaced. Every container pointer and both account pointers start
 * null, each load state starts at LoadNotStarted, and the three settings start at 0.
 * CreateGlobalContainers allocates the containers on demand; the loaders and the keyword builder
 * call it before using them, and a repeated call leaves existing containers in place.
 */
#include "engine/EngineGlobals.h"

#include "engine/Accounts.h"
#include "engine/BuildConfig.h"

QString DataYear = QStringLiteral(TABULON_DATA_YEAR);
const QString ProgramDataYear = QStringLiteral(TABULON_DATA_YEAR);

QString ProgramFolder;
QString SharedDataFolder;
QString UserDataFolder;

TIntroduction* IntroductionData = nullptr;
TChapterList* ChapterList = nullptr;
TAlphaLetterList* DiseaseIndexList = nullptr;
TAlphaLetterList* ExternalIndexList = nullptr;
TAlphaLetterList* DrugTableList = nullptr;
TAlphaLetterList* NeoplasmTableList = nullptr;
TCodeKeywordsList* CodeKeywordsList = nullptr;
TKeywordRefList* KeywordRefList = nullptr;
TSpecialKeywordList* SpecialKeywordList = nullptr;
TShortDescMap* ShortDescMap = nullptr;
QStringList* SearchHistoryList = nullptr;

TLoadState TabularLoadState{LoadNotStarted};
TLoadState DiseaseIndexLoadState{LoadNotStarted};
TLoadState ExternalIndexLoadState{LoadNotStarted};
TLoadState DrugTableLoadState{LoadNotStarted};
TLoadState NeoplasmTableLoadState{LoadNotStarted};
TLoadState KeywordLoadState{LoadNotStarted};
TLoadState ShortDescLoadState{LoadNotStarted};

TAccountList* AccountList = nullptr;
TFavoriteKW* CurrentAccount = nullptr;

int IsAdmin = 0;
int FullScreen = 0;
int ScrollBar = 0;

// Takes the pointer by reference so that the global itself is set; a non-null pointer is never
// replaced, so containers that are already filled keep their contents.
template <class T> static void CreateIfMissing(T*& AContainer) {
    if (!AContainer)
        AContainer = new T();
}

// CurrentAccount is not a container and stays null here.
void CreateGlobalContainers() {
    CreateIfMissing(IntroductionData);
    CreateIfMissing(ChapterList);
    CreateIfMissing(DiseaseIndexList);
    CreateIfMissing(ExternalIndexList);
    CreateIfMissing(DrugTableList);
    CreateIfMissing(NeoplasmTableList);
    CreateIfMissing(CodeKeywordsList);
    CreateIfMissing(KeywordRefList);
    CreateIfMissing(SpecialKeywordList);
    CreateIfMissing(ShortDescMap);
    CreateIfMissing(SearchHistoryList);
    CreateIfMissing(AccountList);
}
