/*
 * Fills the link tables of the board, the hook module, the blit renderer and the loader with
 * lambdas that forward to the framework, the sound player, the renderer and the bank sets. Each
 * lambda that reaches gFramework checks it for null first, then does nothing or returns false,
 * zero or null. The hook module's clear-each-frame and log links are copies of the board's, so
 * both tables behave the same.
 */
#include "games/kelvish/KelvishLinks.h"

#include <algorithm>

#include "framework/flow/Framework.h"
#include "framework/flow/PSPFramework.h"
#include "games/kelvish/BlitRenderer.h"
#include "games/kelvish/KelvishBankSets.h"
#include "games/kelvish/KelvishHooks.h"
#include "games/kelvish/KelvishSound.h"
#include "games/kelvish/SgLoader.h"
#include "games/kelvish/TmsBoard.h"
#include "host/GraphicsEngine.h"
#include "host/Log.h"
#include "machines/base/CGame.h"

void kelvishBindBoard() {
    TmsBoardLinks &l = gTmsBoard.links;
    // The debug print needs a framework, but the call always reaches the sound player.
    l.soundCall = [](int call) {
        if (gFramework)
            gFramework->DebugPrintf("SG sound call %d\n", call);
        kelvishSound().PlayCall(call);
    };
    l.loadSoundTable = [] { kelvishSound().LoadSoundTable(); };
    blitBindBoard();
    l.loadImageIndex = blitLoadImageIndex;
    l.loadImageHoles = blitLoadImageHoles;
    l.setClearEachFrame = [](bool on) {
        if (gFramework)
            gFramework->clearEachFrame = on ? 1 : 0;
    };
    l.framePausePoint = [] { framePausePoint(gCurrentMachine); };
    l.log = [](const char *text) { host::hostLog("%s", text); };
    l.installProgramHooks = installProgramHooks;

    KelvishHookLinks &h = gKelvishHooks.links;
    // Any nonzero launch role counts as wireless play.
    h.wirelessPlay = [] { return gFramework && gFramework->GetLaunchRole() != 0; };
    h.setGraphicsClearColour = [](uint32_t abgr) { host::geClearColor(abgr); };
    h.setClearEachFrame = l.setClearEachFrame;
    h.setAttractMode = [](bool on) {
        if (gFramework)
            gFramework->SetAttractMode(on);
    };
    h.setAlwaysDraw = [](bool on) {
        if (gFramework)
            gFramework->alwaysDraw = on ? 1 : 0;
    };
    h.log = l.log;
    h.setFloorScale = [](int32_t scale) { blitRenderer().floorScale = scale; };
    h.pushScreenImage = blitPushScreenImage;
    h.pendingScreenImages = [] { return blitRenderer().screenImageCount; };
    h.resetPendingScreenImages = [] { blitRenderer().screenImageCount = 0; };
    h.setScreenImageColour = [](int index, uint16_t colour) {
        BlitRenderer &r = blitRenderer();
        // An index outside the screen image palette is dropped without a message.
        if (index >= 0 && size_t(index) < r.screenImagePalette.size())
            r.screenImagePalette[size_t(index)] = colour;
    };
    h.setPictureOffset = [](int xOffset, int sideBorder) {
        blitRenderer().constants.xOffset = xOffset;
        blitRenderer().constants.borderSide = sideBorder;
    };
    h.emptyBlitList = [] { blitRenderer().count = 0; };
    BlitRendererLinks &r = blitRenderer().links;
    r.gameState = blitSetGameState;
    // Fighter group requests from the renderer go to the bank sets, and the lambda returns their
    // answer.
    r.requestFighterGroup = [](int bank) { return bankSets().RequestFighterGroup(bank); };

    SgLoaderLinks &s = sgLoader().links;
    s.showBusyIndicator = [] {
        if (gFramework)
            gFramework->busyFlag = 1;
    };
    s.waitsForVolatile = [] { return gFramework && gFramework->waitForVolatileMemory != 0; };
    s.hasVolatile = [] { return gFramework && gFramework->HasVolatileMemory(); };
    s.wantsVolatile = [] { return gFramework && gFramework->WantsVolatileMemory(); };
    s.volatileBase = [] {
        return gFramework ? static_cast<uint8_t *>(gFramework->volatileAddress) : nullptr;
    };
    // A negative size is clamped to 0 before the unsigned conversion, so -1 gives 0 rather than
    // 0xFFFFFFFF.
    s.volatileSize = [] { return gFramework ? uint32_t(std::max(0, gFramework->volatileSize)) : 0u; };
    s.showResumeScreen = [] {
        // Only a PSPFramework shows the resume screen; any other framework, or none, does nothing.
        if (auto *psp = dynamic_cast<PSPFramework *>(gFramework))
            psp->ShowResumeScreen();
    };
}
