/*
 * Builds the ALD module once and runs it as a Game. The constructor binds the glue row. Init
 * starts emulation and then creates three full-screen layers. Each Update reads both players'
 * controls, runs the machine through the glue step and, when a framework exists, logs the board's
 * mailbox and a RAM checksum. Only the first start opens the machine fully; later starts just
 * reset the cart and clear its RAM. High scores move between the module's table and the persistent
 * store, except in wireless play, where nothing is saved.
 */
#include "games/ald/AldGame.h"

#include <cstdio>
#include <memory>

#include "framework/files/ResourceArchive.h"
#include "framework/flow/Framework.h"
#include "framework/sound/SoundMixer.h"
#include "framework/state/PersistentDataManager.h"
#include "framework/video/Layer.h"
#include "games/ald/AldTables.h"
#include "machines/m68k/GameProps.h"
#include "machines/m68k/TrobGlue.h"
#include "machines/m68k/TrobInput.h"
#include "machines/t11/T11ColorTable.h"
#include "machines/t11/T11Game.h"
#include "machines/t11/T11Planes.h"
#include "machines/t11/T11ScoreTransfer.h"

namespace {

// Created on the first aldModule call. gStarted records whether the full first start has run and
// is cleared whenever the module is created.
std::unique_ptr<AldModule> gModule;
bool gStarted = false;

// The glue's cart getter goes through aldModule, so calling it builds the module if it does not
// exist yet.
CGame *aldCart() {
    return &aldModule().cart;
}

void debugText(const std::string &text) {
    if (gFramework)
        gFramework->DebugPrintf("%s", text.c_str());
}

void logEngine(int call, int hz) {
    if (gFramework)
        gFramework->DebugPrintf("ALD engine %d %d Hz\n", call, hz);
}

} // namespace

const GlueConfig kAldGlue = {kGlueAld, "ALDOVAN", 2, &aldCart, kGlueGameTableT11, ColorFormat::Ferrond,
                             nullptr};

AldModule &aldModule() {
    // The log hooks are wired at creation, before any start or frame can use them, and gStarted is
    // cleared so the next start does the full initialisation.
    if (!gModule) {
        gModule =
            std::make_unique<AldModule>(kAldHiscoreDefaults, kAldHiscoreEntries, t11BoardAld, t11CartAld);
        gModule->soundBoard.insertLog = &debugText;
        gModule->inputs.log = &debugText;
        gModule->sound.frequencyLog = &logEngine;
        gStarted = false;
    }
    return *gModule;
}

void aldGlueStartGame(int /*id*/, const uint8_t *settings) {
    AldModule &m = aldModule();
    // The frame counter and NVRAM state are reset on every start, repeated or not.
    gTrobGlue.frameCount = 0;
    gTrobGlue.nvramState = kNvramNone;
    // ALD's archive is always "ALD.sr", whatever the glue's row names.
    if (gFramework) {
        srOpenArchive(t11CartAld.archive);
        HXSound::StopAllVoices();
    }
    // Every analog centre is set to 128, the steering centre the inputs expect.
    for (int &c : gTrobRemap.analogCentre)
        c = 128;
    gCurrentMachine = &m.cart;
    // A repeated start only resets the cart and clears its RAM. Settings, the colour table, sound
    // initialisation and Start already ran on the first start and are skipped.
    if (gStarted) {
        m.cart.Reset();
        m.cart.ClearRam();
        return;
    }
    if (gGameProps)
        gGameProps->ApplySettings(0, 0, 0, settings, 0);
    TrobGlueSetAnalogModes(settings);
    t11BuildColorTable();
    if (gFramework)
        HXSound::Initialize();
    m.cart.Start();
    m.cart.ClearRam();
    gStarted = true;
}

