// Construction, predecode, run loops, reset and interrupts of the 68000 core.
#pragma once

#include <cstdio>

template <class Board>
generic68<Board>::generic68() {
    BuildOpcodeTable();
    BindState();
}

template <class Board>
void generic68<Board>::BuildOpcodeTable() {
    // The table depends only on the build, so every instance of a board shares one, built once.
    static OpcodeHandler table[0x10000];
    static bool built = false;
    cpu68.opcodeTable = table;
    if (built) return;
    for (auto& entry : table) entry = &BadOpcode;
    for (uint32_t w = 0; w < 0x10000; ++w) ChainedTable()[w] = &BadOpcode;
    RegisterAll();
    built = true;
}

template <class Board>
void generic68<Board>::BindState() {
    BuildOpcodeTable();
}

template <class Board>
void generic68<Board>::Predecode() {
    // An opcode read in the window (ReadProgramWord) may touch the byte after its last word.
    static_assert(Board::kPredecodeEnd <= Board::kAddressMask, "the predecoded window must lie inside the space");
    Board::Print("\npredecoding...");
    cpu68.pre_decode = Board::VolatileBlock();
    if (cpu68.pre_decode == nullptr) {
        Board::Print("pre_decode == NULL! crash!\n");
        return;
    }
    const OpcodeHandler* chained = Board::kPredecodeGroup > 1 ? cpu68.opcodeTable : ChainedTable();
    for (uint32_t a = 0; a < Board::kPredecodeEnd; a += 2) cpu68.pre_decode[a >> 1] = chained[Board::ReadWord(a)];
    Board::Print("done!");
    Board::InstallNativeRoutines(cpu68.pre_decode);
}

template <class Board>
static inline void TableStep68() {
    const uint32_t op = Board::ReadWord(cpu68.pc);
    cpu68.pc = (cpu68.pc + 2) & Board::kAddressMask;
    cpu68.clocks -= 4;
    cpu68.opcode = op;
    cpu68.opcodeTable[op]();
}

// One instruction of the predecoded loop; false when the PC has left the window (a relative branch or a
// fall-through can leave it without SetPC), which parks the budget for the table loop.
template <class Board>
M68K_HOT bool PredecodedStep68(const OpcodeHandler* table) {
    Cpu68State& s = cpu68;
    const uint32_t pc = s.pc;
    if (pc >= Board::kPredecodeEnd) [[unlikely]] {
        s.parkedClocks = s.clocks;
        s.clocks = 0;
        return false;
    }
    const OpcodeHandler handler = table[pc >> 1];
    s.opcode = Board::ReadProgramWord(pc);
    s.pc = pc + 2;
    s.clocks -= 4;
    // At least 4 cycles per instruction: a chain is at most 1,024 deep.
    s.chainFloor = s.clocks > 4096 ? s.clocks - 4096 : 0;
    handler();
    return true;
}

// Builds that cannot run outside their window say where the program went.
template <class Board>
static void ReportOutsideWindow68(uint32_t pc) {
    char text[40];
    std::snprintf(text, sizeof text, "CODE IN RAM AT: $%08X\n", pc);
    Board::Print(text);
}

// A program counter outside the window of such a build never comes back by itself: the processor stops.
template <class Board>
static void HoldOutsideWindow68(uint32_t pc) {
    ReportOutsideWindow68<Board>(pc);
    char text[sizeof cpu68.holdText];
    std::snprintf(text, sizeof text, "CODE IN RAM AT: $%08X\nYou must restart the game.", pc);
    generic68<Board>::HoldProcessor(text);
}

// One slice: the predecoded loop while the PC lies in the window, the table loop elsewhere; a jump across
// the window boundary parks the remaining budget so the other loop goes on with it.
template <class Board>
static void RunSlice68() {
    Cpu68State& s = cpu68;
    s.inSlice = 1;
    for (;;) {
        s.parkedClocks = -1;
        if constexpr (Board::kPredecodeEnd > 0) {
            if (s.pc >= Board::kPredecodeEnd) {
                s.parkedClocks = s.clocks;
            } else {
                const OpcodeHandler* table = s.pre_decode;
                if constexpr (Board::kPredecodeGroup > 1) {
                    // The budget is tested after each group; a group ends early only when the PC leaves
                    // the window (the budget is parked then).
                    do {
                        for (int i = 0; i < Board::kPredecodeGroup && s.parkedClocks == -1; ++i)
                            PredecodedStep68<Board>(table);
                    } while (s.parkedClocks == -1 && s.clocks > 0);
                } else {
                    // The budget is tested after every instruction (the chained handlers test it too).
                    do {
                        if (!PredecodedStep68<Board>(table)) [[unlikely]] break;
                    } while (s.clocks > 0);
                }
            }
        } else {
            s.parkedClocks = s.clocks;
        }
        if (s.parkedClocks > 0) {
            if constexpr (!Board::kRunsOutsideWindow) {
                HoldOutsideWindow68<Board>(s.pc);
                break;
            }
            s.clocks = s.parkedClocks;
            s.parkedClocks = 0;
            do {
                for (int i = 0; i < Board::kTableUnroll; ++i) TableStep68<Board>();
            } while (s.clocks > 0);
            if (s.parkedClocks > 0) {
                s.clocks = s.parkedClocks;
                continue;
            }
        }
        break;
    }
    s.inSlice = 0;
}

template <class Board>
void generic68<Board>::HoldProcessor(const char* text) {
    Cpu68State& s = cpu68;
    // The slice ends here: no budget is left and none is parked for the other loop, so the predecoded
    // loop and its groups stop after this instruction; what is left of an unrolled table group fetches
    // the same word again and only stops again.
    s.clocks = 0;
    s.parkedClocks = 0;
    if (s.held) return;
    s.held = 1;
    std::snprintf(s.holdText, sizeof s.holdText, "%s", text);
    Board::HoldMachine(s.holdText);
}

