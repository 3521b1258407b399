/*
 * Keeps one Q1_Game for the module and forwards each framework call to its ClassicMachine.
 * q1CreateGame records the game chosen by a key in gClassicGameId, and Init starts the machine for
 * that id and sets the display size. The frame, audio, player and name calls pass through with the
 * machine's gameId.
 */
#include "Q1Game.h"

#include <memory>
#include <string>

#include "ClassicInput.h"
#include "ClassicSound.h"
#include "ClassicState.h"
#include "framework/flow/Framework.h"

namespace {

// The one game object; it lives until the module ends.
std::unique_ptr<Q1_Game> gQ1Game;

} // namespace

Q1_Game *q1CreateGame(const char *key) {
    if (!key)
        return nullptr;
    // Later keys reuse the object from the first call; only the selected game id changes.
    if (!gQ1Game)
        gQ1Game = std::make_unique<Q1_Game>();
    gClassicGameId = -1;
    gClassicGameId = ClassicGameIdFromKey(key);
    return gQ1Game.get();
}

Q1_Game::Q1_Game() {
    width = 0;
    height = 0;
    refreshRate = 0;
    padCount = 0;
    joinButtonMask = 0;
    customButtonMask = 0;
    isFrontEnd = 0;
    layersScalable = 1;
}

void Q1_Game::Init() {
    std::string failure;
    // Start takes the id set by q1CreateGame, so that call must come first.
    if (!machine.Start(gClassicGameId, &failure)) {
        // Without its program the board would run zeroes: say which file is at fault and stop.
        gFramework->FatalErrorScreen(failure.c_str(), 1, 0, "TALMOR", -1);
        return;
    }
    width = 512;
    height = 480;
    refreshRate = gFramework->refreshRate;
    padCount = machine.players;
}

void Q1_Game::Update() {
    machine.Update();
}

void Q1_Game::RenderToLayers() {
    machine.Render();
}

void Q1_Game::MixAudio(int16_t *left, int16_t *right, int count, int step) {
    MixClassicAudio(machine.gameId, left, right, count, step);
}

uint32_t Q1_Game::GetActivePlayers() {
    return GetPlayersInGame(machine.gameId);
}

int Q1_Game::IsGameInProgress() {
    return machine.IsGameInProgress();
}

void Q1_Game::OnExit() {
    machine.SaveHighScores();
}

const char *Q1_Game::GetName() {
    return ClassicGameTitle(machine.gameId);
}
