/*
 * The front end's top-level object. The constructor creates empty textures for its own pictures
 * and each game's title. Init resets the tables, opens "fe.sr" and attaches the start images. On
 * return from a game it builds everything at once; otherwise it shows only the legal screen, and
 * Update builds the rest on its second call. Each frame, Update delivers one input event and
 * RenderToLayers updates the current screen and, from the main menu on, the animated background. A
 * damaged archive stops the front end after each build.
 */
#include "GameVoshFrontEnd.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "AnimatedBackground.h"
#include "ButtonMaps.h"
#include "FrontEndArchive.h"
#include "FrontEndSound.h"
#include "Screen.h"
#include "SettingsTable.h"
#include "Texture.h"
#include "WidgetFactory.h"
#include "framework/files/ResourceArchive.h"
#include "framework/flow/Framework.h"
#include "frontend/screens/BootScreens.h"

// The constructor sets this, and the destructor clears it only while it still points at that
// instance.
GameVoshFrontEnd *gFrontEnd = nullptr;

// Indexed by game. These are also the names of the title textures the constructor creates, and
// LoadInitImages fills each one with the marquee image of the same index.
const char *const gFrontEndTitleTextures[fe::kGameCount] = {
    "DELVIK",  "THULDRA", "FERROND", "MORVANE",    "CORVADINE", "RIVULO",        "QUELLMAW",
    "ULTHANE", "KRELLOS", "Brisko",  "DRAVENHALL", "ALDOVAN",   "GRIDMOOR 2072", "VEXARIS",
    "OSTRANY", "TALMOR",  "QUIB",    "SOLLUMBRA",  "SANGUIR",   "SANGUIR II",    "SANGUIR III"};

// Archive entry names without the ".ia" suffix.
const char *const gFrontEndMarqueeImages[fe::kGameCount] = {
    "delvik",  "thuldra", "ferrond", "morvane",    "corvadine", "rivulo",   "qll",
    "ulthane", "krellos", "Brisko",  "dravenhall", "aldovan",   "gridmoor", "vexaris",
    "ostrany", "talmor",  "quib",    "sollumbra",  "sg1",       "sg2",      "sg3"};

namespace {

// Textures the front end owns besides the titles. Four of them give up their pixel data after the
// build (FreeBuildImages).
const char *const kOwnTextures[] = {"PRESS_START",  "QVL2_TITLE",    "MM_Info_Pane",    "MM_Cursor",
                                    "MM_Flash",     "CommonFlash",   "Cursor Arrow Up", "Cursor Arrow down",
                                    "OPTIONS_MENU", "HIGHSCORE_MENU"};

// Loads "<name>.ia" and gives it to the texture; data the texture does not keep are freed.
void attachImage(const char *imageName, cTexture *texture) {
    int32_t size = 0;
    uint8_t *data = feLoadImage(imageName, &size);
    // A missing entry was already recorded by the loader under the same "<name>.ia" name, so only
    // data that were read but refused are recorded here.
    if (!feAttachImage(data, size, texture)) {
        if (data)
            feNoteDamagedEntry((std::string(imageName) + ".ia").c_str());
        std::free(data);
    }
}

// Set by Init from srOpenArchive.
bool gArchiveOpened = false;

// Without its archive's pictures the front end would run on a black screen with nothing said: the player
// is told which archive and which entry are at fault, and the front end stops as the game modules do.
void stopOnDamagedArchive() {
    if (!gFramework)
        return;
    std::string message;
    // A missing archive is reported first: every entry would fail then, and the archive is what to
    // name.
    if (!gArchiveOpened)
        message = "fe.sr: the front end's archive is missing or cannot be read";
    else if (const char *entry = feFirstDamagedEntry())
        message = std::string("fe.sr: ") + entry + " is missing or damaged";
    else
        return;
    gFramework->FatalErrorScreen(message.c_str(), 1, 0, "VOSH_FE", -1);
}

} // namespace

