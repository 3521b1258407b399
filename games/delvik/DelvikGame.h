// The DELVIK module on the module glue: its machine, substitute, sound and inputs, and its Game.
#pragma once

#include "games/delvik/DelvikInputs.h"
#include "games/delvik/DelvikSound.h"
#include "games/delvik/DelvikSoundBoard.h"
#include "machines/t11/T11Module.h"

// DELVIK's tables in the persistent data are those of front-end game 0.
constexpr int kDelvikFrontEndIndex = 0;

using DelvikModule = T11Module<SoundDL, mac65_delvi, DelvikInputSettings>;
extern const GlueConfig kDelvikGlue;

// The module's parts, built on the first call.
DelvikModule &delvikModule();

class DelVik_Game : public T11Game {
public:
    DelVik_Game();
};
