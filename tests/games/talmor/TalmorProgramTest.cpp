// The demo disc's 6809 cartridges on their boards, in process: 600 frames as the module runs them
// (board frame, input mapping, conversion, sound) with scripted pads, checked through the programs'
// RAM mailbox, the video RAM and the sound output.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cpu/cpu8/M6800State.h"
#include "cpu/cpu8/M6809State.h"
#include "games/talmor/ClassicInput.h"
#include "games/talmor/ClassicMachine.h"
#include "games/talmor/ClassicScores.h"
#include "games/talmor/ClassicSound.h"
#include "games/talmor/ClassicState.h"
#include "games/talmor/M6809Board.h"
#include "games/talmor/M6809Screen.h"
#include "tools/DiscTalmor.h"

namespace {

using namespace talmordisc;
uint8_t *const M = MachineMemory;

// Pads: start on pad 0 in frames 100-130, its cross in 200-210, pad 1's cross in 300-310.
void setPads(int frame) {
    PadButtons[0] =
        (frame >= 100 && frame < 130 ? 0x10u : 0u) | (frame >= 200 && frame < 210 ? 0x40000u : 0u);
    PadButtons[1] = frame >= 300 && frame < 310 ? 0x40000u : 0u;
}

class TalmorProgram : public ::testing::TestWithParam<int> {};

TEST_P(TalmorProgram, SixHundredFrames) {
    const int game = GetParam();
    std::vector<uint8_t> program = makeClassicProgram(game);
    std::vector<uint8_t> sound = makeClassicSound(game, TALMOR_TEST_SOUND_RECORDS);
    program.resize(kMainImageSize);
    sound.resize(kSoundImageSize);
    gClassicGlue = ClassicGlue{};
    gPalRate = 0;
    gConnectedPads = 0x3;
    for (int i = 0; i < 8; ++i)
        PadStickX[i] = PadStickY[i] = 128;
    m6809MachineSetup(game, program.data(), sound.data());
    ClassicMachine machine;
    machine.gameId = game;
    machine.ApplyGameSettingsFrom(-1, nullptr, false); // started directly: Talmor's second version

    const int irqsPerFrame = game == kClassicTalmor ? 4 : 1;
    std::vector<uint8_t> layer(size_t(kM6809LayerWidth) * kM6809LayerHeight);
    std::vector<int16_t> left(735), right(735);
    long loud = 0;
    int previousSample = 0;
    for (int frame = 1; frame <= 600; ++frame) {
        setPads(frame);
        std::vector<int> codes;
        int code;
        while ((code = m6809Run()) == 2)
            codes.push_back(code);
        codes.push_back(code);
        if (frame > 1) {
            ASSERT_EQ(codes, (std::vector<int>{2, 2, 2, 1})) << "frame " << frame;
        }
        MapInputs(game, PadButtons, PadStickX, PadStickY);
        RenderMachineFrame(game, layer.data(), kM6809LayerWidth, kM6809LayerHeight);
        MixClassicAudio(game, left.data(), right.data(), 735, 1);
        for (int i = 0; i < 735; ++i) {
            ASSERT_EQ(left[size_t(i)], right[size_t(i)]);
            loud += left[size_t(i)] != previousSample;
            previousSample = left[size_t(i)];
        }
        if (frame == 205) {
            // Cross: Vexaris 0xCC24 bit 0, Talmor player 1's 0xC824 bit 2, Morvane 0xC826 bit 0.
            EXPECT_EQ(M[kInput0], game == kClassicVexaris ? 0x01 : game == kClassicTalmor ? 0x04 : 0x77);
            EXPECT_EQ(M[kInput1], game == kClassicMorvane ? 0x01 : 0x00);
        }
        if (frame == 305 && game == kClassicTalmor) {
            EXPECT_EQ(M[kInputPlayer2], 0x04) << "pad 1 fire on player 2's copy";
        }
    }
    const int irqs = ClassicWord(kIrqCount);
    EXPECT_GE(irqs, 599 * irqsPerFrame);
    EXPECT_LE(irqs, 600 * irqsPerFrame);
    EXPECT_GE(ClassicWord(kFrameCount), 598);
    EXPECT_LE(ClassicWord(kFrameCount), 601);
    EXPECT_EQ(M[kPatchSeen], 0x5A) << "the armed patch point resumed the program";
    EXPECT_EQ(M[kVersion], game == kClassicTalmor ? 1 : 0);
    if (game == kClassicVexaris) {
        for (int bank = 1; bank <= 4; ++bank)
            EXPECT_EQ(M[talmordisc::kVexarisBanks + bank], 0xB0 + bank) << bank;
        EXPECT_EQ(M[kBankOff], M[0xC000]);
    } else {
        EXPECT_EQ(M[kBankOn], game == kClassicTalmor ? 0xA1 : 0xA0);
        EXPECT_EQ(M[kBankOff], M[0x0000]);
        // Mode 0 (copy) at column 0x40 and mode 2 (solid) at 0x52: 8 bytes by 16 lines from line 0x80.
        const uint32_t source = kRomBankArea + kBlitSource;
        for (int col = 0; col < kBlitWidth; ++col)
            for (int line = 0; line < kBlitHeight; ++line) {
                ASSERT_EQ(M[0x4080 + 0x100 * col + line], M[source + 0x100 * col + line])
                    << col << "," << line;
                ASSERT_EQ(M[0x5280 + 0x100 * col + line], kBlitSolid) << col << "," << line;
            }
    }
    // Start held in frames 100-130: the program wrote its score into the third entry.
    EXPECT_GT(M[kScored], 20);
    const ClassicScoreTable layout = ClassicScoreLayout(game);
    uint32_t score = 0;
    char name[kClassicNameBuffer];
    ReadScoreEntry(game, M + layout.area, 2, &score, name);
    EXPECT_EQ(score, kStartScore);
    // Eighteen sound commands reached the sound processor, and it played them.
    EXPECT_EQ(M[kSoundCommands], 600 / 32);
    EXPECT_GT(loud, 10000);
}

INSTANTIATE_TEST_SUITE_P(Games, TalmorProgram,
                         ::testing::Values(kClassicVexaris, kClassicTalmor, kClassicMorvane),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(ClassicGameTitle(info.param));
                         });

} // namespace
