// OSTRANY's board: the vertical-blank board with a 16 MB image decoded on 24 bits, its program
// predecoded from 0 to 0x4FFFF and nothing run outside that window, four players' input bytes, and the
// sound processor replying through level 6.
#pragma once

#include <cstdint>

#include "machines/m68k/VblankBoard.h"

// ---- Memory map (68000 addresses) ----
constexpr uint32_t kOstranyImageBytes = 0x1000000;
constexpr uint32_t kOstranyProgramBytes = 0x80000;
constexpr uint32_t kOstranyWorkRam = 0x800000;
constexpr uint32_t kOstranyEeprom = 0x802000; // 4 KB window
constexpr uint32_t kOstranyInputs = 0x803001; // player p's byte at + 2p, active low
constexpr uint32_t kOstranyStatus = 0x803009; // bit 3 switch, bit 5 sound ready, bit 6 VBLANK
constexpr uint32_t kOstranyReply = 0x80300F;
constexpr uint32_t kOstranySoundReset = 0x80312E; // bit 0: the sound processor's reset line
constexpr uint32_t kOstranySoundCommand = 0x803170;
constexpr uint32_t kOstranyVideo = 0x900000;         // video RAM, palettes, scroll and RAM to the top
constexpr uint32_t kOstranyEepromDecoded = 0x904DCA; // EEPROM records 0-1
constexpr uint32_t kOstranyNvram = 0x904DE8;         // high scores: 4 tables x 10 entries x 5 bytes
constexpr int kOstranyNvramBytes = 200;
constexpr uint32_t kOstranyPredecodeEnd = 0x50000;

struct OstranyBoard : VblankBoard<OstranyBoard, 0xFFFFFF> {
    static constexpr uint32_t kPredecodeEnd = kOstranyPredecodeEnd;
    static constexpr bool kRunsOutsideWindow = false;
    static constexpr FlatBoardMap kMap = {
        kOstranyImageBytes,
        0xFFFFFF,
        {0, kOstranyProgramBytes},
        {{kOstranyWorkRam, 0x803000}, {kOstranyVideo, 0x1000000}, {}, {}},
        kOstranyStatus,
        0x40,
        0x20,
        kOstranyStatus,
        0x08,
        kOstranyReply,
        6,
        1000,
        SoundFront::Processor,
        kOstranySoundReset,
        0x01,
        kOstranySoundCommand,
        {kOstranyEeprom, kOstranyEepromDecoded, 2, kOstranyNvram, 4, 10, "EEROM.ost"},
    };
};

extern template class generic68<OstranyBoard>;
