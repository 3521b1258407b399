// RIVULO's board: the flat vertical-blank board's map and sound front end with a different clock. The
// game paces itself by a programmable scanline interrupt over a 389-line frame, and the motion-object
// list is copied whenever the game moves its link start, so that the renderer can draw each band of
// the screen with the objects that were live while the beam crossed it.
#pragma once

#include <array>
#include <cstdint>

#include "machines/m68k/VblankBoard.h"

// ---- Memory map (68000 addresses) ----
constexpr uint32_t kRivuloImageBytes = 0x1000000;
constexpr uint32_t kRivuloProgramBytes = 0x80000;
constexpr uint32_t kRivuloPredecodeEnd = 0x80000;
constexpr uint32_t kRivuloPlayfield = 0xC00000;
constexpr uint32_t kRivuloAlpha = 0xC08000;
constexpr uint32_t kRivuloObjects = 0xC09800;
constexpr uint32_t kRivuloObjectBytes = 0x800;
constexpr uint32_t kRivuloPalette = 0xC10000;
constexpr uint32_t kRivuloVideoEnd = 0xC10800;
constexpr uint32_t kRivuloSoundCommand = 0xFF8100;
constexpr uint32_t kRivuloControl = 0xFF8300; // and 0xFF8301: kept, nothing else
constexpr uint32_t kRivuloScanline = 0xFF8340;
constexpr uint32_t kRivuloLinkStart = 0xFF8380;
constexpr uint32_t kRivuloArmScanline = 0xFF83C0;
constexpr uint32_t kRivuloSoundReset = 0xFF8400;
constexpr uint32_t kRivuloScrollX = 0xFF8600;
constexpr uint32_t kRivuloScrollY = 0xFF8700;
constexpr uint32_t kRivuloControls = 0xFF8800;
constexpr uint32_t kRivuloStatus = 0xFF9000; // bit 4 switch, 5 reply ready, 6 VBLANK; each active low
constexpr uint32_t kRivuloReply = 0xFF9801;
constexpr uint32_t kRivuloEeprom = 0xFFA000;
constexpr uint32_t kRivuloWorkRam = 0xFFB000;
constexpr uint32_t kRivuloEepromDecoded = 0xFFFF22;
constexpr uint32_t kRivuloNvram = 0xFFFF40; // 10 entries x 5 bytes
constexpr int kRivuloNvramBytes = 50;

// ---- Frame ----
constexpr int kRivuloLines = 389;
constexpr int kRivuloFrameEndLine = 384;
constexpr int32_t kRivuloLineCycles = 306;
constexpr int kRivuloScanlineLevel = 1;
constexpr int kRivuloReplyLevel = 2;
constexpr int kRivuloSnapshots = 6;

// The object list as the game left it when it moved the link start (or at the end of the frame).
struct RivuloSnapshot {
    uint16_t linkStart = 0; // the value the write replaced
    int line = 0;           // at most 384: where the band drawn with these objects ends
    std::array<uint8_t, kRivuloObjectBytes> objects{};
};

struct RivuloBoardState {
    int line = 0;
    bool armed = false;
    int taken = 0; // snapshots taken this frame (may pass six: later ones overwrite the first)
    int index = 0;
    std::array<RivuloSnapshot, kRivuloSnapshots> slots{};
    // The last complete frame's snapshots in the order they were taken, for the renderer.
    std::array<RivuloSnapshot, kRivuloSnapshots> published{};
    int publishedCount = 0;
    long lineEnds = 0;         // counted line ends (tests)
    int scanlineRaisedAt = -1; // the line whose end last raised level 1 (tests)
};

struct RivuloBoard : VblankBoard<RivuloBoard, 0xFFFFFF> {
    using Base = VblankBoard<RivuloBoard, 0xFFFFFF>;
    static constexpr uint32_t kPredecodeEnd = kRivuloPredecodeEnd;
    static constexpr Cpu68CatchUp kCatchUp = Cpu68CatchUp::Slices;
    static constexpr bool kCatchUpCountsTimerSlices = false; // the catch-up is counted in line ends
    static constexpr FlatBoardMap kMap = {
        kRivuloImageBytes,
        0xFFFFFF,
        {0, kRivuloProgramBytes},
        {{kRivuloPlayfield, kRivuloVideoEnd}, {kRivuloEeprom, 0x1000000}, {}, {}},
        kRivuloStatus,
        0x40,
        0x20,
        kRivuloStatus,
        0x10,
        kRivuloReply,
        kRivuloReplyLevel,
        1000,
        SoundFront::Processor,
        kRivuloSoundReset,
        0,
        kRivuloSoundCommand,
        {kRivuloEeprom, kRivuloEepromDecoded, 2, kRivuloNvram, 4, 10, "EEROM.Rvl"},
        false,
        true,
    };

    static inline RivuloBoardState frame;
    static inline bool nativeRoutines = true;

    static void Bind(uint8_t *image) {
        Base::Bind(image);
        frame = RivuloBoardState{};
    }
    static int WriteIo(uint32_t address, uint32_t value, int size);
    static int NextSlice();
    static int CatchUpSlices(int fifths);
    static void OnReset();
    static void InstallNativeRoutines(OpcodeHandler *table);
    static void TakeSnapshot();

    static uint32_t WordAt(uint32_t a) { return uint32_t(Image()[a]) << 8 | Image()[a + 1]; }
    static int ScrollX() { return int(WordAt(kRivuloScrollX) >> 6) & 0x3FF; }
    static int ScrollY() { return int(WordAt(kRivuloScrollY) >> 6) & 0x1FF; }
    // The scanline word as the clock compares it: 383 and above are the frame's end.
    static int ScanlineWord() {
        const int w = int(WordAt(kRivuloScanline));
        return w >= kRivuloFrameEndLine - 1 ? kRivuloFrameEndLine : w;
    }
};

extern template class generic68<RivuloBoard>;
