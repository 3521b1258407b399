// The module glue of the 68000 (and T-11) modules: starts the machine, steps it once per displayed
// frame, renders it into the module's layers, paces the CPU against a 50 Hz display, and moves the game's
// NVRAM between the game and the glue's image. It reaches the board only through TrobMachine, the machine
// object through gCurrentMachine and the game's specifics through gGameProps.
#pragma once

#include <cstdint>

#include "machines/m68k/GlueConfig.h"

class TrobMachine;

// The inputs of the last step, replayed by the 50 Hz catch-up's extra input step.
struct TrobInputSnapshot {
    uint32_t buttons[4] = {};
    int16_t x[8] = {};
    int16_t y[8] = {};
};

enum TrobNvramRequest : int { kNvramNone = 0, kNvramSave = 1, kNvramLoad = 2, kNvramReset = 3 };

struct TrobGlueState {
    uint8_t *nvramImage = nullptr;
    int nvramSize = 0;
    int nvramDelay = 0;
    int nvramState = kNvramNone;
    int frameCount = 0;    // emulated frames since the game started
    int startupFrames = 0; // displayed frames still drawn as nothing
    int catchUp = 0;
    int stepRan = 0;
    TrobInputSnapshot inputSnapshot;
    bool displayIs50Hz = false;
    int unitFrames = 0;
    int earlyFrames = 0;
    // Frames the next step runs; a negative count -n runs 1 now and n on the step after.
    int repeatCount = 1;
};

// The layer surface the planes draw into during one render call.
struct TrobRenderSurface {
    uint16_t *pixels = nullptr;
    int pitch = 0; // pixels per row
    int height = 0;
    int bytesPerPixel = 2; // 1: 8-bit colour indices (the T-11 layers)
};

extern TrobGlueState gTrobGlue;
extern TrobRenderSurface TrobRenderTarget;
// The NVRAM image the glue moves scores through (the largest game keeps 320 bytes).
constexpr int kTrobNvramImageSize = 1024;
extern uint8_t gTrobNvramImage[kTrobNvramImageSize];

// The module binds its configuration and board once, before the game starts. Rebinding resets the state
// (the tests bind a fresh fake for each case).
void TrobGlueBind(const GlueConfig *config, TrobMachine *machine);
const GlueConfig *TrobGlueConfig();
TrobMachine *TrobGlueMachine();

int TrobGlueGetScreenWidth(int id);
int TrobGlueGetScreenHeight(int id);
int TrobGlueGetLayerCount(int id);
int TrobGlueGetLayerDepth(int id);

void TrobGlueStartGame(int id);
void TrobGlueStepFrame(int id, const uint32_t buttons[4], const int16_t x[16], const int16_t y[16]);
// layers: pixels of each layer; pitch in pixels. palettes: each layer's 256 colours (r, g, b, a), which
// the T-11 build fills from the machine's colour array (null: left alone).
void TrobGlueRunFrame(int id, uint16_t *const *layers, int pitch, int height,
                      uint8_t (*const *palettes)[4] = nullptr);
// A T-11 layer's palette (r, g, b, a) from the machine's colours; entry 0 is transparent except on layer 0.
void TrobGlueCopyPalette(uint8_t (*palette)[4], int layer);
// The T-11 build's input step: only player 0 reaches the board.
void TrobGlueInputStepOnePlayer(int id, const uint32_t buttons[4], const int16_t x[16], const int16_t y[16]);

void TrobGlueResetNvram(int id);
void TrobGlueSaveNvram(int id);
void TrobGlueLoadNvram(int id);
void TrobGlueServiceNvram(int id);

// 0 while the CPU may not run: no predecode, or the volatile block was taken away (which drops it).
int TrobGlueCpuReady();
void TrobGlueMixAudio(int16_t *left, int16_t *right, int count, int step);
void TrobGlueApplySettings(int id, int selector, int value, const uint8_t options[10]);
