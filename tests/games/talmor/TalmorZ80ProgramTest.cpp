// The demo disc's Z80 cartridges on their boards, in process: frames as the module runs them (scheduler,
// render dispatch, sound) checked through the programs' RAM, the layers and the sound output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "games/talmor/ClassicInput.h"
#include "games/talmor/ClassicSettings.h"
#include "games/talmor/ClassicSound.h"
#include "games/talmor/ClassicState.h"
#include "games/talmor/M6809Board.h"
#include "games/talmor/M6809Screen.h"
#include "games/talmor/ThuldraSamples.h"
#include "games/talmor/Z80Board.h"
#include "games/talmor/Z80Render.h"
#include "tools/DiscTalmor.h"

namespace {

// MixClassicAudio and the other board calls work on MachineMemory, and word() and the checks below
// read the programs' counters and flags through this alias.
uint8_t *const M = MachineMemory;

// Returns a copy of the first entry's data whose name matches, or an empty vector when none does.
// Start then resizes an empty result to an all-zero image.
std::vector<uint8_t> member(const std::vector<testkit::SrEntrySpec> &entries, const std::string &name) {
    for (const auto &e : entries)
        if (e.name == name)
            return e.data;
    return {};
}

// Holds the two images and the render targets that Frames draws into. Start must run before Frames
// because it sets up the machine from dat and snd. loud adds up over every Frames call.
struct Cartridge {
    std::vector<uint8_t> dat, snd;
    std::vector<uint8_t> layer = std::vector<uint8_t>(512 * 480, 0);
    std::vector<uint8_t> panel = std::vector<uint8_t>(64 * 480, 0);
    long loud = 0;
    void Start(int game, bool settings) {
        const auto entries = talmordisc::makeTalmorZ80Entries();
        dat = member(entries, game == kClassicCorvadine ? "corvadi.dat" : "thuldra.dat");
        snd = member(entries, "corvadi.snd");
        // Takes the member's real size before the resize below pads the image with zeros to the
        // board's size.
        gMainImageLoaded = int32_t(dat.size());
        dat.resize(kMainImageSize);
        snd.resize(kSoundImageSize);
        gClassicGlue = ClassicGlue{};
        gPalRate = 0;
        gSettingsPlayers = 1;
        gConnectedPads = 1;
        m6809MachineSetup(game, dat.data(), snd.data());
        // With settings false the framework index is -1 and no record is passed. With settings
        // true a zeroed 180-byte record is read for the game's own index.
        ClassicSettings v =
            ClassicSettingsFor(settings ? ClassicFrameworkIndex(game) : -1,
                               settings ? std::vector<uint8_t>(180, 0).data() : nullptr, false);
        WriteSettingsToCmos(game, v.lives, v.bonus, v.additional, v.s, 17);
        gSettingsPlayers = uint8_t(v.players);
    }
    void Frames(int game, int n) {
        uint32_t pads[4] = {};
        uint16_t x[8] = {128, 128, 128, 128, 128, 128, 128, 128},
                 y[8] = {128, 128, 128, 128, 128, 128, 128, 128};
        std::vector<int16_t> left(735), right(735);
        // Each pass runs one frame, draws the layer and, for Corvadine only, the panel, then mixes
        // 735 samples, which is 44,100 / 60.
        for (int f = 0; f < n; ++f) {
            RunMachineFrame(game, pads, x, y);
            RenderMachineFrame(game, layer.data(), 512, 480);
            if (game == kClassicCorvadine)
                z80RenderCorvadinePanel(panel.data());
            MixClassicAudio(game, left.data(), right.data(), 735, 1);
            // Starts at 1 so each comparison stays within one frame's buffer. A change across a
            // frame boundary is not counted.
            for (size_t i = 1; i < left.size(); ++i)
                loud += left[i] != left[i - 1];
        }
    }
};

// Little-endian read: M[a] = 0x34 and M[a + 1] = 0x12 give 0x1234.
uint16_t word(uint16_t a) {
    return uint16_t(M[a] | M[a + 1] << 8);
}

TEST(TalmorZ80Program, CorvadineSixHundredFrames) {
    Cartridge run;
    run.Start(kClassicCorvadine, false);
    // Taken after Start, so the difference below counts only the 600 frames run here.
    const int before = word(0xF000);
    EXPECT_GT(before, 0) << "the start-up frame ran";
    run.Frames(kClassicCorvadine, 600);
    EXPECT_EQ(word(0xF000) - before, 300 * 6) << "six interrupts in each of 300 emulated frames";
    EXPECT_EQ(M[0xF003], 0x5A) << "the CALL at 07B7h was not made";
    EXPECT_EQ(gCorvadineDisplayStarted, 1);
    const long colours =
        std::count_if(run.layer.begin(), run.layer.end(), [](uint8_t p) { return p >= 0x80; });
    EXPECT_GT(colours, 100000) << "the backdrop shows";
    EXPECT_GT(
        std::count_if(run.layer.begin(), run.layer.end(), [](uint8_t p) { return p >= 0x10 && p < 0x20; }),
        1000)
        << "sprites show";
    EXPECT_GT(run.loud, 1000) << "the tone chips play";
}

TEST(TalmorZ80Program, ThuldraSixHundredFrames) {
    Cartridge run;
    run.Start(kClassicThuldra, false);
    gThuldraSounds = ThuldraSoundSet{};
    for (const auto &e : talmordisc::makeThuldraSampleEntries()) {
        int code = 0;
        // A name that does not match the pattern leaves code at 0.
        std::sscanf(e.name.c_str(), "thld_%x.wav", &code);
        ASSERT_TRUE(ThuldraSetSample(code, e.data.data(), int32_t(e.data.size()), e.samplesPerSecond, 16));
    }
    // Same counting scheme as Corvadine, but this program keeps its counter and flag at 0xE000.
    const int before = word(0xE000);
    run.Frames(kClassicThuldra, 600);
    EXPECT_EQ(word(0xE000) - before, 300 * 6);
    EXPECT_EQ(M[0xE003], 0x5A) << "the CALL at 0120h was not made";
    EXPECT_GT(std::count_if(run.layer.begin(), run.layer.end(), [](uint8_t p) { return p >= 64; }), 100000);
    EXPECT_GT(run.loud, 1000) << "the samples play";
}

} // namespace
