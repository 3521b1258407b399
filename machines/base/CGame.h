// The base of every emulated arcade machine: its video planes and the order they are drawn in, the
// start/reset contract, and the module-wide hold mask through which a pause silences the machine.
// One machine object exists per module; the last one constructed is the current machine.
#pragma once

#include <cstdint>
#include <memory>

#include "machines/base/MetaPlane.h"

class CGame {
public:
    // Layer-mask bits of Render.
    static constexpr int32_t kPlayfieldBit = 1;
    static constexpr int32_t kSpriteBit = 2; // sprites and the shadow plane
    static constexpr int32_t kAlphaBit = 4;
    static constexpr uint32_t kFrameWindowTicks = 1000;

    CGame();
    virtual ~CGame();
    CGame(const CGame &) = delete;
    CGame &operator=(const CGame &) = delete;

    virtual void DebugKey(int /*key*/) {}
    virtual void ClearDebugKeys() {}
    virtual void SpareHook() {}
    virtual void ShowPauseText() {}
    virtual void ResumeSound() {}
    virtual void PauseSound() {}
    virtual uint32_t GetStartupFrameCount() { return 0; }
    virtual void Reset();
    virtual void PreRender(int32_t /*mask*/) {}
    virtual int Suspend() = 0;
    virtual void LoadCart() = 0;
    virtual void Start();
    virtual void Stop();
    virtual bool CheckFrameWindow();
    virtual int GetMachineSwitch() { return 0; }
    virtual void SetMachineSwitch(int /*on*/) {}
    virtual void Hold(uint32_t bits);
    virtual void Release(uint32_t bits);
    virtual int Unsuspend() { return 1; }
    virtual void Render(int32_t mask);
    virtual int SelectVariant(int /*variant*/) { return 0; }
    virtual void ClearRam() {}
    virtual void UnloadCart() {}

    std::unique_ptr<metaPlane> playfield;
    std::unique_ptr<metaPlane> alpha;
    std::unique_ptr<metaPlane> sprites;
    std::unique_ptr<metaPlane> shadow;
    uint8_t suspended = 0;
    uint32_t tickCounter = 0; // advanced by the boards that use the frame window
    uint8_t frameCounter = 0;
    uint32_t startupFrameCount = 0; // frames after a reset during which nothing is rendered
    uint8_t playfieldEnabled = 1;
    uint8_t alphaEnabled = 1;
    uint8_t spritesEnabled = 1;
    // Set by the base Stop for the builds that poll it; nothing in the fighting-game module reads it.
    uint8_t stopped = 0;
    // Set while the processor runs a frame, in the 68000 builds.
    uint8_t running = 0;
    // Red, green, blue and a fourth byte per colour, filled by the palettes of the builds that use it.
    uint8_t colours[256][4] = {};

protected:
    // What a build does after the planes, when none stopped the render (the 68000 and T-11 builds open
    // "afterrender" and restore their processor's slice budget). Nothing in the base.
    virtual void AfterRender() {}

private:
    uint32_t windowMark = 0;
};

// The machine every module-level caller uses: the last CGame constructed.
extern CGame *gCurrentMachine;
// One bit per reason the machine is held (paused); a board's end-of-frame step reads it.
extern uint32_t gHoldMask;

// Called by a board's end-of-frame step while the machine is held or just reset; it does nothing.
void framePausePoint(CGame *machine);
