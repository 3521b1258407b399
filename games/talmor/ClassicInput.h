// The frame scheduler and the per-game glue between the pads and the emulated boards: one emulated frame
// per framework frame, the pads turned into the input bytes each game reads, and the probes of game RAM
// that tell the framework who is playing and whether the program is still busy. No framework here: the
// pads come in through PadButtons, PadStickX/Y and gConnectedPads.
#pragma once

#include <cstdint>

// Button bits of the pad words used by the mappings.
constexpr uint32_t kPadStart = 0x10;
constexpr uint32_t kPadCoin = 0x20;
constexpr uint32_t kPadSecondStart = 0x80000000; // made by the mapping itself

// State of the glue that lives between frames (all zero at module start).
struct ClassicGlue {
    uint32_t previousPads[4] = {};
    uint32_t lostPadMask = 0;
    uint32_t previousMapped = 0;
    uint8_t vexarisButtonMask = 0; // set by the settings: Vexaris' two extra buttons are not used
    int32_t vexarisRepeat = 0;
    int32_t corvadineShift = 0;
    int32_t thuldraSpriteFlag = 0;
    // The Z80 boards: an emulated frame every second call, and the palette their frames start from.
    int32_t z80Toggle = 0;
    uint8_t savedPalette[3][256] = {};
};
extern ClassicGlue gClassicGlue;
extern int32_t gThuldraPlayerLatch;
extern uint8_t gCorvadineDisplayStarted; // set by the Corvadine renderer

// One emulated frame and the input mapping.
int RunMachineFrame(int gameId, const uint32_t *pads, const uint16_t *stickX, const uint16_t *stickY);
// Returns the input event of this frame (1, 2-5, 6-9) or 0.
int MapInputs(int gameId, const uint32_t *pads, const uint16_t *stickX, const uint16_t *stickY);
uint32_t RemapButtons(int gameId, uint32_t word);
int ReadPedal(uint32_t word, uint16_t stickY);
uint32_t GetPlayersInGame(int gameId);
int IsGameBusy(int gameId);
// The per-game player limit: low 3 bits the most players; bit 6: the settings' count does not limit it.
uint8_t ClassicPlayerLimit(int gameId);
