// Minimal form until the debug screen lands.
#include "framework/Framework.h"
#include "framework/Services.h"
#include "host/Log.h"

void fwDebugScreenPrint(const char *line1, const char *line2, const char *line3) {
    host::hostLog("%s\n%s\n%s\n", line1, line2, line3);
}
