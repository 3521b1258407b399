// The front end's sound: a boot run on the demo disc is silent until a sound call, and the calls then
// sound from FE.SR's samples, through the game's mix and the host output (the WAV file of QVL_WAV).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "FrontEndHarness.h"
#include "frontend/toolkit/FrontEndSound.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "host/Options.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The largest sample magnitude of the 16-bit PCM after the 44-byte header, from byte `from` on.
int wavPeak(const std::vector<uint8_t> &wav, size_t from) {
    int peak = 0;
    for (size_t p = std::max<size_t>(from, 44); p + 2 <= wav.size(); p += 2)
        peak = std::max(peak, std::abs(int(int16_t(uint16_t(wav[p] | wav[p + 1] << 8)))));
    return peak;
}

// Peak of one game mix of `frames` stereo frames.
int mixPeak(int frames) {
    alignas(16) static int16_t buffer[2 * 2048];
    std::fill(std::begin(buffer), std::end(buffer), 0);
    gGame->MixAudio(buffer, buffer + 1, frames, 2);
    int peak = 0;
    for (int i = 0; i < 2 * frames; ++i)
        peak = std::max(peak, std::abs(int(buffer[i])));
    return peak;
}

bool screensBuilt(FrontEndHarness &h) {
    return h.Game().soundReady != 0;
}

} // namespace

TEST(FrontEndSound, BootIsSilentUntilACallThenTheCallSoundsInTheOutput) {
    const std::string wav =
        (fs::temp_directory_path() / ("qvl-fe-sound-" + std::to_string(getpid()) + ".wav")).string();
    host::HostOptions &o = host::hostOptionsForTest();
    const std::string savedWav = o.wavPath;
    o.wavPath = wav;
    size_t bootBytes = 0;
    FrontEndHarness::Run(FrontEndDisc::demo(), [&](FrontEndHarness &h) {
        ASSERT_GT(h.StepUntil([&] { return screensBuilt(h); }, 10), 0);
        h.Step(60);
        bootBytes = readBytes(wav).size();
        // The toolkit's calls: a list cursor move, then a screen's closing and opening flash.
        for (int id : {3, 11, 10}) {
            h.Game().PlayUiSound(id);
            h.Step(10);
        }
        h.Step(20);
    });
    o.wavPath = savedWav;
    const std::vector<uint8_t> bytes = readBytes(wav);
    std::remove(wav.c_str());
    ASSERT_GT(bootBytes, 44u + 4 * 2048) << "the boot's output was written";
    ASSERT_GT(bytes.size(), bootBytes);
    EXPECT_EQ(wavPeak(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(bootBytes)), 0), 0)
        << "no call was made during the boot";
    // The demo disc's clips are tones of amplitude 6,000 (3,000 in each side of the mix).
    EXPECT_GT(wavPeak(bytes, bootBytes), 1000);
}

TEST(FrontEndSound, EveryTableCallSoundsAndUnknownCallsAreSilent) {
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &h) {
        ASSERT_GT(h.StepUntil([&] { return screensBuilt(h); }, 10), 0);
        struct Case {
            int id;
            bool sounds;
        };
        const Case cases[] = {{0, true},  {1, true},  {2, true},  {3, true},    {6, true},
                              {7, true},  {9, true},  {10, true}, {11, true},   {12, true},
                              {13, true}, {4, false}, {5, false}, {200, false}, {255, false}};
        for (const Case &c : cases) {
            gFrontEndSound.StopAll();
            h.Game().PlayUiSound(c.id);
            const int peak = mixPeak(1024);
            if (c.sounds)
                EXPECT_GT(peak, 1000) << "call " << c.id; // tones of 6,000, 3,000 in each side
            else
                EXPECT_EQ(peak, 0) << "call " << c.id;
        }
        // The background music streams from its entry and keeps playing past the length of a clip.
        gFrontEndSound.StopAll();
        h.Game().PlayUiSound(8);
        h.Step(20);
        EXPECT_GT(mixPeak(1024), 1000) << "background music";
    });
}
