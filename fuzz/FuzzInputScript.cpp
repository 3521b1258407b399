// The headless input script: sections, times (written and relative), commands and their arguments. The
// first input byte picks the run of the module the script is read for.
#include <cstring>

#include "FuzzSupport.h"
#include "host/Script.h"

std::vector<FuzzBytes> qvlFuzzSeeds() {
    const char *const scripts[] = {
        "# boot, then the wheel\n10 press START\n+6 release START\n[VOSH_FE]\n+30 tap RIGHT 4\n",
        "[*]\n1 unplug\n+2 plug\n[VOSH_FE#2]\n5 dialog yes\n6 suspend\n+60 resume\n[QUELLMAW]\n9 home\n",
        "100 tap CROSS CIRCLE\n+1 release ALL\n+0 disc-out\n+90 disc-in\n200 stick 0 255\n",
        "bad\n+ press\n12 press NOTHING\n[VOSH_FE#0]\n99999999999 home\n",
    };
    std::vector<FuzzBytes> seeds;
    for (const char *s : scripts) {
        FuzzBytes seed{2};
        seed.insert(seed.end(), s, s + std::strlen(s));
        seeds.push_back(seed);
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    host::hostScriptClear();
    const int errors = host::hostScriptLoadText(text, "VOSH_FE", 1 + data[0] % 4, "fuzz");
    FUZZ_CHECK(errors >= 0);
    uint32_t last = 0;
    for (const host::ScriptEvent &e : host::hostScriptPendingEvents()) {
        // Events run in time order, and no time goes past the script's last vertical blank (a tap's
        // release may follow it by the longest tap).
        FUZZ_CHECK(e.vblank >= last && e.vblank <= host::kScriptLastVblank + 100000);
        FUZZ_CHECK(e.x >= 0 && e.x <= 255 && e.y >= 0 && e.y <= 255);
        last = e.vblank;
    }
    host::hostScriptClear();
    return 0;
}
