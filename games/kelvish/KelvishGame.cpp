/*
 * Runs three related games on an emulated TMS board and provides the factory that makes one of
 * them. The factory picks the class by key and records it as gGame. Init configures the board,
 * builds the colour table from the layer's format, starts the machine, fills CMOS with settings
 * and saved scores, and runs the boot frames. Each Update passes pad buttons through the before-
 * and after-input steps to the board's inverted ports, then runs one board frame. Idle frames poll
 * the bank loader and show the busy image while it works, and exit copies the CMOS scores back.
 */
#include "games/kelvish/KelvishGame.h"

#include <cstring>
#include <memory>

#include "framework/files/ResourceArchive.h"
#include "framework/flow/Framework.h"
#include "framework/flow/PSPFramework.h"
#include "framework/sound/SoundMixer.h"
#include "framework/video/Layer.h"
#include "games/kelvish/BlitRenderer.h"
#include "games/kelvish/KelvishBusyImage.h"
#include "games/kelvish/KelvishLinks.h"
#include "games/kelvish/SgLoader.h"
#include "games/kelvish/TmsBoard.h"
#include "games/kelvish/TmsMachine.h"

namespace {

constexpr unsigned kDirectColourLayer = 0;
constexpr unsigned kGameLayerFlags = 17;
constexpr int kCmosPage = 40; // TMS bit address 0x01400000

const char *const kArchives[3] = {"sg1.sr", "sg2.sr", "sg3.sr"};
const char *const kNames[3] = {"Sanguir", "Sanguir II", "Sanguir 3"};

} // namespace

uint16_t KelvishMachineGlue::Read16(uint32_t bitAddress) const {
    // Bits 19-31 pick the page and bits 3-18 the byte offset. For example, 0x01400010 gives page
    // 40, offset 2.
    const uint32_t pageNumber = (bitAddress >> 19) & 0x1FFF;
    const uint32_t offset = (bitAddress >> 3) & 0xFFFF;
    const uint8_t *page = pageNumber < kTmsPageCount ? gTmsBoard.pageTable[pageNumber] : nullptr;
    // Unmapped or out-of-range pages read as 0. Offset 0xFFFF is refused because its high byte
    // would lie past the page.
    if (!page || offset == 0xFFFF) // the state words never straddle a page
        return 0;
    return uint16_t(page[offset] | page[offset + 1] << 8);
}

uint8_t *KelvishMachineGlue::CmosPage() const {
    return gTmsBoard.pageTable[kCmosPage];
}

void KelvishMachineGlue::WriteInputs(uint32_t wordA, uint32_t wordB) const {
    // Set bits mean pressed, and each port is written with every bit inverted. Word B is cut to 16
    // bits.
    tmsWriteInputs(~wordA, uint16_t(~wordB));
}

void KelvishMachineGlue::WriteSwitches(uint16_t word) const {
    tmsWriteSwitches(uint16_t(~word));
}

KelvishGame::KelvishGame(int game) : game(game) {
    width = height = refreshRate = 0;
    padCount = 0;
    joinButtonMask = customButtonMask = 0;
    isFrontEnd = 0;
    layersScalable = 1;
    // Init runs this many updates before returning: 235 for the third game and 90 for the others.
    bootFrames = game == 3 ? 235 : 90;
}

const char *KelvishGame::GetName() {
    return kNames[game - 1];
}

bool KelvishGame::PlayerIn(uint32_t stateWord) const {
    return stateWord && kelvishPlayerIn(glue.Read16(stateWord));
}

