// Minimal form until the save-data manager lands: the splash's automatic load is logged and nothing is
// read. With the manager, this calls its Load with the automatic flag; completion raises event 16.
#include "framework/flow/Framework.h"
#include "BootScreens.h"

void feStartAutoLoad() {
    if (gFramework)
        gFramework->DebugPrintf("autoload: no save-data manager yet\n");
}
