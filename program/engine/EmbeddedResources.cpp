/*
 * Finds the first resource listed by ResourcesInUse whose name matches AName, ignoring case;
 * nullptr when none does.
 */
#include "engine/EmbeddedResources.h"

#include "engine/Edition.h"

const TEmbeddedResource* FindEmbeddedResource(const QString& AName) {
    for (const TEmbeddedResource& resource : ResourcesInUse())
        if (AName.compare(QLatin1String(resource.Name), Qt::CaseInsensitive) == 0)
            return &resource;
    return nullptr;
}