void aldGlueRunMachine(int id, const uint32_t buttons[4], const int16_t steering[8], const int16_t pedal[8]) {
    TrobGlueState &g = gTrobGlue;
    // A negative repeat count runs one frame now and stores its magnitude for the next call.
    // Otherwise that many frames run and the count returns to 1. Example: -3 runs 1 frame, the
    // next call runs 3, then 1 after that. A count of 0 runs no frames and becomes 1.
    int frames = g.repeatCount;
    if (frames < 0) {
        g.repeatCount = -frames;
        frames = 1;
    } else {
        g.repeatCount = 1;
    }
    for (int i = 0; i < frames; ++i) {
        if (gGameProps)
            gGameProps->FrameHook(g.frameCount);
        if (TrobMachine *machine = TrobGlueMachine())
            machine->RunFrame();
        ++g.frameCount;
    }
    // Inputs are taken after this call's frames have run, so they reach the machine on the next
    // call.
    for (int i = 0; i < 4; ++i)
        g.inputSnapshot.buttons[i] = buttons[i];
    for (int i = 0; i < 8; ++i) {
        g.inputSnapshot.x[i] = steering[i];
        g.inputSnapshot.y[i] = pedal[i];
    }
    if (gGameProps) {
        gGameProps->ClearInputs();
        // Player p reads steering and pedal from slot 2p, the only slots ReadControls fills.
        for (int p = 0; p < 2; ++p)
            gGameProps->SetPlayerInput(p, buttons[p], &steering[2 * p], &pedal[2 * p]);
        gGameProps->WriteInputs();
    }
    // NVRAM is serviced last, after the frames and the input write.
    TrobGlueServiceNvram(id);
}

// The dimensions stay zero until Init. Binding the glue builds the module.
ALD_Game::ALD_Game() {
    width = 0;
    height = 0;
    refreshRate = 0;
    padCount = 0;
    joinButtonMask = 0;
    customButtonMask = 0;
    isFrontEnd = 0;
    layersScalable = 1;
    aldModule().Bind(kAldGlue);
}

void ALD_Game::Init() {
    // Emulation starts first, warm-up frames included, before the screen size and layers are set.
    StartEmulation();
    width = kT11ScreenWidth;
    height = kT11ScreenHeight;
    refreshRate = 60;
    padCount = 2;
    // Without a framework the game is still sized but gets no layers.
    if (!gFramework)
        return;
    gFramework->joinHoldFrames = kAldJoinHoldFrames;
    static const char *const kNames[kAldLayers] = {"ALD Playfield layer", "ALD Sprite layer",
                                                   "ALD AlphaNumeric layer"};
    for (int i = 0; i < kAldLayers; ++i) {
        const LayerRect rect(0, 0, kT11ScreenWidth, kT11ScreenHeight);
        Layer *layer = gFramework->CreateLayer(1, rect, i, 1);
        // A layer that fails to be created leaves its slot null, and RenderToLayers skips it.
        if (!layer)
            continue;
        layer->display = rect;
        layer->stripDrawing = 1;
        layer->name = kNames[i];
        layers[i] = layer;
    }
}

void ALD_Game::StartEmulation() {
    // The machine is set before the settings and the load check, so RenderLayer has a cart even
    // when loading failed.
    machine = &aldModule().cart;
    ApplyStartSettings();
    // Without its program the board would run an empty image: say which member is at fault and stop.
    if (!aldModule().cart.LoadFailure().empty()) {
        if (gFramework)
            gFramework->FatalErrorScreen(aldModule().cart.LoadFailure().c_str(), 1, 0, GetName(), -1);
        return;
    }
    // The high scores are loaded before any warm-up frame runs.
    LoadHighScores();
    // Each of the 100 warm-up frames is a full EmulateFrame, followed by a frame wait when a
    // framework exists.
    for (int i = 0; i < kAldWarmUpFrames; ++i) {
        EmulateFrame();
        if (gFramework)
            gFramework->WaitFrame();
    }
}

void ALD_Game::ApplyStartSettings() {
    // Indices 3, 4 and 5 are the record bytes aldOptionWord reads for difficulty, drones and
    // wrenches.
    if (gFramework)
        gFramework->DebugPrintf("ALD Difficulty settings.  Difficulty %d, Drones %d, Wrenches %d\n",
                                kAldStartSettings[3], kAldStartSettings[4], kAldStartSettings[5]);
    aldGlueStartGame(kGlueAld, kAldStartSettings);
}

void ALD_Game::ReadControls() {
    for (int p = 0; p < 2; ++p) {
        AldControllerSample sample;
        if (gFramework) {
            sample.buttons = gFramework->GetButtons(p);
            sample.steeringStick = gFramework->GetAnalogStick(p, 0);
            sample.pedalStick = gFramework->GetAnalogStick(p, 1);
            sample.pedalButton = gFramework->GetAnalogButton(p, 1);
        } else {
            // Without a framework only the analog fields are zeroed; the rest of the sample keeps
            // its defaults.
            sample.steeringStick.analog = 0;
            sample.pedalStick.analog = 0;
        }
        aldReadControls(controls[p], sample);
        // The inputs read this flag in SetPlayerInput to pick the steering step.
        aldModule().inputs.analogSteering[p] = controls[p].analogSteering != 0;
        buttons[p] = controls[p].buttons;
        // Only even slots are written; the odd slots of steering and pedal stay zero.
        steering[2 * p] = static_cast<int16_t>(controls[p].steering);
        pedal[2 * p] = static_cast<int16_t>(controls[p].pedal);
    }
}

