// Creating and building every screen at once (the second Update of a fresh start, or Init on re-entry),
// and the settings carried from the persistent-data block into the front end's tables.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "AnimatedBackground.h"
#include "ButtonMaps.h"
#include "FrontEndArchive.h"
#include "FrontEndSound.h"
#include "GameVoshFrontEnd.h"
#include "Screen.h"
#include "SettingsTable.h"
#include "Texture.h"
#include "framework/flow/Framework.h"
#include "framework/tools/TimeMonitor.h"
#include "frontend/screens/BootScreens.h"
#include "frontend/screens/ControllerScreen.h"
#include "frontend/screens/CreditsScreen.h"
#include "frontend/screens/GameOptionsScreen.h"
#include "frontend/screens/HighScoreScreen.h"
#include "frontend/screens/LoadingScreen.h"
#include "frontend/screens/MainMenuScreen.h"
#include "frontend/screens/WirelessScreen.h"

// One entry per cursor picture, in the order of kCursorImageNames; its texture pointer is filled
// by loadCursorImages.
sCursorImage gCursorImages[kCursorImageCount];

namespace {

const char kCursorImageNames[kCursorImageCount][64] = {"optionsr", "optionsl", "contr", "contl",
                                                       "optionsave_hl"};
// The owners of the cursor textures; gCursorImages holds only raw pointers into them. Assigning a
// new texture on a later build deletes the previous one.
std::unique_ptr<cTexture> gCursorTextures[kCursorImageCount];

// A texture is created even when its picture is missing, so each gCursorImages entry points at a
// texture. If feAttachImage refuses the data, the buffer is freed here.
void loadCursorImages() {
    for (int i = 0; i < kCursorImageCount; ++i) {
        int32_t size = 0;
        uint8_t *data = feLoadImage(kCursorImageNames[i], &size);
        gCursorTextures[i] =
            std::make_unique<cTexture>(kCursorImageNames[i], nullptr, 0, cTexture::kKindEmpty);
        if (!feAttachImage(data, size, gCursorTextures[i].get()))
            std::free(data);
        gCursorImages[i].texture = gCursorTextures[i].get();
    }
}

} // namespace

void GameVoshFrontEnd::CreateScreens() {
    // Screens are kept in the registry slot of their screen id. The legal screen (slot 0) is not
    // made here; Init makes it, only on a fresh start.
    registry[fe::kScreenMakerLogo] = Keep(new cOrsolanLogoScreen());
    registry[fe::kScreenDeveloperLogo] = Keep(new cFenmoorLogoScreen());
    registry[fe::kScreenSplash] = Keep(new cSplashScreen());
    registry[fe::kScreenMainMenu] = Keep(new cMainMenuScreen());
    registry[fe::kScreenLoading] = Keep(new cLoadingScreen());
    registry[fe::kScreenCredits] = Keep(new cCreditsScreen());
    registry[fe::kScreenOptions] = Keep(new cGameOptionsScreen());
    registry[fe::kScreenController] = Keep(new cControllerScreen());
    registry[fe::kScreenHighScores] = Keep(new cHighScoreScreen());
    registry[fe::kScreenWireless] = Keep(new cWirelessScreen());
    registry[fe::kScreenNone] = nullptr;
}

// Order matters. Screens are built before the sound system is started and the table is loaded.
// soundReady is set only after that, so MixAudio mixes nothing before. The build images are freed
// last because the builds read them.
void GameVoshFrontEnd::BuildAllScreens() {
    if (gFramework && gFramework->timeMonitor)
        gFramework->timeMonitor->Stop();
    loadCursorImages();
    CreateScreens();
    // This starts at 1 because slot 0, the legal screen, was already built by Init.
    for (int id = 1; id < fe::kScreenSlots; ++id)
        if (registry[id])
            registry[id]->Build();
    HXSound::StopAllVoices();
    HXSound::Initialize();
    gFrontEndSound.LoadSoundTable();
    soundReady = 1;
    SetGame(currentGame);
    if (cScreen *menu = registry[fe::kScreenMainMenu])
        menu->SetGameIndex(currentGame);
    background->Init();
    // These textures keep their sizes after their pixel data are released.
    FreeBuildImages();
}

void GameVoshFrontEnd::FreeBuildImages() {
    // Only the builds needed these; the textures keep their sizes and the layers made from them.
    for (const char *textureName : {"PRESS_START", "MM_Cursor", "MM_Flash", "CommonFlash"})
        if (cTexture *t = GetTexture(textureName))
            std::free(t->ReleaseData());
}

void GameVoshFrontEnd::LoadSettings() {
    if (!gFramework)
        return;
    const uint8_t *record0 = gFramework->GetGameSettings(0);
    // If record 0 says 0 setting rows, the block holds no front-end settings and nothing is
    // loaded.
    if (!record0 || record0[1] == 0)
        return;
    for (int g = 0; g < fe::kGameCount; ++g) {
        const uint8_t *record = gFramework->GetGameSettings(g);
        if (!record)
            continue;
        // The records come from a save or another module: at most the table's 14 rows, values the row
        // has, actions the game has.
        const int count = std::min<int>(record[1], kMaxSettingRows);
        for (int j = 0; j < count; ++j) {
            const int value = record[2 + j];
            // A value above the row's highest index is skipped, and the row keeps its current
            // value.
            if (value <= GetSettingHighestIndex(g, j))
                SetSettingValue(g, value, j);
        }
        for (int m = 0; m < kButtonMapCount; ++m)
            for (int b = 0; b < kShownMapSlots; ++b) {
                // Map m, slot b sits at byte 20 + 8m + b; for example, map 1 slot 3 is byte 31.
                // The byte is read signed, so 0xFF becomes -1 and is then replaced by 0.
                int action = int8_t(record[20 + 8 * m + b]);
                if (action < 0 || action > GetHighestAction(g))
                    action = 0;
                // Only the shown slots 0..7 of the front end's own platform index are written.
                gButtonMaps[platformIndex][g][m][b] = action;
            }
    }
}
