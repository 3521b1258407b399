// Minimal form until particles and the debug screen land.
#include "framework/Framework.h"
#include "framework/Services.h"
#include "host/Log.h"

bool fwDrawParticles() { return false; }
void fwDebugScreenPrint(const char *line1, const char *line2, const char *line3) {
    host::hostLog("%s\n%s\n%s\n", line1, line2, line3);
}
