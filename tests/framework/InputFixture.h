// A framework object for input tests: the real PSPFramework with a Game whose answers the test sets, and
// a controller read that takes scripted per-port samples instead of the console's controller.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/flow/Framework.h"
#include "framework/flow/PSPFramework.h"
#include "framework/state/PersistentData.h"

class ScriptedGame : public Game {
public:
    ScriptedGame() {
        width = 480;
        height = 272;
        padCount = 4;
    }
    void Init() override {}
    void Update() override {}
    void RenderToLayers() override {}
    uint32_t GetActivePlayers() override { return active; }
    uint32_t GetContinuePlayers() override { return continuing; }
    int IsGameInProgress() override { return inProgress; }

    uint32_t active = 0;
    uint32_t continuing = 0;
    int inProgress = 0;
};

// One frame of scripted input: raw framework buttons per port, and which ports are connected.
struct PadFrame {
    uint32_t buttons[4] = {};
    uint8_t connected = 0x1; // bit per port
    bool complete = true;    // false: the read reports no complete input
};

class ScriptedPadsFramework : public PSPFramework {
public:
    int ReadControllers() override {
        PadFrame f = next < frames.size() ? frames[next] : PadFrame{};
        ++next;
        if (!f.complete)
            return 0;
        for (int p = 0; p < 4; ++p) {
            input.current[p].connected = (f.connected >> p) & 1;
            input.current[p].rawButtons = f.buttons[p];
        }
        return 1;
    }

    std::vector<PadFrame> frames;
    size_t next = 0;
};

// Makes `game` the current game with a settings record; returns the record.
inline uint8_t *UseGameSettings(Framework &fw, int game) {
    fw.SetCurrentGame(game);
    return fw.GetGameSettings(game);
}

inline void SetConfiguredMask(uint8_t *settings, int configuration, int slot, uint32_t mask) {
    pd::WriteU32(settings + pd::kSettingsButtonMasks + 32 * configuration + 4 * slot, mask);
}
