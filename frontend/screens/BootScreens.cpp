/*
 * Builds the pages of a fresh start. setPage gives each page its timeout, successor, id and depth.
 * The legal notice starts a frame clock on its first active update and closes itself once that
 * clock has run past five refresh-rate periods. The developer logo sits over a full-screen black
 * backdrop. The splash starts the automatic load of the save data when it is activated, and closes
 * on Start.
 */
#include "BootScreens.h"

#include "framework/flow/Framework.h"
#include "framework/state/MemoryCardManager.h"
#include "framework/video/Layer.h"
#include "frontend/toolkit/FrontEndArchive.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/Texture.h"

namespace {

// Every boot page is a full 480×272 page.
void setPage(cScreen &screen, uint16_t timeout, uint16_t next, uint16_t id, uint16_t depth) {
    screen.timeout = timeout;
    screen.nextScreen = next;
    screen.width = 480;
    screen.height = 272;
    screen.screenId = id;
    screen.depth = depth;
}

} // namespace

void cLegalScreen::Build() {
    cScreen::Build();
    setPage(*this, 180, fe::kScreenMakerLogo, fe::kScreenLegal, 20);
    clockStart = 0;
    SetLayer(feCreateImageLayer("orsolan_legal_uk.ia", 20, 2));
    if (layer)
        layer->visible = 1;
}

void cLegalScreen::Update() {
    cScreen::Update();
    // The first update after building turns the page active and shows its image.
    if (state == kStateIdle) {
        state = kStateActive;
        if (layer)
            layer->visible = 1;
    }
    // The clock waits until the opening transition is over.
    if (!gFramework || transition == kStart)
        return;
    // The display count runs on while the other screens load, so a long load ends the notice at once.
    const uint32_t now = uint32_t(gFramework->GetFrameCount());
    // 0 marks "not started", so a frame count of exactly 0 is stored as 1. The unsigned
    // subtraction keeps working when the count wraps. At a refreshRate of 60, the notice closes
    // once more than 300 frames have passed.
    if (clockStart == 0)
        clockStart = now ? now : 1;
    else if (now - clockStart > uint32_t(5 * gFramework->refreshRate))
        Close();
}

void cOrsolanLogoScreen::Build() {
    cScreen::Build();
    setPage(*this, 180, fe::kScreenDeveloperLogo, fe::kScreenMakerLogo, 20);
    SetLayer(feCreateImageLayer("orsolan.ia", 20, 2));
}

void cFenmoorLogoScreen::Build() {
    cScreen::Build();
    setPage(*this, 180, fe::kScreenSplash, fe::kScreenDeveloperLogo, 40);
    // A black backdrop over the whole screen behind the logo.
    Layer *backdrop = gFramework ? gFramework->CreateLayer(5, LayerRect(0, 0, 64, 64), 40, 2) : nullptr;
    if (backdrop) {
        // The layer's source rect is 64×64, but its clip and display cover the whole 480×272 page.
        backdrop->clip = LayerRect(0, 0, 480, 272);
        backdrop->display = LayerRect(0, 0, 480, 272);
        // Palette entry 0 is opaque black.
        backdrop->palette[0] = PaletteEntry{0, 0, 0, 255};
        backdrop->visible = 0;
    }
    SetLayer(backdrop);
    depth = 40;
    logo = gFrontEnd->Keep(new cScreenButton(kStateIdle, 240, 136, 125, 125, "Fnmr_LOGO", this));
    if (Layer *picture = feCreateImageLayer("fnmr.ia", 40, 2)) {
        // Move shifts by the difference between the target and the current corner, so the image's
        // top-left lands at (112, 8) wherever the loader placed it.
        picture->display.Move(112 - picture->display.left, 8 - picture->display.top);
        // This is the screen id × 20 + 10. With the developer logo's id of 2 that gives 50, above
        // the backdrop's depth of 40.
        picture->depth = fe::kScreenDeveloperLogo * 20 + 10;
        picture->visible = 0;
        logo->layer = picture;
    }
    AddButton(logo);
}

void cSplashScreen::Build() {
    cScreen::Build();
    setPage(*this, 0, fe::kScreenMainMenu, fe::kScreenSplash, 100);
    SetLayer(feCreateImageLayer("qvlumlogo.ia", 100, 2));
    cTexture *titleTexture = gFrontEnd->GetTexture("QVL2_TITLE");
    title = gFrontEnd->Keep(new cScreenButton(kStateIdle, 240, 136, 125, 125, "SS_TITLE", this));
    title->SetTexture(titleTexture);
    // The title and the "press start" prompt both draw at the splash's id × 20 + 1.
    title->SetLayer(feCreateTextureLayer(titleTexture, fe::kScreenSplash * 20 + 1, 2));
    cTexture *startTexture = gFrontEnd->GetTexture("PRESS_START");
    start = gFrontEnd->Keep(new cScreenButton(kStateIdle, 240, 225, 125, 125, "SS_START", this));
    start->SetTexture(startTexture);
    Layer *startLayer = feCreateTextureLayer(startTexture, fe::kScreenSplash * 20 + 1, 2);
    if (startLayer)
        startLayer->ZeroTransparentColours();
    start->SetLayer(startLayer);
    // The start prompt gets a fade period of 60.
    start->fadePeriod = 60;
    AddButton(start);
    start->SetPosition(240, 225);
    pane = gFrontEnd->Keep(new cScreenPane());
    AddPane(pane);
}

void cSplashScreen::OnActivated() {
    // The automatic load of the save data; its completion (event 16) shows on the main menu.
    if (gFramework && gFramework->memoryCardManager)
        gFramework->memoryCardManager->Load(1);
}

void cSplashScreen::OnInput(int event, int argument) {
    // Input counts only while the splash is fully active.
    if (transition != kActive)
        return;
    // Start closes the page only once counter is past 60. An earlier Start, like every other
    // event, only reaches the base handling.
    if (event == fe::kEventStart && counter > 60)
        Close();
    cScreen::OnInput(event, argument);
}
