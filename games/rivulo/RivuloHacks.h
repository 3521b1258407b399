// Native replacements of RIVULO's hottest 68000 routines, written into the predecode table after every
// predecode (the program image stays as it is).
#pragma once

#include <cstdint>

#include "cpu/m68k/M68kState.h"

constexpr uint32_t kRivuloRandom = 0x503EA;
constexpr uint32_t kRivuloRandomPlusOne = 0x5040C;
constexpr uint32_t kRivuloRandomDone = 0x5040A;
constexpr uint32_t kRivuloRandomSeed = 0xFFD072;
constexpr uint32_t kRivuloFlagScanClear = 0x0E2E6;
constexpr uint32_t kRivuloFlagScan = 0x0E2EA;
constexpr uint32_t kRivuloFlagTest = 0x0E2FA;
constexpr uint32_t kRivuloFlagSet = 0x0E306;
constexpr uint32_t kRivuloFlagClear = 0x0E30E;
constexpr uint32_t kRivuloFlagNext = 0x0E314;
constexpr uint32_t kRivuloFlagDone = 0x0E31C;
constexpr uint32_t kRivuloFlagWords = 0xFFD094;
constexpr uint32_t kRivuloColumnCopy = 0x1829A;
constexpr uint32_t kRivuloColumnCopyDone = 0x182AA;
constexpr uint32_t kRivuloPushReturn = 0x4E726;
constexpr uint32_t kRivuloPushReturnDone = 0x4E72C;
constexpr uint32_t kRivuloPushedReturn = 0x52EB0;
// A column copy whose count the game left huge would run for ever in one slice: this many words end
// the slice, and the copy carries on where it stopped in the next.
constexpr uint32_t kRivuloColumnCopyBound = 65536;

void rivuloHackRandom();
void rivuloHackRandomPlusOne();
void rivuloHackFlagScanClear();
void rivuloHackFlagScan();
void rivuloHackFlagTest();
void rivuloHackFlagClear();
void rivuloHackFlagNext();
void rivuloHackColumnCopy();
void rivuloHackPushReturn();

void rivuloInstallSpeedHacks(OpcodeHandler *table);