void KelvishGame::Init() {
    Framework &fw = *gFramework;
    kelvishBindBoard();
    tmsConfigureBoard(game);
    tmsSelectRomSet(game + 1);
    // PollLoader reports busy while this wait is set and unmet.
    if (game != 1)
        fw.waitForVolatileMemory = 1;
    width = gTmsBoard.config.screenWidth;
    height = gTmsBoard.config.screenHeight;
    refreshRate = 60;
    layer = fw.CreateLayer(kDirectColourLayer, LayerRect(0, 0, width, height), 1, kGameLayerFlags);

    if (srOpenArchive(kArchives[game - 1]) < 0)
        fw.DebugPrintf("%s: the game's archive cannot be opened\n", kArchives[game - 1]);
    HXSound::StopAllVoices();
    HXSound::Initialize();
    CGameCart &machine = GetGameCart();
    gCurrentMachine = &machine;
    // These defaults are three 5-bit fields at shifts 0, 5 and 10. A non-indexed layer with a
    // known first width replaces all three with its own format.
    int shifts[3] = {0, 5, 10}, widths[3] = {5, 5, 5};
    if (layer && !layer->format.indexed && layer->format.bits[0] > 0)
        for (int c = 0; c < 3; ++c) {
            shifts[c] = layer->format.shift[c];
            widths[c] = layer->format.bits[c];
        }
    tmsBuildColourTable(shifts, widths);
    machine.Start();
    if (!gTmsBoard.programLoaded) {
        // Without its program the processor would stay halted on a black screen: say which file is at
        // fault and stop.
        fw.FatalErrorScreen(gTmsBoard.programFailure.c_str(), 1, 0, GetName(), -1);
        // Returning here skips the RAM clear, the settings and every boot frame.
        return;
    }
    machine.ClearRam();
    // The picture is the renderer's call list; the layer only gives the pixel format.
    if (layer)
        layer->visible = 0;

    // CMOS is filled and the DIP word written before any boot frame runs.
    glue.WriteSwitches(ApplySettings(fw, fw.GetCurrentGame()));
    inputMap = kelvishInputMap(game);
    for (int i = 0; i < bootFrames; ++i) {
        Update();
        fw.WaitFrame();
    }
}

uint16_t KelvishGame::ApplySettings(cPersistentDataManager &store, int current) {
    const int index = kKelvishFirstGameIndex + game - 1;
    uint8_t *cmos = glue.CmosPage();
    const KelvishCmosLayout *layout = kelvishCmosLayout(game);
    // If another game is current, or CMOS or the layout is missing, CMOS is left alone and the DIP
    // word is built with null settings.
    if (current != index || !cmos || !layout)
        return kelvishDipWord(game, nullptr);
    const uint8_t *settings = store.GetGameSettings(index);
    if (settings)
        kelvishApplyDifficulty(*layout, cmos, settings[3]);
    for (int entry = 0; entry < kKelvishScoreEntries; ++entry) {
        char *name = nullptr;
        uint32_t value = 0;
        // Entries the store lacks or holds as zero keep what CMOS already has.
        if (!store.GetHighScore(index, 0, &name, entry, &value, -1) || value == 0)
            continue;
        KelvishScore score = kelvishReadScore(*layout, cmos, entry);
        std::memset(score.initials, 0, sizeof score.initials);
        if (name)
            std::strncpy(score.initials, name, 3);
        // Only the low 16 bits are kept, so 70000 becomes 4464.
        score.value = value & 0xFFFF;
        if (layout->secondValue) {
            char *secondName = nullptr;
            uint32_t second = 0;
            if (store.GetHighScore(index, 1, &secondName, entry, &second, -1))
                score.second = second;
        }
        kelvishWriteScore(*layout, cmos, entry, score);
    }
    // The checksum is rewritten once, after every entry, so it covers the new values.
    kelvishStoreTableChecksum(*layout, cmos);
    return kelvishDipWord(game, settings);
}

void KelvishGame::SaveScores(cPersistentDataManager &store) {
    const int index = kKelvishFirstGameIndex + game - 1;
    const uint8_t *cmos = glue.CmosPage();
    const KelvishCmosLayout *layout = kelvishCmosLayout(game);
    // Unlike ApplySettings, saving ignores which game is current and writes every entry, zeros
    // included.
    if (!cmos || !layout)
        return;
    for (int entry = 0; entry < kKelvishScoreEntries; ++entry) {
        const KelvishScore score = kelvishReadScore(*layout, cmos, entry);
        store.SetHighScore(index, 0, score.initials, entry, score.value, -1);
        if (layout->secondValue)
            store.SetHighScore(index, 1, score.initials, entry, score.second, -1);
    }
}

