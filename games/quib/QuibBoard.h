// QUIB's board: the vertical-blank board with a 4 MB image decoded on 22 bits, no predecode (every
// instruction through the opcode table, six per budget test), two players' input bytes, the voice chip's
// command port, and no VBLANK or sound-ready bit in its status bytes.
#pragma once

#include <cstdint>

#include "machines/m68k/VblankBoard.h"

// ---- Memory map (68000 addresses) ----
constexpr uint32_t kQuibImageBytes = 0x400000;
constexpr uint32_t kQuibProgramBytes = 0x40000;
constexpr uint32_t kQuibEeprom = 0x0E0000;
constexpr uint32_t kQuibInputs0 = 0x260000; // player 0; a write with bit 0 clear resets the voice chip
constexpr uint32_t kQuibCoins = 0x260001;
constexpr uint32_t kQuibInputs1 = 0x260002; // player 1; bit 3 the board switch
constexpr uint32_t kQuibSoundCommand = 0x270001;
constexpr uint32_t kQuibVideo = 0x3E0000; // palettes, playfield, colour RAM, objects and work RAM
constexpr uint32_t kQuibEepromDecoded = 0x3F3E56;
constexpr uint32_t kQuibNvram = 0x3F3E74; // 2 tables x 10 entries x 5 bytes
constexpr int kQuibNvramBytes = 100;

struct QuibBoard : VblankBoard<QuibBoard, 0x3FFFFF> {
    static constexpr uint32_t kPredecodeEnd = 0;
    static constexpr int kTableUnroll = 6;
    static constexpr FlatBoardMap kMap = {
        kQuibImageBytes,
        0x3FFFFF,
        {0, kQuibProgramBytes},
        {{kQuibEeprom, kQuibEeprom + 0x1000}, {kQuibVideo, kQuibImageBytes}, {}, {}},
        0,
        0,
        0,
        kQuibInputs1,
        0x08,
        0,
        0,
        0,
        SoundFront::Chip,
        kQuibInputs0,
        0x01,
        kQuibSoundCommand,
        {kQuibEeprom, kQuibEepromDecoded, 2, kQuibNvram, 4, 10, "EEROM.Qub"},
    };
};

extern template class generic68<QuibBoard>;

// The two long words every program load patches at 0xC2CA and 0xC2D0.
void quibPatchProgram(uint8_t *image);