template <class Board>
void generic68<Board>::RunFrame() {
    BindState();
    if (cpu68.held) return;
    if constexpr (Board::kPredecodeEnd > 0) {
        const bool held = Board::HasVolatileMemory();
        if (!cpu68.predecoded && held) {
            cpu68.predecoded = 1;
            Predecode();
            if (cpu68.pre_decode == nullptr) cpu68.predecoded = 0;
        }
        if (cpu68.predecoded && !held) cpu68.predecoded = 0;
        if (!cpu68.predecoded) return;
    }
    for (;;) {
        RunSlice68<Board>();
        if (cpu68.held || Board::NextSlice()) return;
    }
}

template <class Board>
void generic68<Board>::RunInstructions(int count) {
    BindState();
    Cpu68State& s = cpu68;
    if (s.held) return;
    if constexpr (Board::kCatchUp == Cpu68CatchUp::Slices) {
        int slices = Board::CatchUpSlices(count);
        while (slices > 0) {
            s.inSlice = 1;
            TableStep68<Board>();
            if (s.held) break;
            if (s.clocks < 0) {
                s.inSlice = 0;
                const bool timerSlice = s.timerLevel > 0;
                Board::NextSlice();
                if (Board::kCatchUpCountsTimerSlices || !timerSlice) --slices;
            }
        }
    } else {
        const int32_t entry = s.clocks;
        const int32_t target = entry - static_cast<int32_t>(static_cast<int64_t>(entry) * count / 5);
        s.inSlice = 1;
        while (!s.held && s.clocks > target) {
            if constexpr (!Board::kRunsOutsideWindow) {
                if (s.pc >= Board::kPredecodeEnd) {
                    HoldOutsideWindow68<Board>(s.pc);
                    break;
                }
            }
            TableStep68<Board>();
        }
    }
    s.inSlice = 0;
}

template <class Board>
int generic68<Board>::Step() {
    Cpu68State& s = cpu68;
    const int32_t parked = s.parkedClocks;
    const int32_t before = s.clocks;
    s.parkedClocks = -2;  // no path switching outside the run loops
    s.inSlice = 1;
    TableStep68<Board>();
    s.inSlice = 0;
    s.parkedClocks = parked;
    return before - s.clocks;
}

template <class Board>
void generic68<Board>::SetPC(uint32_t address) {
    Cpu68State& s = cpu68;
    s.pc = address & Board::kAddressMask;
    if constexpr (Board::kPredecodeEnd > 0) {
        if (s.pc >= Board::kPredecodeEnd) {
            if (s.parkedClocks == -1) {
                s.parkedClocks = s.clocks;
                s.clocks = 0;
            }
        } else if (s.parkedClocks == 0) {
            s.parkedClocks = s.clocks;
            s.clocks = 0;
        }
    }
}

template <class Board>
void generic68<Board>::Reset() {
    Cpu68State& s = cpu68;
    s.predecoded = 0;
    s.held = 0;
    s.holdText[0] = 0;
    BindState();
    for (auto& reg : s.r) reg = 0;
    for (auto& p : s.pendingLevel) p = 0;
    s.clocks = -7;
    SetPC(Board::ReadLong(4));
    s.clocks -= 8;
    A(7) = Board::ReadLong(0);
    s.sr = 0xFFFF;
    UnpackFlags();
    char text[64];
    if constexpr (!Board::kRunsOutsideWindow) {
        if (s.pc >= Board::kPredecodeEnd) ReportOutsideWindow68<Board>(s.pc);
    }
    std::snprintf(text, sizeof text, "clocks: %08X, MPC: %08X\n", static_cast<uint32_t>(s.clocks), s.pc);
    Board::Print(text);
    Board::OnReset();
}

template <class Board>
void generic68<Board>::RequestInterrupt(int level) {
    if (level < 0 || level > 7) return;
    Interrupt(level, level, false);
}

template <class Board>
void generic68<Board>::Interrupt(int level, int slot, bool /*fromCheck*/) {
    Cpu68State& s = cpu68;
    // A held processor takes nothing: the request is dropped, as the reset that ends the hold drops them.
    if (slot < 0 || slot > 7 || s.held) return;
    const int mask = (s.sr >> 8) & 7;
    if (level <= mask) {
        s.pendingLevel[slot] = 1;
        return;
    }
    A(7) -= 4;
    s.clocks -= 46;
    WriteLongMasked(A(7), s.pc);
    PackFlags();
    A(7) -= 2;
    WriteWordMasked(A(7), s.sr);
    s.sr = static_cast<uint16_t>((s.sr & ~0x0700) | (level << 8));
    const uint32_t vector = Read<4>(0x60 + 4 * static_cast<uint32_t>(level));
    // Between slices the next slice picks its loop from the PC; inside one the jump may switch loops.
    if (s.inSlice) SetPC(vector);
    else s.pc = vector & Board::kAddressMask;
    s.pendingLevel[slot] = 0;
}

template <class Board>
void generic68<Board>::CheckInterrupts() {
    const int mask = (cpu68.sr >> 8) & 7;
    for (int level = 7; level > mask; --level) {
        if (cpu68.pendingLevel[level] && Board::MayDeliver(level)) {
            Interrupt(level, level, true);
            return;
        }
    }
}

template <class Board>
void generic68<Board>::SetCycleTimer(int32_t cycles, int level) {
    cpu68.timerClocks = cpu68.clocks;
    cpu68.clocks = cycles;
    cpu68.timerLevel = level;
}
