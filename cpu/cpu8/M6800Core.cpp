// One output sample of the sound processor: reset when needed, command intake, the cycle budget of
// 20.25 cycles, the gate level and the sample made from the DAC byte.
#include <cstring>

#include "M6800Ops.h"

M6800State m6800State;
uint8_t m6800Image[0x10000];
uint8_t m6800Command = kM6800NoCommand;
uint8_t m6800NextCommand = kM6800NoCommand;

namespace m6800 {
namespace {

// 893,025 cycles a second at 44,100 samples: 20.25 cycles, in eighths.
constexpr int32_t kBudgetPerSample = 162;
constexpr int16_t kGateStep = 0x200;
constexpr int16_t kGateTop = 0x7E00;

void Reset() {
    std::memset(S.levelHistory, 0, sizeof S.levelHistory);
    S.levelSum = 0;
    S.levelIndex = 0;
    S.gateLevel = 0;
    S.cc = 0xFF;
    S.pc = Read16(0xFFFE);
    S.cycles = 0;
    S.d = S.x = S.sp = 0;
    std::memset(m6800Image, 0, 0xB000);
    S.started = true;
}

// A command restarts the program at its interrupt routine; nothing is pushed.
void TakeCommand() {
    S.pc = Read16(0xFFF8);
    m6800Image[kM6800CommandPort] = m6800Command;
    m6800Command = m6800NextCommand;
    m6800NextCommand = kM6800NoCommand;
}

void MoveGate() {
    if (m6800Image[kM6800ControlPort] & 0x08) {
        if (S.gateLevel > 0) S.gateLevel = static_cast<int16_t>(S.gateLevel - kGateStep);
    } else if (S.gateLevel < kGateTop) {
        S.gateLevel = static_cast<int16_t>(S.gateLevel + kGateStep);
    }
}

int Sample(int machineType) {
    const int dac = m6800Image[kM6800DacPort];
    if (machineType != 5) return (255 - dac) * 16;
    // Morvane's output subtracts a running average of the gate level over the last eight samples.
    int16_t& entry = S.levelHistory[S.levelIndex];
    S.levelSum = static_cast<int16_t>(S.levelSum + S.gateLevel / 8 - entry / 8);
    entry = S.gateLevel;
    S.levelIndex = (S.levelIndex + 1) & 7;
    return static_cast<int16_t>((255 - dac) * 64 - S.levelSum);
}

} // namespace
} // namespace m6800

int m6800Run(int machineType) {
    using namespace m6800;
    if (!S.started) Reset();
    cpu8::DecomposeCC(S.flags, S.cc);
    if (m6800Command < kM6800NoCommand) TakeCommand();
    int left = kMaxInstructionsPerCall;
    while (S.cycles >= 0) {
        if (--left < 0) {
            S.cycles = -1; // the sample's budget is spent
            break;
        }
        gTable[Fetch8()]();
    }
    S.cc = cpu8::RebuildCC(S.flags, S.cc);
    S.cycles += kBudgetPerSample;
    MoveGate();
    return Sample(machineType);
}
