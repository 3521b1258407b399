// The test build of the 68000 core: a flat 16 MB image with a 24-bit mask, every write stored (unless a
// test opens an I/O window), the first 1 MB predecoded, a single-step entry, and recording hooks in
// place of a board. The benchmark runs it too.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "M68kCore.h"

struct Cpu68TestBoard : generic68<Cpu68TestBoard>, Cpu68BoardBase<0xFFFFFF> {
    static constexpr uint32_t kImageSize = 0x1000000;
    static constexpr uint32_t kPredecodeEnd = 0x100000;

    struct IoWrite {
        uint32_t address;
        uint32_t value;
        int size;
    };
    // Writes inside [ioStart, ioEnd) go to WriteIo, which records them and stores when ioStore is set.
    static inline uint32_t ioStart = 0;
    static inline uint32_t ioEnd = 0;
    static inline int ioStore = 1;
    static inline std::vector<IoWrite> ioWrites;

    static inline std::function<int()> nextSlice;  // default: every slice ends the frame
    static inline bool vblank = false;
    static inline bool volatileHeld = true;
    static inline bool volatileNull = false;
    static inline int holds = 0;
    static inline std::string holdText;
    static inline int runningCleared = 0;
    static inline std::vector<uint32_t> soundCalls;
    static inline std::string printed;
    static inline std::vector<OpcodeHandler> predecodeBlock;
    static inline std::vector<uint8_t> image;

    Cpu68TestBoard();

    static bool IsStoredWrite(uint32_t a) { return a < ioStart || a >= ioEnd; }
    static int WriteIo(uint32_t a, uint32_t v, int size) {
        ioWrites.push_back({a, v, size});
        return ioStore;
    }
    static int NextSlice() { return nextSlice ? nextSlice() : 1; }
    static bool VblankState() { return vblank; }
    static bool HasVolatileMemory() { return volatileHeld; }
    static OpcodeHandler* VolatileBlock() { return volatileNull ? nullptr : predecodeBlock.data(); }
    static void HoldMachine(const char* text) {
        ++holds;
        holdText = text;
    }
    static void ClearRunning() { ++runningCleared; }
    static void PlaySoundCall(uint32_t code) { soundCalls.push_back(code); }
    static void Print(const char* text) {
        if (printed.size() < 4096) printed += text;
    }
    // The first module's extra words, registered here so that the hook mechanism is tested once.
    static void RegisterExtraOpcodes();

    // Test helpers: clear registers, recorders and (unless told not to) the whole image; place words.
    static void ClearAll(bool clearImage = true);
    static void PokeWord(uint32_t address, uint32_t value) { StoreWord(address, value); }
    static void PokeLong(uint32_t address, uint32_t value) { StoreLong(address, value); }
    static void LoadBytes(uint32_t address, const std::vector<uint8_t>& bytes);
};

extern template class generic68<Cpu68TestBoard>;
