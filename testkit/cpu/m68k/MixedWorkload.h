// The project's mixed 68000 workload (bench/cpu/m68k/mixed68k.s) for benchmarks of any core build: it
// runs from reset until it writes 1 to kDoneAddress, leaving a checksum that tells whether the run was
// correct. A paged build maps RAM where the workload keeps its data (0x10000-0x3FFFF), its stack (below
// 0xFF0000) and the done marker before it resets the CPU.
#pragma once

#include <cstdint>

struct MixedWorkload {
    static constexpr uint32_t kDoneAddress = 0xF00000;
    static constexpr uint32_t kChecksumAddress = 0x20000;
    static constexpr uint64_t kInstructions = 3375332; // one run, counted by the program test that steps it
    static constexpr uint32_t kChecksum = 0xF0E0D3DA;
};

// Runs slices of 100,000 cycles (runCycles) until the workload is done or `maxSlices` have run; true when
// it ended with the right checksum. readLong reads the board's memory.
template <class RunCycles, class ReadLong>
bool runMixedWorkload(RunCycles runCycles, ReadLong readLong, int maxSlices = 100000) {
    for (int i = 0; i < maxSlices && readLong(MixedWorkload::kDoneAddress) != 1; ++i)
        runCycles(100000);
    return readLong(MixedWorkload::kDoneAddress) == 1 &&
           readLong(MixedWorkload::kChecksumAddress) == MixedWorkload::kChecksum;
}