GameVoshFrontEnd::GameVoshFrontEnd() {
    width = 480;
    height = 272;
    // 60 is used when no framework exists yet.
    refreshRate = gFramework ? gFramework->refreshRate : 60;
    padCount = 4;
    joinButtonMask = 0;
    customButtonMask = 0;
    isFrontEnd = 1;
    layersScalable = 1;
    gFrontEnd = this;
    // Own textures come first, then one per game title, all without data until the images are
    // attached.
    for (const char *textureName : kOwnTextures)
        textures.push_back(std::make_unique<cTexture>(textureName, nullptr, 0, cTexture::kKindEmpty));
    for (const char *title : gFrontEndTitleTextures)
        textures.push_back(std::make_unique<cTexture>(title, nullptr, 0, cTexture::kKindEmpty));
    widgetFactory = std::make_unique<cWidgetFactory>();
    background = std::make_unique<cAnimatedBackGround>();
    gDisplayRect = gDisplayRectMax;
}

GameVoshFrontEnd::~GameVoshFrontEnd() {
    // Freeing null is allowed, so buffers that were never loaded need no check.
    std::free(dnaData);
    std::free(marqueeData);
    if (gFrontEnd == this)
        gFrontEnd = nullptr;
}

// A linear search for an exact, case-sensitive name; a null name finds nothing.
cTexture *GameVoshFrontEnd::GetTexture(const char *textureName) const {
    for (const auto &t : textures)
        if (textureName && std::strcmp(t->name, textureName) == 0)
            return t.get();
    return nullptr;
}

void GameVoshFrontEnd::LoadInitImages() {
    attachImage("pressstartbutton", GetTexture("PRESS_START"));
    attachImage("mmflash", GetTexture("MM_Flash"));
    attachImage("commonflash", GetTexture("CommonFlash"));
    for (int g = 0; g < fe::kGameCount; ++g)
        attachImage(gFrontEndMarqueeImages[g], GetTexture(gFrontEndTitleTextures[g]));
}

void GameVoshFrontEnd::Init() {
    // Game 9 is the default current game.
    currentGame = 9;
    // The constant tables exist before the first Update, so the defaults it may write are real ones and
    // what LoadSettings loads is never rebuilt over.
    BuildSettingsTable();
    ClearButtonMaps();
    SetDefaultButtonMaps();
    feForgetDamagedEntries();
    // The archive is opened before the widget factory and the start images, which read from it.
    gArchiveOpened = srOpenArchive("fe.sr") >= 0;
    if (!gArchiveOpened && gFramework)
        gFramework->DebugPrintf("FE SR could not be opened: every picture and sound is missing\n");
    widgetFactory->Init();
    LoadInitImages();
    // A pending hand-over means a return from a game. There is no legal notice then, and every
    // screen is built now.
    if (gFramework && gFramework->IsHandOverPending()) {
        BuildAllScreens();
        built = 1;
        LoadSettings();
        // The stored game comes from another module's block: only a real game index opens the wheel.
        int32_t game = gFramework->GetCurrentGame();
        // Anything outside 0..20 falls back to the default game 9.
        if (game < 0 || game >= fe::kGameCount)
            game = 9;
        SetGame(game);
        SetScreen(fe::kScreenMainMenu);
        if (cScreen *menu = registry[fe::kScreenMainMenu])
            menu->SetGameIndex(currentGame);
        if (gFramework)
            gFramework->DebugPrintf("back from a game: the main menu opens on game %d\n", int(currentGame));
    } else {
        // The legal screen is created only on a fresh start; RenderToLayers uses its presence to
        // pick its fallback screen.
        auto *legal = Keep(new cLegalScreen());
        registry[fe::kScreenLegal] = legal;
        legal->Build();
        SetScreen(fe::kScreenLegal);
    }
    if (gFramework)
        gFramework->ResetPadAssignment();
    gDisplayRect = gDisplayRectMax;
    // On a fresh start only the archive and the start images have been read by now; the rest is
    // checked again after Update's build.
    stopOnDamagedArchive();
}

