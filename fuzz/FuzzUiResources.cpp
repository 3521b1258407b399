// "UI.SR": the menu pictures, the loading-icon sheet and the four UI clips, loaded and then used (the icon
// animated, every clip played through the framework's audio callback).
#include "FuzzSupport.h"
#include "framework/files/ResourceArchive.h"
#include "framework/files/UiResources.h"
#include "framework/flow/PSPFramework.h"
#include "testkit/common/ArchiveWriter.h"
#include "testkit/common/FrontEndFixtures.h"
#include "testkit/common/UiFixtures.h"

std::vector<FuzzBytes> qvlFuzzSeeds() {
    std::vector<testkit::SrEntrySpec> stereo = testkit::makeUiArchiveEntries();
    for (auto &entry : stereo)
        if (entry.name == "popup.wav")
            entry.channels = 2;
    return {testkit::buildSrArchive(testkit::makeUiArchiveEntries()), testkit::buildSrArchive(stereo, 96)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    PSPFramework &fw = fuzz::framework();
    fuzz::writeFile(fuzz::discFile("UI.SR"), data, size);
    srCloseArchive();
    LoadUiResources();
    gLoadingIcon.Start();
    gLoadingIcon.Show();
    for (int tick = 0; tick < 30; ++tick)
        gLoadingIcon.Advance();
    gLoadingIcon.Stop();
    fw.exitRequested = 0;
    fw.paused = 1;
    std::vector<int16_t> out(2 * 1024);
    for (int clip = kUiBackButtonClip; clip <= kUiScrollClip; ++clip) {
        fw.PlayUiSound(clip);
        for (int mix = 0; mix < 4; ++mix)
            fw.MixAudio(out.data(), out.data() + 1, 1024, 2);
    }
    fw.PlayUiSound(-1);
    fw.paused = 0;
    // The pictures' layers belong to the framework's list for the life of a module; here they go.
    for (int i = kUiPauseMenu; i <= kUiPauseHighlight; ++i)
        if (Layer *layer = GetUiResourceLayer(i)) {
            fw.RemoveLayer(layer);
            delete layer;
        }
    srCloseArchive();
    return 0;
}
