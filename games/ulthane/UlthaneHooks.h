// The board's program hooks: the two replaced opcodes (a slice end in the programs' wait loops and the
// sound-command read), the command-to-call tables with Ulthane's looping groups, and Dravenhall's two
// loops replaced by native routines.
#pragma once

#include <cstdint>

#include "cpu/m68k/M68kState.h"

constexpr uint16_t kUlthaneSilent = 0xFFFF;

struct UlthaneSoundState {
    uint16_t codes[256] = {};
    int groupA = 0; // the looping call sounding in each group, or 0
    int groupB = 0;
};
extern UlthaneSoundState gUlthaneSoundState;

void ulthaneInstallOverrides(int title);
void ulthaneFillSoundCodes(int title);
// Plays the call for command byte b of the running title (groups included).
void ulthaneSoundCommand(uint8_t b);
bool ulthaneInGroupA(int call);
bool ulthaneInGroupB(int call);
// Dravenhall's native routines; the installation is told to the debug log through gUlthaneLog.
void ulthaneInstallSpeedHacks(OpcodeHandler *table);
using UlthaneLogHook = void (*)(const char *line);
extern UlthaneLogHook gUlthaneLog; // null: nothing is told
void ulthaneSpeedHackA();
void ulthaneSpeedHackB();