void KelvishGame::OnExit() {
    if (gFramework)
        SaveScores(*gFramework);
}

void KelvishGame::WriteInputs() {
    const KelvishInputWords words = kelvishInputWords(inputMap, [](int player, uint32_t button) {
        return gFramework && gFramework->IsButtonDown(player, button);
    });
    glue.WriteInputs(words.a, words.b);
}

void KelvishGame::RunBoardFrame() {
    cSG_Loader &loader = sgLoader();
    if (!loader.banks) // the first game streams no banks: nothing to resume
        if (auto *psp = dynamic_cast<PSPFramework *>(gFramework))
            psp->HideResumeScreen();
    // The blit frame brackets only frames the framework draws. The board runs on skipped frames
    // too.
    const bool drawn = gFramework && (gFramework->alwaysDraw || gFramework->drawFlag);
    if (drawn)
        blitBeginFrame();
    tmsRunFrame();
    if (drawn)
        blitEndFrame();
}

void KelvishGame::Update() {
    // BeforeInputs and AfterInputs sit on either side of the port write. The third game builds its
    // continue mask before the write, the second game after it.
    BeforeInputs();
    WriteInputs();
    AfterInputs();
    RunBoardFrame();
}

uint32_t KelvishGame::GetActivePlayers() {
    const KelvishStateWords *w = kelvishStateWords(game);
    return (PlayerIn(w->player1) ? 1u : 0u) | (PlayerIn(w->player2) ? 2u : 0u);
}

int KelvishGame::IsGameInProgress() {
    const KelvishStateWords *w = kelvishStateWords(game);
    return glue.Read16(w->player1) != 0 || glue.Read16(w->player2) != 0;
}

bool KelvishGame::PollLoader() {
    Framework *fw = gFramework;
    cSG_Loader &loader = sgLoader();
    bool busy = loader.Poll();
    // With the volatile-memory wait set, the loader counts as busy while recovering or while the
    // framework does not yet want volatile memory, even if Poll finished.
    if (fw && fw->waitForVolatileMemory == 1 && (loader.recovering || !fw->WantsVolatileMemory()))
        busy = true;
    loading = busy;
    if (fw)
        fw->loading = busy ? 1 : 0;
    return busy;
}

void KelvishGame::UpdateWhileIdle() {
    PollLoader();
}

int KelvishGame::IdleFrame() {
    Framework *fw = gFramework;
    if (!fw || fw->idleOverlayOff)
        return 0;
    const bool busy = PollLoader();
    // alwaysDraw is saved and cleared once per loading stretch. It is restored only if it was
    // positive.
    if (rememberedAlwaysDraw < 0) {
        rememberedAlwaysDraw = fw->alwaysDraw;
        fw->alwaysDraw = 0;
    }
    fw->drawFlag = 0;
    if (busy) {
        fw->pcmMute = 1;
        // The busy image appears only with no resume screen up and busyFlag set. gPresentRequest
        // asks for it to be presented.
        if (!gResumeScreenShown && fw->busyFlag) {
            kelvishDrawBusyImage();
            gPresentRequest = 1;
        }
    } else {
        if (gResumeScreenShown)
            if (auto *psp = dynamic_cast<PSPFramework *>(fw))
                psp->HideResumeScreen();
        if (rememberedAlwaysDraw > 0)
            fw->alwaysDraw = 1;
        rememberedAlwaysDraw = -1;
        fw->busyFlag = 0;
    }
    return 0;
}

void KelvishGame::MixAudio(int16_t *left, int16_t *right, int count, int step) {
    // While loading, Mix is not called and the buffers are left untouched.
    if (!loading)
        HXSound::Mix(left, right, count, step);
}

