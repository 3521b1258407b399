/*
 * Sollumbra's Game: constructing it binds the module; Init prints a line, then defers to TrobGame.
 */
#include "GameSollumbra.h"

#include <cstdio>

#include "games/sollumbra/SollumbraMachine.h"

GameSollumbra::GameSollumbra() : TrobGame(kSollumbraGlue) {
    sollumbraBindModule();
}

void GameSollumbra::Init() {
    std::printf("void Sollumbra_Game::Initialize()\n");
    TrobGame::Init();
}
