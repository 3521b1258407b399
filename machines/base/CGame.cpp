/*
 * Base behaviour shared by every machine: constructing one makes it current and clears the hold
 * mask, Hold and Release pause and resume its sound only as the mask leaves or returns to zero,
 * and Render draws playfield, shadow, sprites and alpha in that order.
 */
#include "machines/base/CGame.h"

#include "framework/tools/Profiling.h"

CGame *gCurrentMachine = nullptr;
uint32_t gHoldMask = 0;

CGame::CGame() {
    gHoldMask = 0;
    gCurrentMachine = this;
}

CGame::~CGame() {
    playfield.reset();
    alpha.reset();
    shadow.reset();
    sprites.reset();
    // A machine constructed later stays current when an earlier one is destroyed.
    if (gCurrentMachine == this)
        gCurrentMachine = nullptr;
}

void CGame::Reset() {
    frameCounter = 0;
    startupFrameCount = GetStartupFrameCount();
}

void CGame::Start() {
    LoadCart();
}

void CGame::Stop() {
    stopped = 1;
}

bool CGame::CheckFrameWindow() {
    // The difference is unsigned, so a wrapped counter still compares right: with mark 500, tick
    // 1500 gives 1000 and true, while tick 1501 gives false and moves the mark to 1501.
    if (tickCounter - windowMark <= kFrameWindowTicks)
        return true;
    windowMark = tickCounter;
    return false;
}

void CGame::Hold(uint32_t bits) {
    // On the single-runner host no frame is half run when a hold comes, so there is nothing to wait for.
    const uint32_t before = gHoldMask;
    gHoldMask = before | bits;
    if (before == 0)
        PauseSound();
}

void CGame::Release(uint32_t bits) {
    const uint32_t remaining = gHoldMask & ~bits;
    // Hold(1) then Hold(2) pauses once; Release(1) leaves bit 2 held, and only Release(2) resumes
    // the sound.
    if (remaining != 0) {
        gHoldMask = remaining;
        return;
    }
    ResumeSound();
    gHoldMask = 0;
}

void CGame::Render(int32_t mask) {
    PreRender(mask);
    if (playfieldEnabled && playfield && (mask & kPlayfieldBit)) {
        fwMark("playfld");
        playfield->originX = playfield->originY = 0;
        if (!playfield->Draw())
            return;
    }
    // The shadow plane keeps its origin: it is drawn where the sprites left it.
    if (shadow && (mask & kSpriteBit)) {
        fwMark("shadow");
        if (!shadow->Draw())
            return;
    }
    if (spritesEnabled && sprites && (mask & kSpriteBit)) {
        fwMark("sprites");
        sprites->originX = sprites->originY = 0;
        if (!sprites->Draw())
            return;
    }
    if (alphaEnabled && alpha && (mask & kAlphaBit)) {
        fwMark("alpha");
        alpha->originX = alpha->originY = 0;
        if (!alpha->Draw())
            return;
    }
    AfterRender();
}

void framePausePoint(CGame * /*machine*/) {}
