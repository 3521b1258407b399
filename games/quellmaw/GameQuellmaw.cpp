/*
 * Passes each Game operation on to its MazeMachine; the screen size, refresh rate and pad count
 * are set only once Init has started the machine.
 */
#include "GameQuellmaw.h"

// padCount ends at 2, because the later assignment replaces the 0.
GameQuellmaw::GameQuellmaw() {
    width = 0;
    height = 0;
    refreshRate = 0;
    padCount = 0;
    joinButtonMask = 0;
    customButtonMask = 0;
    isFrontEnd = 0;
    layersScalable = 1;
    padCount = 2;
}

void GameQuellmaw::Init() {
    machine.Start();
    width = 336;
    height = 208;
    refreshRate = 60;
    padCount = machine.players;
}

void GameQuellmaw::Update() {
    machine.Frame();
}

void GameQuellmaw::RenderToLayers() {
    machine.Render();
}

void GameQuellmaw::MixAudio(int16_t *left, int16_t *right, int count, int step) {
    machine.MixAudio(left, right, count, step);
}

uint32_t GameQuellmaw::GetActivePlayers() {
    return machine.GetActivePlayers();
}

// A game counts as in progress while any player is active.
int GameQuellmaw::IsGameInProgress() {
    return machine.GetActivePlayers() != 0 ? 1 : 0;
}

void GameQuellmaw::OnExit() {
    machine.SaveHighScores();
}