void GameVoshFrontEnd::Update() {
    ++updateCounter;
    // The first call leaves the counter at 1, so the build waits for the second call; built keeps
    // it from running twice.
    if (updateCounter >= 2 && !built) {
        // The legal notice stays on screen while everything else loads.
        srSetAsyncMode(1);
        BuildAllScreens();
        // Async mode lasts only for the build.
        srSetAsyncMode(0);
        built = 1;
        stopOnDamagedArchive();
    }
    // This runs once. On a hand-over Init already loaded the settings and only the current game is
    // reset. A block with data and settings is loaded. Otherwise the front end's tables are
    // written into the block.
    if (firstUpdate) {
        firstUpdate = 0;
        if (gFramework) {
            uint8_t *record0 = gFramework->GetGameSettings(0);
            if (gFramework->IsHandOverPending())
                gFramework->ResetCurrentGame();
            else if (gFramework->GetDataVersion() != 0 && record0 && record0[1] != 0)
                LoadSettings();
            else
                CopySettingsToPersistentData(platformIndex);
        }
    }
    DispatchInput();
}

void GameVoshFrontEnd::RenderToLayers() {
    if (currentScreen) {
        currentScreen->Update();
    } else {
        // No screen for this id: the legal notice, or after a re-entry (no notice) the main menu.
        if (registry[fe::kScreenLegal])
            SetScreen(fe::kScreenLegal);
        else
            SetScreen(fe::kScreenMainMenu);
    }
    // Ids from 7 (main menu) on, such as loading 8 or credits 12, run the background; the boot
    // screens 0, 1, 2 and 5 do not. kNoScreen passes the test but has no screen.
    if (currentScreen && currentScreenId >= fe::kScreenMainMenu)
        background->Update();
    if (gFramework)
        gFramework->clearEachFrame = 1;
}

void GameVoshFrontEnd::UpdateWhileIdle() {
    background->Update();
}

void GameVoshFrontEnd::MixAudio(int16_t *left, int16_t *right, int count, int step) {
    // Before the sound table is loaded, nothing is mixed and the buffers are left untouched.
    if (!soundReady)
        return;
    gFrontEndSound.Update();
    HXSound::Mix(left, right, count, step);
}

void GameVoshFrontEnd::SetScreen(int id) {
    // An out-of-range id leaves no current screen. An empty slot in range does too, and
    // RenderToLayers then falls back to the legal or main-menu screen.
    if (id < 0 || id >= fe::kScreenSlots) {
        if (gFramework)
            gFramework->DebugPrintf("SetScreen: no screen %d\n", id);
        currentScreenId = fe::kNoScreen;
        currentScreen = nullptr;
        return;
    }
    currentScreenId = uint16_t(id);
    currentScreen = registry[id];
}

void GameVoshFrontEnd::SetGame(int index) {
    // Out-of-range indices leave the current game and every screen unchanged.
    if (index < 0 || index >= fe::kGameCount)
        return;
    currentGame = uint16_t(index);
    for (cScreen *screen : registry)
        if (screen)
            screen->SetGame(index);
}

int GameVoshFrontEnd::QueueInputEvent(const sInputEventPair &pair) {
    // When the queue is full, the event is refused (0). DispatchInput delivers only the first
    // queued event and empties the queue.
    if (queueCount >= kQueueSize)
        return 0;
    queue[queueCount++] = pair;
    return 1;
}

void GameVoshFrontEnd::PlayUiSound(int id) {
    // The trace hook sees the id before it is played.
    if (gFrontEndSoundCallHook)
        gFrontEndSoundCallHook(id);
    gFrontEndSound.PlayCall(id);
}

void GameVoshFrontEnd::StartBackgroundParticles() {
    background->OnActivated();
}

cScreenButton *GameVoshFrontEnd::CreateButton(int icon, cScreenPane *pane, int x, int y) {
    // Widget creation is forwarded to the widget factory made in the constructor.
    return widgetFactory->CreateIconButton(icon, pane, x, y);
}

cScreenButton *GameVoshFrontEnd::CreateTextButton(cScreenPane *pane, int x, int y, int w, int h,
                                                  const char *buttonName, const char *text, float textScale,
                                                  int stepping) {
    return widgetFactory->CreateTextButton(pane, x, y, w, h, buttonName, text, textScale, stepping);
}

cScreenButton *GameVoshFrontEnd::CreateSettingsButton(cScreenPane *pane, int x, int y, int w, int h,
                                                      const char *buttonName, const char *text,
                                                      float textScale, int stepping) {
    return widgetFactory->CreateSettingsButton(pane, x, y, w, h, buttonName, text, textScale, stepping);
}
