#include "Tms34010Exec.h"

// SLA costs 3 cycles in both forms; the others 1. Constant counts arrive decoded (right shifts as
// 32 minus the field, so a field of 0 shifts by 32); register counts use Rs mod 32, the right shifts
// the two's complement of Rs.

namespace {

constexpr int64_t kSlaExtraCycles = 2;

uint32_t RightCount(uint32_t rs) { return (0u - Reg(rs)) & 31; }

void SetCZ(uint32_t r) { em_z = r == 0; }

void SetNCZ(uint32_t r) { aluSetNZ(r); }

} // namespace

void em_op_sla_k(uint32_t k, uint32_t rd) {
    emCharge(kSlaExtraCycles);
    Reg(rd) = aluShiftLeftArith(Reg(rd), k);
}

void em_op_sll_k(uint32_t k, uint32_t rd) { SetCZ(Reg(rd) = aluShiftLeft(Reg(rd), k)); }
void em_op_sra_k(uint32_t k, uint32_t rd) { SetNCZ(Reg(rd) = aluShiftRightArith(Reg(rd), k)); }
void em_op_srl_k(uint32_t k, uint32_t rd) { SetCZ(Reg(rd) = aluShiftRightLogical(Reg(rd), k)); }
void em_op_rl_k(uint32_t rd, uint32_t k) { SetCZ(Reg(rd) = aluRotateLeft(Reg(rd), k)); }

void em_op_sla_r(uint32_t rd, uint32_t rs) {
    emCharge(kSlaExtraCycles);
    Reg(rd) = aluShiftLeftArith(Reg(rd), Reg(rs) & 31);
}

void em_op_sll_r(uint32_t rd, uint32_t rs) { SetCZ(Reg(rd) = aluShiftLeft(Reg(rd), Reg(rs) & 31)); }
void em_op_sra_r(uint32_t rd, uint32_t rs) { SetNCZ(Reg(rd) = aluShiftRightArith(Reg(rd), RightCount(rs))); }
void em_op_srl_r(uint32_t rd, uint32_t rs) { SetCZ(Reg(rd) = aluShiftRightLogical(Reg(rd), RightCount(rs))); }
void em_op_rl_r(uint32_t rd, uint32_t rs) { SetCZ(Reg(rd) = aluRotateLeft(Reg(rd), Reg(rs) & 31)); }
