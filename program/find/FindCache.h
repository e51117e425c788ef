// Where the find index comes from at start. First from the folder the build wrote it to and the
// install put beside the program (read only: opened, never written, never cleaned), when it was
// made for the same key; else from the user's cache folder, in a folder named by a key made of
// the edition, a hash of the embedded data sets and of the synonym list, and the layout version.
// The cache serves edition files and builds that came without the prebuilt index: a cache made
// from other data, or damaged, is discarded and built again; a new index is written into a
// temporary folder and renamed into place, so two programs starting at once never see half an
// index; a cache folder that cannot be written gives an index in memory.
//
// Each index folder (an "entry", in the cache and in the prebuilt folder alike) holds
//   tabulon-find-entry  the marker, written before anything else: the line "Tabulon find index",
//                       then key=, origin= (FindDataOrigin), pid=, host= and started= (UTC,
//                       ISO 8601) of the build, values percent-encoded;
//   db/                 the Xapian database (TFindIndex::WriteFolder);
//   checksums           "CRC32 SIZE PATH" for every file of db/, checked whenever the entry is
//                       opened, so that an entry with a byte changed is never served.
// The cache is cleaned of our own entries only, real folders directly in it, named index-* or
// .build-* and holding the marker (symbolic links are never followed, whatever they point to):
// the indexes that the same data origin had before (each edition keeps its own), and build
// folders left by builds that were killed (their process, on this machine, has gone) or given up
// (started over an hour ago). The one folder replaced without its marker is the entry of the very
// key being opened when it cannot be used: its name holds a hash of the data sets, so it is an
// entry of ours whose marker was damaged.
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

// Where the data sets in use come from, as the cache tells editions apart: "embedded", or
// "edition file " and the edition file's absolute path. A new index of an origin replaces the
// older index of that origin only.
QString FindDataOrigin();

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
// there, as the index of the data origin AOrigin. Messages for the user (a prebuilt index that
// cannot be opened, a damaged cache discarded, a folder that cannot be written) go to AMessages.
TFindIndexOutcome OpenOrBuildFindIndex(const QString& ACacheFolder, const QString& AKey,
                                       const TFindDocumentSource& ASource,
                                       const TFindMessageSink& AMessages,
                                       const QStringList& APrebuiltFolders = {},
                                       const QString& AOrigin = FindDataOrigin());

// Writes the index of ADocuments for AKey into AFolder the way the build does for the install:
// as the entry FindIndexEntryName(AKey), written beside it first and then renamed into place,
// replacing the entry of that key and removing the entries of other keys of the same data origin
// that an earlier build left there. False, with the reason in AError, when it cannot be written
// (nothing is left half-written).
bool WritePrebuiltFindIndex(const QString& AFolder, const QString& AKey,
                            const std::vector<TFindDocument>& ADocuments, QString& AError);
