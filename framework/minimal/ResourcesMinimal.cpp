// Minimal form until archives, the loading icon and the font land: nothing is loaded.
#include "framework/Framework.h"
#include "framework/Services.h"
#include "host/Log.h"

void LoadUiResources() {}
bool fwOpenUiArchive() { return false; }
void fwSetArchiveAsyncMode(bool) {}
void fwLoadingIconStart() {}
void fwLoadingIconAdvance() {}
void fwLoadingIconStop() {}
void fwAttachFont() {}
bool fwDrawParticles() { return false; }
void fwDebugScreenPrint(const char *line1, const char *line2, const char *line3) {
    host::hostLog("%s\n%s\n%s\n", line1, line2, line3);
}
