// SOLLUMBRA's board: the vertical-blank board with a 16 MB image decoded on 24 bits, its program
// predecoded below 0x80000 and run through the opcode table above, two trackballs, a control register
// that carries the sound processor's reset line, and the processor's replies through level 6.
#pragma once

#include <cstdint>

#include "machines/m68k/VblankBoard.h"

// ---- Memory map (68000 addresses) ----
constexpr uint32_t kSollumbraImageBytes = 0x1000000;
constexpr uint32_t kSollumbraProgramBytes = 0x88000;
constexpr uint32_t kSollumbraWorkRam = 0x400000;
constexpr uint32_t kSollumbraHorizontalScroll = 0x800000;
constexpr uint32_t kSollumbraVerticalScroll = 0x820000;
constexpr uint32_t kSollumbraControl = 0x860000; // bit 7 the sound reset line, bit 3 the object set
constexpr uint32_t kSollumbraVideo = 0xA00000;   // video RAM and palettes, then the EEPROM window
constexpr uint32_t kSollumbraEeprom = 0xF00000;
constexpr uint32_t kSollumbraTrackballs = 0xF20001; // player p: X at + 4p, Y at + 4p + 2
constexpr uint32_t kSollumbraStatus = 0xF60001;     // bits 0-1 starts, 4 VBLANK, 6 switch, 7 sound ready
constexpr uint32_t kSollumbraReply = 0xFC0001;
constexpr uint32_t kSollumbraSoundCommand = 0xFE0001; // the low byte of a word at 0xFE0000
constexpr uint32_t kSollumbraEepromDecoded = 0x401E74;
constexpr uint32_t kSollumbraNvram = 0x401E92; // 1 table x 10 entries x 5 bytes
constexpr int kSollumbraNvramBytes = 50;
constexpr uint32_t kSollumbraPredecodeEnd = 0x80000;

struct SollumbraBoard : VblankBoard<SollumbraBoard, 0xFFFFFF> {
    static constexpr uint32_t kPredecodeEnd = kSollumbraPredecodeEnd;
    static constexpr FlatBoardMap kMap = {
        kSollumbraImageBytes,
        0xFFFFFF,
        {0, kSollumbraProgramBytes},
        {{kSollumbraWorkRam, 0x402000},
         {kSollumbraHorizontalScroll, kSollumbraHorizontalScroll + 2},
         {kSollumbraVerticalScroll, kSollumbraVerticalScroll + 2},
         {kSollumbraVideo, kSollumbraEeprom + 0x1000}},
        kSollumbraStatus,
        0x10,
        0x80,
        kSollumbraStatus,
        0x40,
        kSollumbraReply,
        6,
        1000,
        SoundFront::Processor,
        kSollumbraControl + 1,
        0x80,
        kSollumbraSoundCommand,
        {kSollumbraEeprom, kSollumbraEepromDecoded, 2, kSollumbraNvram, 4, 10, "EEROM.sll"},
        true,
    };
};

extern template class generic68<SollumbraBoard>;
