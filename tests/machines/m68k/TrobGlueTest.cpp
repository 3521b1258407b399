// The glue's frame driver against a fake board: start-up frames, the 50 Hz catch-up, NVRAM requests,
// settings, layer geometry and the early-frame rule of game id 16.
#include <gtest/gtest.h>

#include <cstring>

#include "GlueFakes.h"
#include "machines/m68k/QVLTrobUnit.h"

namespace {

// Runs the glue's frame driver, NVRAM requests, settings parser, layer queries and one unit
// against the fakes. Each test builds a GlueFixture for a game id, then steps and renders it while
// the fake board logs a call per emulated frame ("F") and entries between them. It then reads back
// the glue's global gTrobGlue and the fake props' records of inputs, writes and NVRAM requests.
// Tests that need a started game call TrobGlueStartGame first, and the NVRAM tests rely on the
// delay it sets.
TEST(TrobGlue, NothingIsDrawnDuringTheStartupFrames) {
    struct Case {
        uint32_t startup;
        int blank;
    } cases[] = {{0, 5}, {3, 5}, {5, 5}, {240, 240}};
    for (const Case &c : cases) {
        GlueFixture f(kGlueFerrond);
        f.machine.startup = c.startup;
        TrobGlueStartGame(kGlueFerrond);
        int firstDrawn = -1;
        // The 300-frame bound ends the loop even if no render ever draws.
        for (int frame = 0; frame < 300 && firstDrawn < 0; ++frame) {
            f.Step(kGlueFerrond);
            f.Render(kGlueFerrond);
            if (f.machine.renders > 0)
                firstDrawn = frame;
        }
        // The step counts the frame down before the render of the same displayed frame, so the render of
        // the count's last step is the first that draws; the CPU ran in every one of those frames.
        EXPECT_EQ(firstDrawn, c.blank - 1) << "start-up " << c.startup;
        EXPECT_EQ(gTrobGlue.frameCount, c.blank);
    }
}

TEST(TrobGlue, SixtyHertzNeverCatchesUp) {
    GlueFixture f(kGlueFerrond);
    // At 60 Hz each step runs one frame, and the render adds none.
    gTrobGlue.displayIs50Hz = false;
    for (int i = 0; i < 12; ++i) {
        f.Step(kGlueFerrond);
        f.Render(kGlueFerrond);
    }
    EXPECT_EQ(f.board.calls, std::vector<std::string>(12, "F"));
}

TEST(TrobGlue, FiftyHertzSpreadsASixthFrameOverFive) {
    GlueFixture f(kGlueFerrond);
    gTrobGlue.displayIs50Hz = true;
    std::vector<std::string> expected;
    // Five steps with their renders give six frames. The extra F comes at the end of each round,
    // with I1 to I4 logged between.
    for (int round = 0; round < 2; ++round)
        for (const char *s : {"F", "I1", "F", "I2", "F", "I3", "F", "I4", "F", "F"})
            expected.push_back(s);
    for (int i = 0; i < 10; ++i) {
        f.Step(kGlueFerrond);
        f.Render(kGlueFerrond);
    }
    EXPECT_EQ(f.board.calls, expected);
    // One extra input step per five displayed frames: 12 over ten.
    EXPECT_EQ(f.props.writes, 12);
}

TEST(TrobGlue, CatchUpWaitsForAStepAndForThePredecode) {
    struct Case {
        int id;
        bool predecoded;
        bool stepped;
    } cases[] = {{kGlueGlarion, true, true}, {kGlueFerrond, false, true}, {kGlueFerrond, true, false}};
    for (const Case &c : cases) {
        GlueFixture f(c.id);
        gTrobGlue.displayIs50Hz = true;
        f.board.predecoded = c.predecoded;
        for (int i = 0; i < 6; ++i) {
            if (c.stepped)
                f.Step(c.id);
            f.Render(c.id);
        }
        EXPECT_EQ(f.board.calls, std::vector<std::string>(c.stepped ? 6 : 0, "F")) << c.id;
    }
}

TEST(TrobGlue, NvramRequestsWaitForTheGamesDelay) {
    GlueFixture f(kGlueFerrond);
    TrobGlueStartGame(kGlueFerrond);
    // Ferrond's delay is 241, so the 241st step is the first whose frame count reaches it.
    ASSERT_EQ(gTrobGlue.nvramDelay, 241);
    gTrobGlue.nvramImage[7] = 0x42;
    TrobGlueLoadNvram(kGlueFerrond);
    EXPECT_EQ(gTrobGlue.nvramState, kNvramLoad);
    for (int i = 0; i < 240; ++i)
        f.Step(kGlueFerrond);
    EXPECT_TRUE(f.props.nvram.empty());
    f.Step(kGlueFerrond); // frameCount reaches 241 in this step
    ASSERT_EQ(f.props.nvram, std::vector<std::string>{"load"});
    // 150 bytes are thirty five-byte entries.
    EXPECT_EQ(f.props.loaded.size(), 150u);
    EXPECT_EQ(f.props.loaded[7], 0x42);
    EXPECT_EQ(gTrobGlue.nvramState, kNvramNone);
}

TEST(TrobGlue, AnAllZeroImageLoadsAsAReset) {
    GlueFixture f(kGlueFerrond);
    TrobGlueStartGame(kGlueFerrond);
    // Past the delay, the request goes out at once, and with the image left as it is it goes out
    // as a reset.
    gTrobGlue.frameCount = 241;
    TrobGlueLoadNvram(kGlueFerrond);
    EXPECT_EQ(f.props.nvram, std::vector<std::string>{"reset"});
    // Before the delay the reset waits as well; game ids below 15 do nothing at all.
    gTrobGlue.frameCount = 0;
    TrobGlueLoadNvram(kGlueFerrond);
    EXPECT_EQ(gTrobGlue.nvramState, kNvramReset);
    gTrobGlue.nvramState = kNvramNone;
    // Id 14 is below 15, so neither save nor reset touches the state.
    TrobGlueSaveNvram(14);
    TrobGlueResetNvram(14);
    EXPECT_EQ(gTrobGlue.nvramState, kNvramNone);
}

TEST(TrobGlue, SettingsFromTheFrontEndRecord) {
    struct Case {
        const char *what;
        int game;
        bool record;
        bool noSettings;
        uint8_t bytes[4]; // record bytes 3-6
        int selector, value;
        uint8_t options[8];
    } cases[] = {
        {"no record", 2, false, false, {}, 0, 0, {4, 4, 1, 1, 0, 10, 0, 1}},
        {"no record, -nosettings", 2, false, true, {}, 5, 0, {4, 4, 1, 1, 0, 10, 0, 1}},
        {"Delvik", 0, true, false, {2, 3, 9, 0}, 4, 20000, {0, 0, 0, 9}},
        {"Ferrond", 2, true, false, {3, 2, 0, 0}, 15, 0, {2}},
        {"Ferrond, byte 4", 2, true, false, {4, 2, 0, 0}, 5, 0, {2}},
        {"Ferrond, negative", 2, true, false, {0xFF, 1, 0, 0}, 5, 0, {1}},
        {"Ferrond, far out", 2, true, false, {0x80, 1, 0, 0}, 5, 0, {1}},
        {"Rivulo", 5, true, false, {1, 6, 0, 0}, 3, 0, {0, 0, 0, 6}},
        {"Brisko", 9, true, false, {2, 7, 8, 9}, 0, 8000, {7, 8, 9}},
        {"Brisko, bad", 9, true, false, {9, 7, 8, 9}, 0, 3000, {7, 8, 9}},
        {"Ostrany", 14, true, false, {3, 0xFE, 5, 6}, 0, -2, {4, 3, 1, 5, 6}},
        {"Quib", 16, true, false, {2, 0, 0, 0}, 0, 0, {2}},
        {"Sollumbra", 17, true, false, {1, 0, 0, 0}, 0, 0, {1}},
        {"other", 6, true, false, {3, 3, 3, 3}, 0, 0, {}},
    };
    // In Ferrond's rows only a first byte of 3 gives selector 15; 4, 0xFF and 0x80 all give 5, and
    // the second byte becomes option 0. In Brisko's, a first byte of 2 gives value 8000 and 9
    // gives 3000.
    for (const Case &c : cases) {
        // The record is zero apart from bytes 3 to 6, and a null pointer stands for no record.
        uint8_t record[180] = {};
        std::memcpy(record + 3, c.bytes, 4);
        const TrobSettings s = TrobSettingsFromRecord(c.game, c.record ? record : nullptr, c.noSettings);
        EXPECT_EQ(s.selector, c.selector) << c.what;
        EXPECT_EQ(s.value, c.value) << c.what;
        // Only the first eight options are compared; the next check requires options 8 and 9 to be
        // zero.
        EXPECT_EQ(std::memcmp(s.options, c.options, 8), 0) << c.what;
        EXPECT_EQ(s.options[8] | s.options[9], 0) << c.what;
    }
}

TEST(TrobGlue, LayerGeometryByGameId) {
    GlueFixture f(kGlueQuib);
    struct Case {
        int id, width, height;
        bool rotated;
        const char *name;
    } cases[] = {{kGlueFerrond, 336, 240, false, "RaRezudi"},
                 {kGlueQuib, 336, 248, false, "RaRezudi"},
                 {kGlueRivulo, 384, 512, true, "QVLTrob"},
                 {kGlueBrisko, 512, 384, false, "RaRezudi"}};
    for (const Case &c : cases) {
        // Width and height come from the rect's edges, and RIVULO's 384 x 512 layer is the only
        // rotated one here.
        const LayerRect r = TrobLayerRect(c.id);
        EXPECT_EQ(r.right - r.left, c.width) << c.id;
        EXPECT_EQ(r.bottom - r.top, c.height) << c.id;
        EXPECT_EQ(TrobLayerRotated(c.id), c.rotated) << c.id;
        EXPECT_STREQ(TrobLayerName(c.id), c.name) << c.id;
        EXPECT_EQ(TrobGlueGetLayerDepth(c.id), 16);
    }
    // Ids 14 and 26 report a size of 0.
    EXPECT_EQ(TrobGlueGetScreenWidth(14), 0);
    EXPECT_EQ(TrobGlueGetScreenHeight(26), 0);
}

TEST(TrobGlue, OstranyIgnoresButtonsForItsFirstHundredFrames) {
    GlueFixture f(kGlueOstrany);
    QVLTrob_Unit unit;
    unit.Start(kGlueOstrany);
    // In frames 0 to 99 players 0 and 1 get zero words; from frame 100 the held bits 18 and 19
    // pass.
    for (int frame = 0; frame < 102; ++frame) {
        uint32_t buttons[4] = {1u << 18, 1u << 19, 0, 0};
        // Bit 30 of the third raw word, set only at frame 50, is what leaves player 2 as the
        // single entry in dropped.
        const uint32_t raw[4] = {0, 0, frame == 50 ? 1u << 30 : 0, 0};
        int16_t x[16], y[16];
        for (int i = 0; i < 16; ++i)
            x[i] = y[i] = 128;
        f.props.inputs.clear();
        unit.Update(buttons, x, y, raw);
        ASSERT_EQ(f.props.inputs.size(), 3u);
        EXPECT_EQ(f.props.inputs[0].word, frame < 100 ? 0u : 1u << 18) << frame;
        EXPECT_EQ(f.props.inputs[1].word, frame < 100 ? 0u : 1u << 19) << frame;
    }
    EXPECT_EQ(f.props.dropped, std::vector<int>{2});
}

TEST(TrobGlue, CpuReadyFollowsTheVolatileBlock) {
    GlueFixture f(kGlueFerrond);
    // With the fixture's board held, the CPU reads as ready; releasing the board drops readiness
    // and clears the predecode flag.
    EXPECT_EQ(TrobGlueCpuReady(), 1);
    f.board.held = false;
    EXPECT_EQ(TrobGlueCpuReady(), 0);
    EXPECT_FALSE(f.board.predecoded);
    f.board.held = true;
    // Without a predecode the answer stays 0 until the next frame predecodes again.
    EXPECT_EQ(TrobGlueCpuReady(), 0);
}

} // namespace
