// Run loops, interrupts and the processor reset.
#include "T11Core.h"

uint16_t t11ReadWordMemoryOutOfLine(T11State &s, unsigned spec) {
    return t11ReadWordMemory(s, spec);
}
uint16_t t11ReadByteMemoryOutOfLine(T11State &s, unsigned spec) {
    return t11ReadByteMemory(s, spec);
}

void t11AttachTable(T11State &s, const T11OpcodeTable &table) {
    s.t11OpcodeTable = &table;
}

// The table is fixed while a state runs; the page table is not (bank writes), nor is the budget
// (idle-loop shortcuts), so only the table is held in a local.
void t11RunBudget(T11State &s) {
    const T11Handler *table = s.t11OpcodeTable->entry.data();
    while (s.budget > 0) {
        uint16_t word = t11PeekWord(s, s.r[7]);
        s.r[7] = static_cast<uint16_t>(s.r[7] + 2);
        s.opcode = word;
        table[word](s, word);
        --s.budget;
    }
}

// An idle-loop shortcut sets the budget to 1, which ends the slice after its own instruction. A slice
// left at or below 0 (a shortcut taken during a fraction) ends on entry instead of running on through
// the whole range of the counter.
void t11RunFrame(T11State &s) {
    for (;;) {
        t11RunBudget(s);
        if (!s.board) {
            s.budget = s.budgetReload;
            return;
        }
        if (s.board->EndSlice())
            return;
    }
}

void t11RunFraction(T11State &s, int fifths) {
    int32_t b = s.budget;
    if (b <= 0 || fifths <= 0)
        return;
    if (fifths > 5)
        fifths = 5;
    int32_t stop = b - static_cast<int32_t>((static_cast<int64_t>(fifths) * b) / 5);
    do {
        t11Execute(s);
        --s.budget;
    } while (stop < s.budget);
}

// Levels 0-3 have vectors; the board requests only 1 and 2. Requests of a level without a vector are
// ignored. The pending flag of the level taken is cleared before the re-check, so a vector whose new
// priority stays below the level cannot take the same level again and again without end; every nested
// entry clears one flag, so nesting is at most eight deep.
void t11Interrupt(T11State &s, int level) {
    if (level < 0 || level > 3)
        return;
    if (((s.psw >> 5) & 7) >= level) {
        s.pending[level] = 1;
        return;
    }
    uint16_t psw = t11PackPsw(s);
    s.r[6] = static_cast<uint16_t>(s.r[6] - 2);
    t11PokeWord(s, s.r[6], psw);
    s.r[6] = static_cast<uint16_t>(s.r[6] - 2);
    t11PokeWord(s, s.r[6], s.r[7]);
    uint16_t v = t11VectorAddress[level] & 0xFFFE;
    s.r[7] = t11PeekWord(s, v);
    t11LoadPsw(s, t11PeekWord(s, static_cast<uint16_t>(v + 2)));
    s.pending[level] = 0;
    t11CheckInterrupts(s);
}

// Pending levels are looked at only when the priority may have dropped (MTPS, RTI, interrupt entry,
// reset), never per instruction.
void t11CheckInterrupts(T11State &s) {
    int p = (s.psw >> 5) & 7;
    for (int level = 7; level > p; --level) {
        if (s.pending[level]) {
            t11Interrupt(s, level);
            return;
        }
    }
}

void t11ResetCore(T11State &s) {
    s.r.fill(0);
    s.pending.fill(0);
    s.r[7] = 0x8000;
    s.r[6] = 0x0800;
    s.budget = s.budgetReload;
    s.psw = 0x00E0;
    s.flagN = s.flagZ = s.flagV = s.flagC = 0;
    s.opcode = 0;
    t11CheckInterrupts(s);
}
