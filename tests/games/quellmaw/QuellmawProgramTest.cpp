// The demo disc's maze program on the board, in process: 600 frames as the module runs them (inputs,
// render, processor frame) with scripted pads, checked through the program's RAM and its sound calls.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "games/quellmaw/MazeBoard.h"
#include "games/quellmaw/MazeMachine.h"
#include "games/quellmaw/MazeVideo.h"
#include "testkit/cpu/z80/Z80Program.h"

namespace {

std::vector<std::pair<int, int>> gCalls; // frame, call
int gFrame = 0;
void recordCall(int call) {
    gCalls.push_back({gFrame, call});
}

// The program's RAM (see tools/DiscQuellmaw.asm).
constexpr uint16_t kIrqCount = 0xC000;
constexpr uint16_t kMailbox = 0xC010;
constexpr uint16_t kPressed0 = 0xC014;
constexpr uint16_t kPressed1 = 0xC015;

uint16_t word(uint16_t a) {
    return uint16_t(gMazeImage[a] | gMazeImage[a + 1] << 8);
}

TEST(QuellmawProgram, SixHundredFramesWithScriptedPads) {
    const auto program = z80FindProgram("maw");
    ASSERT_GE(program.size(), 0xB000u);
    mazeInitBoard();
    mazeInitLineBuffers();
    mazeSeedShimmer(1);
    std::memcpy(gMazeImage, program.data(), 0x4000);
    std::memcpy(gMazeImage + 0x8000, program.data() + 0x8000, 0x3000);
    gCalls.clear();
    gMazeSoundCall = recordCall;
    mazeReset();
    // The reset frame ends with the first interrupt; its routine runs at the start of the next frame.
    EXPECT_EQ(word(kIrqCount), 0);
    EXPECT_EQ(gMazeFrameList[0].value, 0x3FF0) << "vector set through OUT 0x0D with I = 0x3F";

    MazeMachine m;
    m.players = 1;
    for (gFrame = 1; gFrame <= 600; ++gFrame) {
        const uint32_t pad0 = gFrame >= 100 && gFrame < 130 ? 0x100 : 0;   // left
        const uint32_t pad1 = gFrame >= 200 && gFrame < 210 ? 0x40000 : 0; // fire
        m.ApplyPadButtons(0, pad0);
        m.ApplyPadButtons(1, pad1);
        if (gFrame == 30)
            m.PressStart();
        mazeRenderFrame();
        mazeRunZ80Frame();
        // The mailbox holds what the ports gave during this frame.
        if (gFrame == 120) {
            EXPECT_EQ(gMazeImage[kMailbox + 2], 0xEB) << "pad 0 left on port 0x12";
            EXPECT_EQ(gMazeImage[kMailbox + 0], 0xDF) << "the start bit of port 0x10";
        }
        if (gFrame == 205) {
            EXPECT_EQ(gMazeImage[kMailbox + 1], 0xCF) << "pad 1 fire on port 0x11";
        }
    }
    EXPECT_EQ(word(kIrqCount), 600);
    EXPECT_EQ(gMazeImage[kPressed0], 0x04);
    EXPECT_EQ(gMazeImage[kPressed1], 0x20);
    EXPECT_EQ(gMazeImage[kMazePlayer1], 1) << "the program took the credits";
    EXPECT_EQ(gMazeImage[kMazeCredits], 0);
    // 571 frames in the game (30 to 600) at 100 points each, kept as board 0's best; 12,300 on board 1.
    EXPECT_EQ(gMazeImage[0xD305], 0x05);
    EXPECT_EQ(gMazeImage[0xD304], 0x71);
    EXPECT_EQ(gMazeImage[0xD30F], 0x01);
    EXPECT_EQ(gMazeImage[0xD30E], 0x23);

    // Effects start every 32 frames (stop the channel's last effect, then start), speech every 64.
    std::vector<int> starts, speech;
    for (size_t i = 0; i < gCalls.size(); ++i) {
        const int call = gCalls[i].second;
        if (call < 28) {
            ASSERT_GT(i, 0u);
            EXPECT_GE(gCalls[i - 1].second, 150) << "a stop call comes first";
            starts.push_back(call);
        } else if (call >= 50 && call < 129) {
            speech.push_back(call);
        }
    }
    EXPECT_EQ(starts.size(), 600u / 32);
    EXPECT_EQ(speech, (std::vector<int>{56, 57, 58, 59, 56, 57, 58, 59, 56, 57}));
    gMazeSoundCall = nullptr;
}

} // namespace
