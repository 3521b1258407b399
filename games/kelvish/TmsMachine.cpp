#include "games/kelvish/TmsMachine.h"

#include <cstring>

#include "cpu/tms34010/Tms34010.h"
#include "games/kelvish/KelvishSound.h"
#include "games/kelvish/TmsBoard.h"

CGameTMS::~CGameTMS() {
    StopMachine();
}

void CGameTMS::ResumeSound() {
    kelvishSound().ResumeAll();
}

void CGameTMS::PauseSound() {
    kelvishSound().PauseAll();
}

void CGameTMS::Reset() {
    tmsReset();
    kelvishSound().Reset();
    CGame::Reset();
}

int CGameTMS::Suspend() {
    suspended = 1;
    return 1;
}

int CGameTMS::Unsuspend() {
    suspended = 0;
    return 1;
}

void CGameTMS::Start() {
    tmsMachineInit();
    tmsLoadCmos();
    LoadCart();
}

void CGameTMS::StopMachine() {
    // Machine shutdown: the channels let go of their samples (the entries stay registered), then memory.
    kelvishSound().ReleaseAllChannels();
    tmsMachineShutdown();
    UnloadCart();
    CGame::Stop();
}

void CGameTMS::Stop() {
    StopMachine();
}

CGameCart::~CGameCart() {
    UnloadCart();
}

void CGameCart::LoadCart() {
    playfield = std::make_unique<GlariPlane>(gTmsBoard.videoRam);
}

void CGameCart::ClearRam() {
    TmsBoard &b = gTmsBoard;
    const sTmsBoardConfig &c = b.config;
    if (b.videoRam)
        std::memset(b.videoRam, 0, 256 * 1024); // display lines 0-255 of the doubled layout
    auto clear = [](uint32_t start, uint32_t end) {
        for (uint32_t a = start; a < end; a += 8)
            *tmsHostByte(a) = 0;
    };
    if (b.mainPool) {
        clear(c.ramStart, c.ramEnd);
        clear(c.paletteStart, c.paletteEnd);
        clear(c.dmaStart, c.dmaEnd);
        if (b.ioPage)
            std::memset(b.ioPage, 0, 64);
    }
    tmsLoadCmos();
}

namespace {
// The module's sound player and machine, in this order: the machine goes first at module unload, and its
// shutdown still reaches the player.
std::unique_ptr<SoundGlari> gSoundGlari;
std::unique_ptr<CGameCart> gGameCart;
} // namespace

SoundGlari &kelvishSound() {
    if (!gSoundGlari)
        gSoundGlari = std::make_unique<SoundGlari>();
    return *gSoundGlari;
}

void gameCartStaticInitDestroy(int initialize, int priority) {
    if (priority != 0xFFFF)
        return;
    if (initialize == 1 && !gGameCart)
        gGameCart = std::make_unique<CGameCart>();
    else if (initialize == 0)
        gGameCart.reset();
}

CGameCart &GetGameCart() {
    if (!gGameCart)
        gameCartStaticInitDestroy(1, 0xFFFF);
    return *gGameCart;
}