// ---- The second game ----

void GameSG2::AfterInputs() {
    continueMask = 0;
    // Continue presses count only in hook sequence 1. Button 0x40 on pad 0 or 1 sets bit 1 or 2.
    if (gTmsBoard.hooks.sequence != 1 || !gFramework)
        return;
    const KelvishStateWords *w = kelvishStateWords(2);
    if (PlayerIn(w->player1) && gFramework->IsButtonDown(0, 0x40))
        continueMask |= 1;
    if (PlayerIn(w->player2) && gFramework->IsButtonDown(1, 0x40))
        continueMask |= 2;
}

uint32_t GameSG2::GetActivePlayers() {
    const uint32_t players = KelvishGame::GetActivePlayers();
    // Once set, twoPlayer is never cleared, so OnExit skips saving.
    if (players == 3)
        twoPlayer = 1;
    // Continuing players are removed, so players 3 with continue players 2 gives 1.
    return players & ~GetContinuePlayers();
}

uint32_t GameSG2::GetContinuePlayers() {
    const KelvishStateWords *w = kelvishStateWords(2);
    return kelvishSecondContinuePlayers(glue.Read16(w->position1), glue.Read16(w->position2),
                                        glue.Read16(w->player1), glue.Read16(w->player2), continueMask);
}

void GameSG2::OnExit() {
    // Kept as the game always did: after a two-player game the table is not saved.
    if (!twoPlayer)
        KelvishGame::OnExit();
}

// ---- The third game ----

void GameSG3::BeforeInputs() {
    continueMask = 0;
    const KelvishStateWords *w = kelvishStateWords(3);
    if (glue.Read16(w->gameState) != 4 || !gFramework)
        return;
    if (PlayerIn(w->player1) && gFramework->IsButtonDown(0, 0x40))
        continueMask |= 1;
    if (PlayerIn(w->player2) && gFramework->IsButtonDown(1, 0x40))
        continueMask |= 2;
}

uint32_t GameSG3::GetActivePlayers() {
    return KelvishGame::GetActivePlayers() & ~continueMask;
}

int GameSG3::IsGameInProgress() {
    const KelvishStateWords *w = kelvishStateWords(3);
    const uint16_t state = glue.Read16(w->gameState);
    const uint16_t p1 = glue.Read16(w->player1), p2 = glue.Read16(w->player2);
    // Logs once per change of game state.
    if (state != loggedState && gFramework) {
        gFramework->DebugPrintf("gs=$%x p1=%d p2=%d\n", unsigned(state), int(p1), int(p2));
        loggedState = state;
    }
    // States 11 and 19 count as in progress even when both player words are zero.
    return p1 != 0 || p2 != 0 || state == 11 || state == 19;
}

// ---- Factory ----

const char *const kKelvishGameKeys[] = {"sg1", "sg2", "sg3", nullptr};

Game *kelvishCreateGame(const char *key) {
    // Creating a game replaces and destroys the previous instance.
    static std::unique_ptr<KelvishGame> theGame;
    if (!key) {
        if (gFramework)
            gFramework->SetGameList(kKelvishGameKeys);
        return nullptr;
    }
    int n = 0;
    // Keys must match exactly. For any other key n stays 0 and nothing is created.
    for (int i = 0; i < 3; ++i)
        if (std::strcmp(key, kKelvishGameKeys[i]) == 0)
            n = i + 1;
    if (n == 0)
        return nullptr;
    if (gFramework)
        gFramework->gameIndex = kKelvishFirstGameIndex + n - 1;
    if (n == 1)
        theGame = std::make_unique<GameSG1>();
    else if (n == 2)
        theGame = std::make_unique<GameSG2>();
    else
        theGame = std::make_unique<GameSG3>();
    theGame->padCount = 2;
    gGame = theGame.get();
    return theGame.get();
}
