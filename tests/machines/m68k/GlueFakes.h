// Stand-ins for what the glue reaches: a board that records its calls, a machine object whose planes
// count renders, and a GameProps that records what the glue hands it. No 68000 code is linked.
#pragma once

#include <string>
#include <vector>

#include "machines/base/CGame.h"
#include "machines/m68k/GameProps.h"
#include "machines/m68k/TrobGlue.h"
#include "machines/m68k/TrobMachine.h"

// Each RunFrame call is logged as "F" and each RunInstructions(n) as "I" followed by n, in call
// order, so tests can compare the glue's call sequence.
struct FakeBoard : TrobMachine {
    std::vector<std::string> calls;
    bool predecoded = true;
    bool held = true;
    int32_t budget = 0;
    void RunFrame() override { calls.push_back("F"); }
    void RunInstructions(int n) override { calls.push_back("I" + std::to_string(n)); }
    bool IsPredecoded() override { return predecoded; }
    void DropPredecode() override { predecoded = false; }
    bool VolatileHeld() override { return held; }
    // Returning a reference lets whatever the glue does to the budget land in this field, where
    // the test can read it.
    int32_t &Budget() override { return budget; }
};

// GetStartupFrameCount reports startup, and renders counts Render calls.
struct FakeMachine : CGame {
    uint32_t startup = 0;
    int renders = 0;
    uint32_t GetStartupFrameCount() override { return startup; }
    int Suspend() override { return 1; }
    void LoadCart() override {}
    void Render(int32_t) override { ++renders; }
};

struct FakeProps : GameProps {
    struct Input {
        int player;
        uint32_t word;
        int16_t x, y;
    };
    std::vector<Input> inputs;
    std::vector<int> dropped;
    std::vector<std::string> nvram;
    int writes = 0;
    std::vector<uint8_t> loaded;
    void WriteInputs() override { ++writes; }
    void SetPlayerInput(int p, uint32_t w, const int16_t *x, const int16_t *y) override {
        // Only the first x and y of each player's arrays are kept.
        inputs.push_back({p, w, x[0], y[0]});
    }
    void PlayerDropped(int c) override { dropped.push_back(c); }
    void ResetNvram() override { nvram.push_back("reset"); }
    void LoadNvram(const uint8_t *image, int length) override {
        nvram.push_back("load");
        // The image is copied so the test can inspect it after the caller's buffer is gone.
        loaded.assign(image, image + length);
    }
    void SaveNvram(uint8_t *, int) override { nvram.push_back("save"); }
};

// A glue bound to the 68000 modules' table, the given game id, a fake board and fake props.
struct GlueFixture {
    FakeBoard board;
    FakeMachine machine;
    FakeProps props;
    // Kept as a member because its address is what TrobGlueBind receives, so it must live as long
    // as the fixture.
    GlueConfig config{};

    explicit GlueFixture(int id) {
        config = GlueConfig{id, "TEST", 3, nullptr, kGlueGameTable68};
        TrobGlueBind(&config, &board);
        gGameProps = &props;
        gCurrentMachine = &machine;
    }
    // Clears both globals and the binding so nothing keeps pointers into this fixture's members
    // once it is destroyed.
    ~GlueFixture() {
        gGameProps = nullptr;
        gCurrentMachine = nullptr;
        TrobGlueBind(nullptr, nullptr);
    }
    void Step(int id) {
        // No buttons pressed, and all 16 x and y values are 128.
        const uint32_t buttons[4] = {};
        int16_t x[16], y[16];
        for (int i = 0; i < 16; ++i)
            x[i] = y[i] = 128;
        TrobGlueStepFrame(id, buttons, x, y);
    }
    void Render(int id) {
        uint16_t pixels[4] = {};
        uint16_t *layers[1] = {pixels};
        // Renders into a single 2 x 2 layer of four pixels.
        TrobGlueRunFrame(id, layers, 2, 2);
    }
};
