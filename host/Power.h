// Power lock counter and the volatile memory block.
#pragma once

#include <cstdint>

namespace host {

// The power lock keeps the console awake across disc access, saves and launches. It is a counter that
// never goes below 0 and crosses a hand-over (the next module releases the lock the launcher took).
void hostPowerLock();
void hostPowerUnlock();
int hostPowerLockCount();
void hostPowerSetLockCount(int count); // module entry: the count inherited from the previous module

// The volatile block: 4 MB the system lends to a game while no dialog or suspend needs it.
constexpr int32_t kVolatileMemorySize = 4 * 1024 * 1024;
// Returns 0 and the block, or a negative error (already locked, or refused by a test).
int hostVolatileMemLock(void **address, int32_t *size);
void hostVolatileMemUnlock(); // the contents are poisoned: nothing may rely on them after release
void hostVolatileSetRefused(bool refused);

} // namespace host
