// The T-11 modules' build of the glue against fakes: repeat counts, pacing in fifths at 60 Hz, three 8-bit
// layers drawn one plane each with the machine's palette, and the one-player input step.
#include <gtest/gtest.h>

#include "GlueFakes.h"

namespace {

// Drives the T-11 build of the glue through fake machine, props and board, and checks what reaches
// each of them. T11GlueFixture binds a config that names the T-11 game table and a build, installs
// a MaskRecorder as the current machine and ActiveProps as the game props, and then starts the
// game. Frame clears the board's call log, runs one Step and one Render, and returns the logged
// calls joined by spaces. MaskRecorder logs each Render mask together with the render target's
// bytes per pixel at that moment, so a test can see which plane went into which layer.
struct MaskRecorder : FakeMachine {
    std::vector<int32_t> masks;
    std::vector<int> bytesPerPixel;
    void Render(int32_t mask) override {
        masks.push_back(mask);
        bytesPerPixel.push_back(TrobRenderTarget.bytesPerPixel);
    }
};

struct ActiveProps : FakeProps {
    int active = 0;
    int clears = 0;
    int GetActivePlayers() override { return active; }
    void ClearInputs() override { ++clears; }
};

// The first field is the bit mask the input step clears from player 0's word while nobody plays.
// kBuild18 names only bit 18, so bit 19 gets through, as the fifth input case shows.
constexpr GlueT11Build kBuild18And19{1u << 18 | 1u << 19, nullptr, nullptr, nullptr};
constexpr GlueT11Build kBuild18{1u << 18, nullptr, nullptr, nullptr};

struct T11GlueFixture : GlueFixture {
    MaskRecorder recorder;
    ActiveProps active;
    // One 256-entry, four-byte palette per layer, filled by the frame. The tests check byte 3 as
    // opacity.
    uint8_t palettes[3][256][4] = {};

    explicit T11GlueFixture(const GlueT11Build &build = kBuild18And19) : GlueFixture(kGlueBrisko) {
        config = GlueConfig{kGlueBrisko, "TEST", 2, nullptr, kGlueGameTableT11, ColorFormat::Ferrond, &build};
        TrobGlueBind(&config, &board);
        gCurrentMachine = &recorder;
        gGameProps = &active;
        TrobGlueStartGame(kGlueBrisko);
    }
    // Hands three tiny layers and the fixture's three palettes to TrobGlueRunFrame. Only the
    // palettes and the recorder's log are checked, never these pixels.
    void Render() {
        uint16_t pixels[3][4] = {};
        uint16_t *layers[3] = {pixels[0], pixels[1], pixels[2]};
        uint8_t(*p[3])[4] = {palettes[0], palettes[1], palettes[2]};
        TrobGlueRunFrame(kGlueBrisko, layers, 4, 1, p);
    }
    // The board calls of one step and render, joined.
    std::string Frame() {
        board.calls.clear();
        Step(kGlueBrisko);
        Render();
        std::string joined;
        for (const std::string &c : board.calls)
            joined += c + " ";
        return joined;
    }
};

TEST(TrobGlueT11, RepeatCountRunsOneThenItsCountThenOne) {
    T11GlueFixture f;
    // With a count of -3, the steps run one frame, then three, then one and one again, six
    // emulated frames in all.
    gTrobGlue.repeatCount = -3;
    const int expected[] = {1, 3, 1, 1};
    for (int frames : expected) {
        f.board.calls.clear();
        f.Step(kGlueBrisko);
        EXPECT_EQ(std::count(f.board.calls.begin(), f.board.calls.end(), "F"), frames);
    }
    EXPECT_EQ(gTrobGlue.frameCount, 6);
}

TEST(TrobGlueT11, SixEmulatedFramesPerFiveRenderedAtSixtyHertz) {
    T11GlueFixture f;
    ASSERT_FALSE(gTrobGlue.displayIs50Hz);
    // The first four frames draw nothing and the frame driver leaves the board alone; the fifth is drawn.
    const char *expected[] = {"F ", "F ", "F ", "F ", "F I1 ", "F I2 ", "F I3 ", "F I4 ", "F F ", "F I1 "};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(f.Frame(), expected[i]) << "frame " << i;
    // Frames 4 to 9 render, and each render calls Render once per layer, so 6 x 3 masks.
    EXPECT_EQ(f.recorder.masks.size(), 6u * 3);
}

TEST(TrobGlueT11, EachLayerGetsOnePlaneAndThePalette) {
    T11GlueFixture f;
    // These entries of the machine's palette must turn up in every layer's palette.
    f.recorder.colours[0][0] = 10;
    f.recorder.colours[255][2] = 200;
    // Only the fifth of these frames renders, so each plane is drawn exactly once.
    for (int i = 0; i < 5; ++i)
        f.Frame();
    EXPECT_EQ(f.recorder.masks, (std::vector<int32_t>{1, 2, 4}));
    EXPECT_EQ(f.recorder.bytesPerPixel, (std::vector<int>{1, 1, 1}));
    for (int layer = 0; layer < 3; ++layer) {
        EXPECT_EQ(f.palettes[layer][0][0], 10);
        EXPECT_EQ(f.palettes[layer][255][2], 200);
        // Colour 0 is opaque on the playfield layer only: the other layers show it through.
        EXPECT_EQ(f.palettes[layer][0][3], layer == 0 ? 255 : 0) << layer;
        EXPECT_EQ(f.palettes[layer][1][3], 255);
        EXPECT_EQ(f.palettes[layer][255][3], 255);
    }
}

TEST(TrobGlueT11, InputStepHandsOnlyPlayerZeroAndHoldsStartButtonsWhileNobodyPlays) {
    struct Case {
        const GlueT11Build *build;
        int active;
        uint32_t word;
        uint32_t expected;
    } cases[] = {
        {&kBuild18And19, 0, 1u << 18 | 1u << 19 | 1u << 4, 1u << 4},
        {&kBuild18And19, 1, 1u << 18 | 1u << 19, 1u << 18 | 1u << 19},
        {&kBuild18And19, 2, 1u << 18, 1u << 18},
        {&kBuild18And19, 4, 1u << 18 | 1u << 20, 1u << 20}, // a third player is nobody on this board
        {&kBuild18, 0, 1u << 18 | 1u << 19, 1u << 19},
        {&kBuild18, 1, 1u << 18, 1u << 18},
    };
    for (const Case &c : cases) {
        T11GlueFixture f(*c.build);
        f.active.active = c.active;
        // Only the first controller's word is varied. The others are all ones, so any word from
        // them reaching the game would break the single-input check.
        const uint32_t buttons[4] = {c.word, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
        int16_t x[16], y[16];
        for (int i = 0; i < 16; ++i)
            x[i] = y[i] = int16_t(100 + i);
        // Whatever the build, one step gives exactly one input for player 0, one clear and one
        // write.
        TrobGlueStepFrame(kGlueBrisko, buttons, x, y);
        ASSERT_EQ(f.active.inputs.size(), 1u);
        EXPECT_EQ(f.active.inputs[0].player, 0);
        EXPECT_EQ(f.active.inputs[0].word, c.expected) << std::hex << c.word << " active " << c.active;
        EXPECT_EQ(f.active.inputs[0].x, 100);
        EXPECT_EQ(f.active.clears, 1);
        EXPECT_EQ(f.active.writes, 1);
    }
}

} // namespace
