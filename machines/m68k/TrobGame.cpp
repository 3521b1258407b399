#include "TrobGame.h"

#include "framework/flow/Framework.h"
#include "machines/m68k/TrobGlue.h"

namespace {

// A stick without a value (0x8000) adds nothing, as a centred one.
int16_t centredIfNone(int32_t v) {
    return (v & 0xFFFF) == 0x8000 ? 128 : int16_t(v & 0xFFFF);
}

} // namespace

TrobGame::TrobGame(const GlueConfig &c) : config(c) {
    width = 0;
    height = 0;
    refreshRate = 0;
    padCount = c.controllers;
    joinButtonMask = 0;
    customButtonMask = 0;
    isFrontEnd = 0;
    layersScalable = 1;
}

void TrobGame::Init() {
    unit.Start(config.gameId);
    // The predecoded program lives in the volatile block: ask the framework to hold it.
    if (gFramework && config.usesVolatileMemory)
        gFramework->waitForVolatileMemory = 1;
}

void TrobGame::Update() {
    uint32_t buttons[4] = {};
    uint32_t raw[4] = {};
    int16_t x[16], y[16];
    for (int i = 0; i < 16; ++i)
        x[i] = y[i] = 128;
    // Every controller the game uses is read (four in OSTRANY), never more than the framework has.
    const int pads = config.controllers < kGlueMaxPads ? config.controllers : kGlueMaxPads;
    for (int p = 0; gFramework && p < pads; ++p) {
        buttons[p] = gFramework->GetButtons(p);
        // An absent pad reads as a centred stick: zeros would be full deflection.
        if (gFramework->IsPadConnected(p)) {
            const sAnalogStick stick = gFramework->GetAnalogStick(p, 0);
            x[2 * p] = centredIfNone(stick.x);
            y[2 * p] = centredIfNone(stick.y);
        }
    }
    for (int p = 0; gFramework && p < 4; ++p)
        raw[p] = gFramework->GetRawButtons(p);
    unit.Update(buttons, x, y, raw);
}

int TrobGame::IdleFrame() {
    return TrobGlueCpuReady();
}
void TrobGame::UpdateWhileIdle() {
    TrobGlueCpuReady();
}

void TrobGame::MixAudio(int16_t *left, int16_t *right, int count, int step) {
    if (left)
        TrobGlueMixAudio(left, right, count, step);
}

int TrobGame::IsGameInProgress() {
    return (unit.IsInGame() || unit.GetActivePlayers()) ? 1 : 0;
}
