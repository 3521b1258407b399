/*
 * Hands out the framework's volatile block only when a framework exists, holds the block, and its
 * size covers the request.
 */
#include "VolatileBlock.h"

#include "framework/flow/Framework.h"

void *VolatileBlockFor(size_t bytes) {
    if (!gFramework || !gFramework->HasVolatileMemory() || !gFramework->volatileAddress ||
        gFramework->volatileSize < 0 || size_t(gFramework->volatileSize) < bytes)
        return nullptr;
    return gFramework->volatileAddress;
}
