// State record of one Z80 instance and the policies that tell the builds apart.
#pragma once

#include <cstdint>

// One entry of a frame: run `cycles` T-states, then apply the build's interrupt rule with `value`.
// A frame is an array of slices ended by a cycles word of 0; the board owns it and may rewrite the values
// between (and during) frames.
struct Z80Slice {
    uint16_t cycles;
    uint16_t value;
};

// Board callbacks. They get no processor pointer: each board drives exactly one instance of its build and
// reads registers from that instance's state when it needs them.
using Z80WriteHook = void (*)(uint16_t address, uint8_t value);
using Z80PortInHook = uint8_t (*)(uint8_t port, uint16_t position);
using Z80PortOutHook = void (*)(uint8_t port, uint8_t value, uint16_t position);

// Flag bits of F. Bits 5 and 3 do not exist in this processor's F: they always read 0.
enum : uint8_t {
    kZ80FlagC = 0x01,
    kZ80FlagN = 0x02,
    kZ80FlagPV = 0x04,
    kZ80FlagH = 0x10,
    kZ80FlagZ = 0x40,
    kZ80FlagS = 0x80,
    kZ80FlagMask = 0xD7,
};

// Register numbers as the instruction encoding uses them; index 6 ((HL)) is never stored.
enum : int { kZ80B = 0, kZ80C = 1, kZ80D = 2, kZ80E = 3, kZ80H = 4, kZ80L = 5, kZ80A = 7 };

struct Z80State {
    // Main set, indexed by the encoding: B C D E H L - A. F is kept composed (bits 5 and 3 clear).
    uint8_t reg[8] = {};
    uint8_t f = 0;
    // Alternate set (EX AF,AF' and EXX), same layout.
    uint8_t altReg[8] = {};
    uint8_t altF = 0;
    uint16_t ix = 0;
    uint16_t iy = 0;
    uint16_t sp = 0;
    uint16_t pc = 0; // next byte to fetch; 16 bits, so it always stays inside the image
    uint8_t i = 0;
    uint8_t r7 = 0;  // bit 7 of the last LD R,A; the other bits of R come from the cycle counter
    uint8_t iff = 0; // bit 0 IFF1 (interrupts enabled), bit 1 IFF2 (EI has run since reset)
    int32_t im = 0;
    int32_t cycles = 0; // budget of the current slice; instructions run while it is zero or more

    Z80Slice *sliceList = nullptr; // the frame the board installed (frame-list builds)
    uint16_t outAddress = 0;       // position after the last OUT (n),A, recorded before its handler runs
    uint16_t publishedPc = 0;      // maze build: address of the instruction being executed

    // Scratch between a DD CB / FD CB prefix and its operation page: the operand address IX+d / IY+d.
    uint16_t indexAddress = 0;

    // The 64 KB image, owned by the board. All reads come straight from it.
    uint8_t *mem = nullptr;

    // Board binding. The maze build sends every write to `write`; the maze, main-CPU and test builds send
    // port accesses to `portIn` / `portOut`. Unset port hooks read 0xFF and drop writes.
    Z80WriteHook write = nullptr;
    Z80PortInHook portIn = nullptr;
    Z80PortOutHook portOut = nullptr;

    // Main-CPU build: the store window and palette window of `z80MainBusWrite`, and the CALL bypass.
    uint16_t romTop = 0;
    uint16_t paletteBase = 0;
    uint16_t paletteMask = 0xFFFF;
    Z80WriteHook paletteWrite = nullptr;
    int32_t callHookA = -1; // operand address of a CALL that is skipped with zero-result flags; -1 none
    int32_t callHookB = -1; // operand address of a CALL that is skipped, flags kept; -1 none

    uint16_t BC() const { return uint16_t(reg[kZ80B] << 8 | reg[kZ80C]); }
    uint16_t DE() const { return uint16_t(reg[kZ80D] << 8 | reg[kZ80E]); }
    uint16_t HL() const { return uint16_t(reg[kZ80H] << 8 | reg[kZ80L]); }
    void SetBC(uint16_t v) { reg[kZ80B] = uint8_t(v >> 8), reg[kZ80C] = uint8_t(v); }
    void SetDE(uint16_t v) { reg[kZ80D] = uint8_t(v >> 8), reg[kZ80E] = uint8_t(v); }
    void SetHL(uint16_t v) { reg[kZ80H] = uint8_t(v >> 8), reg[kZ80L] = uint8_t(v); }
    uint8_t &A() { return reg[kZ80A]; }
    uint8_t A() const { return reg[kZ80A]; }
    bool Iff1() const { return (iff & 1) != 0; }
    bool Iff2() const { return (iff & 2) != 0; }
};

// How a build treats memory writes.
enum class Z80WritePolicy {
    Hook,     // every byte goes to the board's write hook (maze)
    MainBus,  // z80MainBusWrite: below romTop dropped, else stored, palette window reported (main CPU)
    HighHalf, // stored only at 0x8000-0xFFFF (sound CPU)
    Plain,    // stored everywhere (test)
};

// What happens at a slice end.
enum class Z80InterruptRule {
    ByMode,      // maze: IM 0 RST value, IM 1 always, IM 2 vector word at a non-zero value
    VectorWord,  // main CPU and test: vector word at a non-zero value, whatever IM holds
    SoundVector, // sound CPU: vector word at 0xF010
};

struct Z80MazeBuild {
    static constexpr Z80WritePolicy kWrite = Z80WritePolicy::Hook;
    static constexpr Z80InterruptRule kInterrupt = Z80InterruptRule::ByMode;
    static constexpr bool kPortHooks = true;
    static constexpr bool kPublishState = true;
    static constexpr bool kCallBypass = false;
    static constexpr bool kResetClearsIff = false;
};

struct Z80MainBuild {
    static constexpr Z80WritePolicy kWrite = Z80WritePolicy::MainBus;
    static constexpr Z80InterruptRule kInterrupt = Z80InterruptRule::VectorWord;
    static constexpr bool kPortHooks = true;
    static constexpr bool kPublishState = false;
    static constexpr bool kCallBypass = true;
    static constexpr bool kResetClearsIff = true;
};

struct Z80SoundBuild {
    static constexpr Z80WritePolicy kWrite = Z80WritePolicy::HighHalf;
    static constexpr Z80InterruptRule kInterrupt = Z80InterruptRule::SoundVector;
    static constexpr bool kPortHooks = false; // IN reads 0xFF, OUT does nothing
    static constexpr bool kPublishState = false;
    static constexpr bool kCallBypass = false;
    static constexpr bool kResetClearsIff = false;
};

// Flat RAM everywhere and ports through optional hooks; a value of 0 never interrupts. Used by the tests,
// the benchmark and the instruction vectors.
struct Z80TestBuild {
    static constexpr Z80WritePolicy kWrite = Z80WritePolicy::Plain;
    static constexpr Z80InterruptRule kInterrupt = Z80InterruptRule::VectorWord;
    static constexpr bool kPortHooks = true;
    static constexpr bool kPublishState = false;
    static constexpr bool kCallBypass = false;
    static constexpr bool kResetClearsIff = false;
};
