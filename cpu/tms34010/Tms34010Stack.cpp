#include "Tms34010Exec.h"

// Stack and register-list transfers move 32-bit values directly in memory, bypassing the per-page
// write handlers (a board may route MMTM pushes through tms_bus.stackWriteMmtm).

namespace {

constexpr int64_t kCyclesPerListRegister = 4;

// Register r (0..15) of the file of register index `file`; r = 15 is SP in either file.
uint32_t FileRegister(uint32_t fileOf, uint32_t r) { return r == 15 ? kRegSP : (fileOf & 0x10) + r; }

} // namespace

void em_op_pushst(uint32_t, uint32_t) {
    emCharge(2);
    emPush(em_st = aluMergedStatus());
}

void em_op_popst(uint32_t, uint32_t) {
    emCharge(5);
    tmsWriteStatus(emPop());
}

// List bit 15 is R0, bit 0 is SP: registers go out from R0 up, each below the one before, SP last.
// The pointer register steps as each one is stored, so a pointer in its own list stores its value of
// that moment.
void em_op_mmtm(uint32_t list, uint32_t word) {
    emSkip(1);
    const uint32_t rd = emDstReg(word);
    for (uint32_t r = 0; r < 16; ++r) {
        if (!(list & (0x8000u >> r))) continue;
        emCharge(kCyclesPerListRegister);
        const uint32_t value = Reg(FileRegister(rd, r));
        Reg(rd) -= 32;
        tms_bus.stackWriteMmtm(Reg(rd), value);
    }
}

// List bit 15 is SP, bit 0 is R0: the reverse order of MMTM, so one list word pops what it pushed.
void em_op_mmfm(uint32_t list, uint32_t word) {
    emSkip(1);
    const uint32_t rs = emDstReg(word);
    for (uint32_t r = 15; r <= 15; --r) {
        if (!(list & (0x8000u >> (15 - r)))) continue;
        emCharge(kCyclesPerListRegister);
        const uint32_t value = tmsDirectRead32(Reg(rs));
        Reg(rs) += 32;
        Reg(FileRegister(rs, r)) = value;
    }
}
