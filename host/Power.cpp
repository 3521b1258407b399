/*
 * Keeps the power lock count and the single volatile block in file-scope globals with no locking.
 * The block is allocated on the first lock and kept for the rest of the run. It is lent to one
 * holder at a time.
 */
#include "Power.h"

#include <cstring>
#include <memory>

namespace host {
namespace {
int gPowerLocks = 0;
bool gVolatileLocked = false;
bool gVolatileRefused = false;
std::unique_ptr<uint8_t[]> gVolatile;
} // namespace

void hostPowerLock() { ++gPowerLocks; }
void hostPowerUnlock() {
    if (gPowerLocks > 0)
        --gPowerLocks;
}
int hostPowerLockCount() { return gPowerLocks; }
// A negative inherited count becomes 0, so the counter never starts below zero.
void hostPowerSetLockCount(int count) { gPowerLocks = count < 0 ? 0 : count; }

int hostVolatileMemLock(void **address, int32_t *size) {
    if (gVolatileLocked || gVolatileRefused)
        return -1;
    if (!gVolatile)
        gVolatile.reset(new uint8_t[kVolatileMemorySize]);
    gVolatileLocked = true;
    if (address)
        *address = gVolatile.get();
    if (size)
        *size = kVolatileMemorySize;
    return 0;
}

void hostVolatileMemUnlock() {
    if (!gVolatileLocked)
        return;
    gVolatileLocked = false;
    // Overwrites the whole block with a fixed byte, so data from one holder does not carry over to
    // the next.
    std::memset(gVolatile.get(), 0xA5, kVolatileMemorySize);
}

void hostVolatileSetRefused(bool refused) { gVolatileRefused = refused; }

} // namespace host
