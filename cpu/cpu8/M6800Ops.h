// Internals shared by the 6800 run loop and its instructions.
#pragma once

#include "M6800State.h"

namespace m6800 {

using Handler = void (*)();

inline M6800State& S = m6800State;

// The call stops after this many instructions even if the program consumed no cycles: a missing or
// all-zero sound image is a run of zero-cost opcodes. A working program runs a few per sample.
constexpr int kMaxInstructionsPerCall = 1024;

inline uint8_t Read8(uint16_t a) { return m6800Image[a]; }
inline uint16_t Read16(uint16_t a) { return static_cast<uint16_t>(m6800Image[a] << 8 | m6800Image[uint16_t(a + 1)]); }

// The sound ROM at 0xB000 and above cannot be written.
inline void Write8(uint16_t a, uint8_t v) {
    if (a < 0xB000) m6800Image[a] = v;
}
inline void Write16(uint16_t a, uint16_t v) {
    if (a < 0xB000) {
        m6800Image[a] = static_cast<uint8_t>(v >> 8);
        m6800Image[a + 1] = static_cast<uint8_t>(v);
    } else if (a == 0xFFFF) {
        m6800Image[0] = static_cast<uint8_t>(v);
    }
}

inline uint8_t Fetch8() { return m6800Image[S.pc++]; }
inline uint16_t Fetch16() {
    uint16_t v = Read16(S.pc);
    S.pc = static_cast<uint16_t>(S.pc + 2);
    return v;
}

extern Handler gTable[256];

} // namespace m6800
