// QVLTEST: the framework's stand-in module for tests (a test scene Game on the real start-up and loops).
#include <cstdio>
#include <cstdlib>

#include "framework/flow/ModuleEntry.h"

// The stand-in plays the part of any game, so it serves every key of the system.
QVL_MODULE_ENTRY_KEYS("delvik", "Thuldra", "ferrond", "Morvane", "Corvadine", "rivulo", "quellmaw", "ulth", "krellos",
                      "Brisko", "drav", "ald", "gridmoor", "Vexaris", "ostrany", "Talmor", "quib", "sollumbra", "sg1",
                      "sg2", "sg3")
