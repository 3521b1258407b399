// The Brisko module on the module glue: its machine, substitute, sound and inputs, and its Game.
#pragma once

#include "games/brisko/BriskoInputs.h"
#include "games/brisko/BriskoSound.h"
#include "games/brisko/BriskoSoundBoard.h"
#include "machines/t11/T11Module.h"

// Brisko's tables in the persistent data are those of front-end game 9.
constexpr int kBriskoFrontEndIndex = 9;

using BriskoModule = T11Module<SoundBrisko, mac65_Brisko, BriskoInputSettings>;
extern const GlueConfig kBriskoGlue;

// The module's parts, built on the first call.
BriskoModule &briskoModule();

class Brisko_Game : public T11Game {
public:
    Brisko_Game();
};