void ALD_Game::EmulateFrame() {
    ReadControls();
    aldGlueRunMachine(kGlueAld, buttons, steering, pedal);
    // frames_ counts Game updates. The glue's frameCount counts machine frames, which can rise by
    // more than one per update.
    ++frames_;
    if (!gFramework)
        return;
    // At 60 updates a second this logs the mailbox once a second.
    if (frames_ % 60 == 0)
        t11LogMailbox(aldModule().cart.board, frames_);
    // In a wireless game each frame's RAM is summed up, so that the consoles can be compared frame by frame.
    if (gFramework->GetLaunchRole() != 0) {
        // 32-bit FNV-1a over every work RAM byte, so consoles whose RAM matches print the same
        // value.
        uint32_t h = 0x811C9DC5;
        for (uint8_t b : aldModule().cart.board.workRam)
            h = (h ^ b) * 0x01000193;
        gFramework->DebugPrintf("ALD frame %d memory %08x\n", frames_, unsigned(h));
    }
}

void ALD_Game::RenderLayer(uint8_t *pixels, int pitch, int layer, uint8_t (*palette)[4]) {
    // The machine draws only the layer whose bit is set in the mask: layer 2 gives mask 4.
    TrobRenderTarget = TrobRenderSurface{reinterpret_cast<uint16_t *>(pixels), pitch, kT11ScreenHeight, 1};
    if (machine)
        machine->Render(int32_t(1) << layer);
    TrobGlueCopyPalette(palette, layer);
}

void ALD_Game::RenderToLayers() {
    // drawn_ latches, so the first-drawn line is logged once.
    if (!drawn_ && gFramework)
        gFramework->DebugPrintf("ALD first drawn frame after %d machine frames\n", gTrobGlue.frameCount);
    drawn_ = true;
    for (int i = 0; i < kAldLayers; ++i) {
        Layer *layer = layers[i];
        // Layers that are missing or have no writable pixels are skipped.
        if (!layer || !layer->GetPixelsForWrite())
            continue;
        RenderLayer(layer->GetPixelsForWrite(), int(layer->format.bytesPerRow), i,
                    reinterpret_cast<uint8_t(*)[4]>(layer->palette));
    }
}

void ALD_Game::MixAudio(int16_t *left, int16_t *right, int count, int step) {
    // With no left buffer nothing is mixed; the right buffer is not checked.
    if (left)
        HXSound::Mix(left, right, count, step);
}

uint32_t ALD_Game::GetActivePlayers() {
    return uint32_t(QueryActivePlayers());
}

int ALD_Game::IsGameInProgress() {
    // The game properties decide first; failing that, any active player counts as a game in
    // progress.
    if (gGameProps && gGameProps->IsInGame())
        return 1;
    return GetActivePlayers() != 0 ? 1 : 0;
}

void ALD_Game::LoadHighScores() {
    if (gFramework)
        LoadHighScores(gFramework);
}

void ALD_Game::SaveHighScores() {
    if (gFramework)
        SaveHighScores(gFramework);
}

void ALD_Game::LoadHighScores(cPersistentDataManager *store) {
    debugText("Loading high scores\n");
    // Scores load only when a store is given.
    if (store)
        t11LoadScores(aldModule().store, kAldFrontEndIndex, *store);
}

// After wireless play the board holds its defaults (the stored table reads as empty then): writing them
// would replace the player's table.
void ALD_Game::SaveHighScores(cPersistentDataManager *store) {
    debugText("Saving high scores\n");
    if (!store)
        return;
    if (store->GetLaunchRole() != 0) {
        debugText("Wireless play: high scores are not saved\n");
        return;
    }
    const T11HiscoreTable &table = aldModule().store;
    // name holds three initials plus a zero terminator, and GetInitials is given its size.
    for (int i = 0; i < kAldHiscoreEntries; ++i) {
        char name[4] = {};
        table.GetInitials(i, name, sizeof name, 0);
        const uint32_t score = table.GetScore(i, 0);
        store->SetHighScore(kAldFrontEndIndex, 0, name, i, score, -1);
        char line[64];
        std::snprintf(line, sizeof line, "High score %d: %s - %d\n", i, name, int(score));
        debugText(line);
    }
}
