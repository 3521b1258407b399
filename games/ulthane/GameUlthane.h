// The ULTHANE module's Game: one class for its two titles (Ulthane three players on three strips,
// Dravenhall two players), driving the module-wide board.
#pragma once

#include <cstdint>

#include "UlthanePlayers.h"
#include "framework/flow/Game.h"
#include "framework/video/LayerRect.h"

class Layer;

// Busy-wait of a board frame: until the microsecond tick reaches `tick` (tests put a fake here).
using UlthaneWaitHook = void (*)(uint64_t tick);
using UlthaneTickHook = uint64_t (*)();
extern UlthaneWaitHook gUlthaneWaitUntil;
extern UlthaneTickHook gUlthaneTick;

class GameUlthane : public Game {
public:
    explicit GameUlthane(int title);

    void Init() override;
    void Update() override;
    void RunSlice(int) override {}
    int IdleFrame() override { return 0; }
    void RenderToLayers() override;
    void UpdateWhileIdle() override {}
    void MixAudio(int16_t *left, int16_t *right, int count, int step) override;
    uint32_t GetActivePlayers() override;
    int IsGameInProgress() override;
    void OnExit() override;
    uint32_t GetContinuePlayers() override;
    void Reserved() override {}
    const char *GetName() override;

    // Loads the title's archive, resets the board and the CPU.
    void BringUp();
    // One frame: pads into the ports, the board frame, the pacing wait.
    void Frame();
    void LayoutStrips();
    void LoadScores();

    int title;
    Layer *layerA = nullptr;
    Layer *layerB = nullptr;
    Layer *strips[6] = {};
    UlthaneStrips stripTops{{0, 91, 182}};
};

// The Game's name ("unknown" before the factory created one).
const char *ulthaneGameName();
extern const char *const kUlthaneKeys[3];
// The factory's work: null key offers the chooser; "ulth" and "drav" create their title.
GameUlthane *ulthaneCreateGame(const char *key);
