// The first 68000 driver's board: a one-player trackball game on a 336 x 240 screen. Memory map, I/O
// decoding, the scan-line clock with its interrupts, and the voice chip's port. The board links the core
// and nothing of the framework; it reaches the game through null-checked hooks.
#pragma once

#include <cstdint>

#include "cpu/m68k/M68kCore.h"
#include "machines/m68k/VoiceChipFront.h"

// ---- Memory map (68000 addresses in the 8 MB image, big-endian) ----
constexpr uint32_t kFerrondImageBytes = 0x800000;
constexpr uint32_t kFerrondProgramBytes = 0x100000; // program ROM "fixedcpu.Frr", predecoded
constexpr uint32_t kFerrondRamStart = 0x200000;     // RAM up to 0x3FFFFF, stored
constexpr uint32_t kFerrondBitmap = 0x200004;       // playfield bitmap, 512 bytes a row
constexpr uint32_t kFerrondRamEnd = 0x400000;
constexpr uint32_t kFerrondPlayfieldPalette = 0x3C0000;
constexpr uint32_t kFerrondObjectPalette = 0x3C0400;
constexpr uint32_t kFerrondObjectRam = 0x3E0000;
constexpr uint32_t kFerrondIdleFlag = 0x3E0802;      // the game's idle-wait flag
constexpr uint32_t kFerrondEepromDecoded = 0x3E34CC; // records 0-2 decoded, 10 bytes each
constexpr uint32_t kFerrondEepromBlocks = 0x3E34EA;  // the blocks of records 4-13
constexpr uint32_t kFerrondNvram = 0x3E3554;         // high-score tables, 150 bytes
constexpr uint32_t kFerrondSoundCommand = 0x460000;  // voice chip command byte, decoded
constexpr uint32_t kFerrondEeprom = 0x500000;        // EEPROM window, 4 KB, stored
constexpr uint32_t kFerrondEepromEnd = 0x501000;
constexpr uint32_t kFerrondStatus = 0x640000;   // bit 3 VBLANK; also player 1's buttons
constexpr uint32_t kFerrondButtons2 = 0x640001; // player 2's buttons
constexpr uint32_t kFerrondButtons0 = 0x640002; // player 0's buttons; bit 3 the board switch
constexpr uint32_t kFerrondCoins = 0x640003;
constexpr uint32_t kFerrondTrackballs = 0x6C0000; // eight counter bytes

constexpr uint8_t kFerrondVblankBit = 0x08;
constexpr uint8_t kFerrondSwitchBit = 0x08;

// ---- Timing ----
constexpr int kFerrondLines = 240;
constexpr int kFerrondLineCycles = 497;
constexpr int kFerrondVblankCycles = 17900;

struct FerrondBoardState {
    int line = 0;
    bool vblank = false;
    SoundChipState sound;
    int slices = 0; // slices ended since power-on (tests and the frame log)
    int interrupts[8] = {};
};
extern FerrondBoardState gFerrondBoard;

// What the voice chip asks of the module's sample player.
enum class FerrondSoundOp { Play, Volume, Stop, StopAll, Init };
using FerrondSoundHook = void (*)(FerrondSoundOp op, int call, int level);
extern FerrondSoundHook gFerrondSound;

struct FerrondBoard : generic68<FerrondBoard>, Cpu68BoardBase<0x7FFFFF> {
    static constexpr uint32_t kPredecodeEnd = kFerrondProgramBytes;

    // The predecode table lives in the volatile block the host lends; the module binds these.
    static inline bool (*volatileHeld)() = nullptr;
    static inline OpcodeHandler *(*volatileBlock)() = nullptr;
    // The debug log.
    static inline void (*print)(const char *text) = nullptr;

    static bool IsStoredWrite(uint32_t a) {
        return (a >= kFerrondRamStart && a < kFerrondRamEnd) ||
               (a >= kFerrondEeprom && a < kFerrondEepromEnd);
    }
    static int WriteIo(uint32_t address, uint32_t value, int size);
    static int NextSlice();
    static bool VblankState() { return gFerrondBoard.vblank; }
    static bool HasVolatileMemory() { return volatileHeld ? volatileHeld() : true; }
    static OpcodeHandler *VolatileBlock() { return volatileBlock ? volatileBlock() : nullptr; }
    // The catch-up runs count x 48 - 4 scan-line slices.
    static int CatchUpSlices(int count) { return count * 48 - 4; }
    static void RegisterExtraOpcodes();
    // The game's loops replaced by native routines after every predecode (off to run the game's own).
    static inline bool nativeRoutines = true;
    static void InstallNativeRoutines(OpcodeHandler *table);
    static void Print(const char *text) {
        if (print)
            print(text);
    }
    static void PlaySoundCall(uint32_t call);

    // Board operations.
    static void ResetBoard();
    static int GetSwitchBit();
    static void SetSwitchBit(int on);
    static void SetVblank(bool on);
    static void SoundWrite(uint8_t byte);
};

extern template class generic68<FerrondBoard>;

// Points the core at an image and resets the board record (null image: nothing bound).
void ferrondInitBoard(uint8_t *image);
