/*
 * Constructs the Rivulo game on its glue and binds its module; Init prints a line, then runs the
 * base Init.
 */
#include "GameRivulo.h"

#include <cstdio>

#include "games/rivulo/RivuloMachine.h"

GameRivulo::GameRivulo() : TrobGame(kRivuloGlue) {
    rivuloBindModule();
}

void GameRivulo::Init() {
    std::printf("void Rivulo_Game::Initialize()\n");
    TrobGame::Init();
}
