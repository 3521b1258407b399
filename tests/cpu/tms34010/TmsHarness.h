// Shared set-up of the TMS34010 suites: a flat test board with a short program at the program start,
// run one instruction at a time.
#pragma once

#include "cpu/tms34010/Tms34010.h"
#include "testkit/cpu/tms34010/TmsAssembler.h"
#include "testkit/cpu/tms34010/TmsTestMachine.h"

#include <gtest/gtest.h>

#include <string>

struct TmsHarness {
    static constexpr uint32_t kOrigin = TmsTestMachine::kProgramStart;
    static constexpr uint32_t kRam = TmsTestMachine::kRamStart;
    // 4,096 words are plenty for instruction cases and keep each pre-decode small.
    static constexpr uint32_t kShortEnd = kOrigin + 0x1000 * 16;

    TmsTestMachine m;
    tms::TmsAssembler a{kOrigin};

    // Pre-decodes what was assembled and puts the processor at its first word (registers cleared,
    // ST = 0x10: field 0 16 bits, field 1 32 bits).
    void Load(uint32_t programEnd = kShortEnd) {
        a.Finish();
        m.Place(a);
        m.Start(361, 0, programEnd);
        em_jump_to(kOrigin);
    }

    uint32_t& R(tms::Reg r) { return em_regs[tms::Index(r)]; }

    std::string Flags() const {
        return std::string(em_n ? "N" : "-") + (em_c ? "C" : "-") + (em_z ? "Z" : "-") + (em_v ? "V" : "-");
    }

    // Text of the instruction at the current position, for failure messages.
    std::string Here() const {
        const uint32_t offset = (em_get_pc() - kOrigin) / 16;
        const auto& w = a.Words();
        if (offset >= w.size()) return "(outside the program)";
        return emDisassemble(w.data() + offset, int(w.size() - offset), em_get_pc());
    }
};

inline std::string FlagText(bool n, bool c, bool z, bool v) {
    return std::string(n ? "N" : "-") + (c ? "C" : "-") + (z ? "Z" : "-") + (v ? "V" : "-");
}
