// Minimal form until the game flow (start, pause and exit) lands: pausing sets the flag the loops read.
#include "framework/Framework.h"
#include "host/GraphicsEngine.h"

int Framework::Pause() {
    DebugPrintf("game paused.");
    host::geClearColor(0xff000000u);
    paused = 1;
    return 1;
}

void Framework::Unpause() {
    DebugPrintf("game unpaused.");
    paused = 0;
}
