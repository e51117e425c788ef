// Where the find index comes from at start. First from the folder the build wrote it to and the
// install put beside the program (read only: opened, never written, never cleaned), when it was
// made for the same key; else from the user's cache folder, in a folder named by a key made of
// the edition, a hash of the embedded data sets and of the synonym list, and the layout version.
// The cache serves edition files and builds that came without the prebuilt index: a cache made
// from other data, or damaged, is discarded and built again; a new index is written into a
// temporary folder and renamed into place, so two programs starting at once never see half an
// index; a cache folder that cannot be written gives an index in memory.
#pragma once

#include "find/FindIndex.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// $XDG_CACHE_HOME/tabulon/find (XDG_CACHE_HOME defaults to ~/.cache).
QString FindCacheFolder();

// The folders that may hold the index the build made for the embedded data sets, in the order
// they are tried, relative to the running executable: share/tabulon/find of the install prefix
// (PREFIX/bin/..), which is also where the build tree puts it for tabulon-cli (program/cli/..),
// and share/tabulon/find beside the executable, where the build tree has it for Tabulon
// (program/).
QStringList PrebuiltFindIndexFolders();

// The key of the index for the data sets embedded in this program.
QString FindIndexKey();

// The name of the folder that holds the index of AKey, in the cache and in a prebuilt folder.
QString FindIndexEntryName(const QString& AKey);

enum class TFindIndexOrigin { Reused, Built, InMemory, Failed, Prebuilt };

struct TFindIndexOutcome {
    std::unique_ptr<TFindIndex> Index;
    TFindIndexOrigin Origin = TFindIndexOrigin::Failed;
};

// The documents to build from, or nothing when they cannot be had (data set failed, stop).
using TFindDocumentSource = std::function<std::optional<std::vector<TFindDocument>>()>;
// Where the messages go (a cache discarded, the fallback to memory); one line each.
using TFindMessageSink = std::function<void(const QString&)>;

// The index for AKey: opened from the first of APrebuiltFolders that holds it (read only), else
// reused from ACacheFolder when valid, else built from ASource (called only then) and written
// there. Messages for the user (a prebuilt index that cannot be opened, a damaged cache
// discarded, a folder that cannot be written) go to AMessages.
TFindIndexOutcome OpenOrBuildFindIndex(const QString& ACacheFolder, const QString& AKey,
                                       const TFindDocumentSource& ASource,
                                       const TFindMessageSink& AMessages,
                                       const QStringList& APrebuiltFolders = {});

// Writes the index of ADocuments for AKey into AFolder the way the build does for the install:
// as FindIndexEntryName(AKey), written beside it first and then renamed into place, replacing
// the entry of that key and removing the entries of other keys that an earlier build left there.
// False, with the reason in AError, when it cannot be written (nothing is left half-written).
bool WritePrebuiltFindIndex(const QString& AFolder, const QString& AKey,
                            const std::vector<TFindDocument>& ADocuments, QString& AError);
