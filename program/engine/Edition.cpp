/*
 * Keeps the edition in use as gCurrent, which points into the list of edition files loaded in this
 * process or is null for the embedded edition. UseEditionFile loads a file, builds a resource
 * table whose entries point at the file's data set bytes, and makes that file current. While
 * gCurrent is null, the readers here fall back to the embedded facts and resources.
 */
#include "engine/Edition.h"

#include "engine/BuildConfig.h"
#include "engine/EngineGlobals.h"

#include <memory>
#include <vector>

namespace {

struct TLoadedEdition {
    QString File;
    TEditionContents Contents;
    std::vector<TEmbeddedResource> Table;
};

// Every edition file chosen in this process stays in memory to its end: start-up's streams are
// views of these bytes, and a loader of an earlier start may still be reading them.
std::vector<std::unique_ptr<TLoadedEdition>>& Loaded() {
    static auto* editions = new std::vector<std::unique_ptr<TLoadedEdition>>();
    return *editions;
}

const TLoadedEdition* gCurrent = nullptr;

TEditionFacts& EmbeddedFacts() {
    // Allocated once and never freed, like the loaded editions, so the facts stay valid to the end
    // of the process.
    static auto* facts = new TEditionFacts{QStringLiteral(TABULON_DATA_YEAR),
                                           DefaultEffectiveDate(QStringLiteral(TABULON_DATA_YEAR)),
                                           {},
                                           QStringLiteral("the build")};
    return *facts;
}

} // namespace

const TEditionFacts& CurrentEditionFacts() {
    return gCurrent ? gCurrent->Contents.Facts : EmbeddedFacts();
}

QString CurrentEditionFile() {
    return gCurrent ? gCurrent->File : QString();
}

TEditionFacts EmbeddedEditionFacts() {
    return EmbeddedFacts();
}

bool UseEditionFile(const QString& APath, QString& AError) {
    std::optional<TEditionContents> contents = LoadEditionFile(APath, AError);
    if (!contents) {
        // A refused file switches back to the embedded edition, even when another edition file was
        // in use before.
        UseEmbeddedEdition();
        return false;
    }
    auto edition = std::make_unique<TLoadedEdition>();
    edition->File = APath;
    edition->Contents = std::move(*contents);
    for (const TDataSetInfo& info : DataSetTable()) {
        const auto& stream = edition->Contents.DataSets[static_cast<int>(info.Id)];
        // The entries point into the vectors of Contents, which the unique_ptr keeps in place when
        // the edition moves into Loaded.
        edition->Table.push_back({info.ResourceName, stream.data(), stream.data() + stream.size()});
    }
    gCurrent = edition.get();
    Loaded().push_back(std::move(edition));
    DataYear = gCurrent->Contents.Facts.Year;
    return true;
}

void UseEmbeddedEdition() {
    gCurrent = nullptr;
    DataYear = EmbeddedFacts().Year;
}

std::span<const TEmbeddedResource> ResourcesInUse() {
    return gCurrent ? std::span<const TEmbeddedResource>(gCurrent->Table) : EmbeddedResources();
}
