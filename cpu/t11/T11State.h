// State record of the T-11 interpreter, its build configuration and what it needs from the board.
#pragma once

#include <array>
#include <cstdint>

struct T11State;

// A handler takes the whole instruction word; it finds its register and mode fields in it.
using T11Handler = void (*)(T11State &s, uint16_t word);

// The few table entries that differ between the three builds of the board. A zero address switches the
// entry off; the addresses are R7 as a handler sees it, i.e. the word after the instruction.
struct T11BuildConfig {
    uint16_t idleBranchPc = 0; // BR .-8 (0x01FB) ends the slice when reached here
    uint16_t idleBgtPc = 0;    // any BGT that leaves R7 here ends the slice
    uint16_t subPatchPc = 0;   // SUB #n, R3 (0xE5C3) here raises R3 to at least 2 first
};

inline constexpr T11BuildConfig t11BuildBrisko{0x8D5E, 0x8714, 0};
inline constexpr T11BuildConfig t11BuildAld{0, 0, 0};
inline constexpr T11BuildConfig t11BuildDelvik{0xF3EA, 0, 0x8E70};

// One handler per 16-bit word, built once per build and shared by every state that runs that build.
struct T11OpcodeTable {
    std::array<T11Handler, 65536> entry{};
    T11BuildConfig build{};
};

// What the processor needs from the board around it. The board implements it and binds itself with
// T11State::board; without a board the I/O window behaves as plain RAM.
class T11BoardPort {
public:
    virtual ~T11BoardPort() = default;
    // A write-map store into 0x1400-0x1FFF. Returns 0 when a board register consumed it, non-zero when
    // the value belongs in RAM as well.
    virtual int BoardWriteIo(uint16_t address, uint16_t value) = 0;
    // The sound-board substitute's reply byte, collected by BISB @#0x1C00, Rn.
    virtual uint8_t ReadReply() = 0;
    // End of a slice whose budget is used up: the board's slice and frame work. Returns 1 at the end
    // of the frame. It reloads the budget.
    virtual int EndSlice() = 0;
};

inline constexpr uint32_t t11PageSize = 0x2000;

struct T11State {
    // R6 is the stack pointer, R7 the program counter.
    std::array<uint16_t, 8> r{};
    // Only the priority (bits 5-7) is current; the flag bits are rebuilt from the flag words when a
    // program can see the word.
    uint16_t psw = 0;
    uint32_t flagN = 0, flagZ = 0, flagV = 0, flagC = 0;
    uint32_t opcode = 0;
    int32_t budget = 0;
    int32_t budgetReload = 1200;
    std::array<uint32_t, 8> pending{};

    // Unbiased page bases: the host byte of emulated address a is t11PageTable[a >> 13][a & 0x1FFF].
    // Every entry must point at 8 KB the owner keeps alive; an unmapped page reads the blank page.
    std::array<uint8_t *, 8> t11PageTable{};
    const T11OpcodeTable *t11OpcodeTable = nullptr;
    T11BoardPort *board = nullptr;

    // A page nothing else owns, so that a state is safe before its owner maps real memory.
    std::array<uint8_t, t11PageSize> blankPage{};

    T11State() { t11PageTable.fill(blankPage.data()); }
    T11State(const T11State &) = delete;
    T11State &operator=(const T11State &) = delete;
};

// Memory through the page table. Emulated words are little-endian at even addresses, so a word access
// drops bit 0 and a byte access at a shares storage with the low byte of the word at a & 0xFFFE.
inline uint8_t *t11HostByte(const T11State &s, uint16_t a) {
    return s.t11PageTable[a >> 13] + (a & 0x1FFF);
}
inline uint8_t *t11HostWord(const T11State &s, uint16_t a) {
    return s.t11PageTable[a >> 13] + (a & 0x1FFE);
}
inline uint16_t t11LoadWord(const uint8_t *p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline void t11StoreWord(uint8_t *p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline uint16_t t11PeekWord(const T11State &s, uint16_t a) {
    return t11LoadWord(t11HostWord(s, a));
}
inline uint8_t t11PeekByte(const T11State &s, uint16_t a) {
    return *t11HostByte(s, a);
}
// Plain stores into page memory: the read-modify-write path and the stack, which no board register sees.
inline void t11PokeWord(T11State &s, uint16_t a, uint16_t v) {
    t11StoreWord(t11HostWord(s, a), v);
}
inline void t11PokeByte(T11State &s, uint16_t a, uint8_t v) {
    *t11HostByte(s, a) = v;
}
