// The front end's sound-call player and its table: the menu's UI sounds and the background music, played
// from the samples in the front end's archive.
#pragma once

#include "framework/sound/SoundCall.h"

// Ids 0-3 and 6-13, the reset entry 255 that unknown ids fall back to, and the end record.
extern const sSoundListEntry gFrontEndSoundTable[14];

class cFrontEndSound : public VX::Sound65 {
public:
    cFrontEndSound() = default;
    ~cFrontEndSound() override;
    void LoadSoundTable() override;
};

extern cFrontEndSound gFrontEndSound;

// Tests follow the front end's sound calls through this hook (null: nothing is traced).
using FrontEndSoundCallHook = void (*)(int id);
extern FrontEndSoundCallHook gFrontEndSoundCallHook;
