// What the framework core asks of the archive, the loading icon and the font at start-up and around
// loading.
#include "framework/text/Font.h"
#include "framework/text/FontData.h"
#include "framework/flow/PSPFramework.h"
#include "ResourceArchive.h"
#include "framework/flow/Services.h"
#include "UiResources.h"

namespace {
// The platform font lives as long as the module.
PSPFont gPlatformFont;
} // namespace

bool fwOpenUiArchive() { return srOpenArchive("UI.SR") >= 0; }

void fwSetArchiveAsyncMode(bool keepScreenAlive) { srSetAsyncMode(keepScreenAlive ? 1 : 0); }

void fwLoadingIconStart() {
    gLoadingIcon.Start();
    gLoadingIcon.Show();
}

void fwLoadingIconAdvance() { gLoadingIcon.Advance(); }

void fwLoadingIconStop() { gLoadingIcon.Stop(); }

void fwAttachFont() {
    Font::Attach(&gPlatformFont, gFontBlock, gFontBlockSize);
    if (auto *platform = dynamic_cast<PSPFramework *>(gFramework))
        platform->platformFont = &gPlatformFont;
    if (gFramework)
        gFramework->font = &gPlatformFont;
}
