/*
 * Fills gThuldraSounds from THULDRA.SR. For each listed code without a sample it reads member
 * thld_XX.wav and its sound parameters, then passes them to ThuldraSetSample, which converts them
 * into the code's own sample vector. The read buffer is freed afterwards.
 */
#include "ThuldraLoad.h"

#include <cstdio>
#include <cstdlib>

#include "ThuldraSamples.h"
#include "framework/files/ResourceArchive.h"
#include "framework/flow/Framework.h"

namespace {

void logLine(const char *text) {
    if (gFramework)
        gFramework->DebugPrintf("%s\n", text);
}

} // namespace

int LoadThuldraSamples() {
    if (srOpenArchive("THULDRA.SR") < 0) {
        logLine("THULDRA.SR: the sample archive cannot be opened; the game runs without its sounds");
        return 0;
    }
    int loaded = 0;
    for (uint8_t code : kThuldraSampleCodes) {
        // Codes that already have a sample are skipped, so another call only fills gaps.
        if (!gThuldraSounds.sounds[code].samples.empty())
            continue;
        char name[16];
        // For example, code 0x1A opens thld_1a.wav.
        std::snprintf(name, sizeof name, "thld_%02x.wav", unsigned(code));
        const int h = srOpen(name);
        if (h < 0)
            continue;
        uint8_t *bytes = nullptr;
        int32_t size = 0;
        int channels = 0, rate = 0, bits = 0, kind = 0;
        srReadAll(h, &bytes, &size);
        srGetSoundInfo(h, &channels, &rate, &bits, &kind);
        srClose(h);
        if (ThuldraSetSample(code, bytes, size, rate, bits)) {
            ++loaded;
        } else {
            char text[128];
            std::snprintf(text, sizeof text, "THULDRA.SR: %s: %d bytes at %d Hz and %d bits cannot be played",
                          name, int(size), rate, bits);
            logLine(text);
        }
        std::free(bytes);
    }
    return loaded;
}
