// Native replacements of the first game's program loops (the idle wait and the byte-drawing loops).
#pragma once

#include <cstdint>

#include "cpu/m68k/M68kState.h"

// Program addresses replaced, and where each continues.
constexpr uint32_t kFerrondIdleWait = 0x000444;
constexpr uint32_t kFerrondIdleDone = 0x000482;
constexpr uint32_t kFerrondClearFlag = 0x000512;
constexpr uint32_t kFerrondClearFlagDone = 0x00051A;
constexpr uint32_t kFerrondScaleRows = 0x011D9A;
constexpr uint32_t kFerrondScaleRowsDone = 0x011DD8;
constexpr uint32_t kFerrondRunFill = 0x011F8C;
constexpr uint32_t kFerrondPackedRun = 0x011FD8;
constexpr uint32_t kFerrondRowRunDone = 0x011F2A;
constexpr uint32_t kFerrondFillSpan = 0x012556;
constexpr uint32_t kFerrondFillSpanDone = 0x0124E4;

void ferrondHackIdleWait();
void ferrondHackClearFlag();
void ferrondHackScaleRows();
void ferrondHackRunFill();
void ferrondHackPackedRun();
void ferrondHackFillSpan();
// Stores the six routines into the predecode table (logged "Hacking Ferrond..." "done.").
void ferrondInstallSpeedHacks(OpcodeHandler *table);
