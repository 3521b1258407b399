// The handler table: one entry per instruction word, filled by the registration list in its order.
// A later registration overwrites an earlier one: each family is registered for every destination mode
// and then again, with the mask widened by 0x0038, for its register form.
#include <memory>
#include <vector>

#include "T11Core.h"
#include "T11Handlers.h"

void t11NullOpcode(T11State &, uint16_t) {}

void t11SetOpcode(T11OpcodeTable &table, T11Handler handler, uint16_t word) {
    table.entry[word] = handler;
}

void t11SetOpcodeMask(T11OpcodeTable &table, T11Handler handler, uint16_t pattern, uint16_t mask) {
    for (uint32_t w = 0; w < 0x10000; ++w)
        if ((w & mask) == pattern)
            table.entry[w] = handler;
}

namespace {

// Two-operand families: all destinations, then the register form.
void TwoOperand(T11OpcodeTable &t, const T11Family &f, uint16_t pattern) {
    t11SetOpcodeMask(t, f.general, pattern, 0xF000);
    t11SetOpcodeMask(t, f.reg, pattern, 0xF038);
}

void OneOperand(T11OpcodeTable &t, const T11Family &f, uint16_t pattern) {
    t11SetOpcodeMask(t, f.general, pattern, 0xFFC0);
    t11SetOpcodeMask(t, f.reg, pattern, 0xFFF8);
}

} // namespace

void t11BuildOpcodeTable(T11OpcodeTable &t, const T11BuildConfig &build) {
    t.build = build;
    t.entry.fill(t11NullOpcode);

    // ADD and SUB with their register forms. The forms for destinations R6 and R7 are registered as
    // separate entries; with fetches through the page table they need nothing beyond the register form.
    for (auto [f, pattern] : {std::pair{&t11Add, uint16_t{0x6000}}, std::pair{&t11Sub, uint16_t{0xE000}}}) {
        TwoOperand(t, *f, pattern);
        t11SetOpcodeMask(t, f->reg, pattern | 6, 0xF03F);
        t11SetOpcodeMask(t, f->reg, pattern | 7, 0xF03F);
    }

    for (int i = 0; i < 15; ++i) {
        uint16_t pattern = static_cast<uint16_t>(i < 7 ? 0x0100 * (i + 1) : 0x8000 + 0x0100 * (i - 7));
        T11Handler h = t11Branches[i];
        if (pattern == 0x0600 && build.idleBgtPc)
            h = t11BgtIdle;
        t11SetOpcodeMask(t, h, pattern, 0xFF00);
    }
    t11SetOpcode(t, t11NoOperation, 0x0003); // BPT

    TwoOperand(t, t11Bic, 0x4000);
    TwoOperand(t, t11Bicb, 0xC000);
    TwoOperand(t, t11Bis, 0x5000);
    TwoOperand(t, t11Bisb, 0xD000);
    TwoOperand(t, t11Bit, 0x3000);
    TwoOperand(t, t11Bitb, 0xB000);
    TwoOperand(t, t11Cmp, 0x2000);
    TwoOperand(t, t11Cmpb, 0xA000);

    t11SetOpcodeMask(t, t11Jsr, 0x0800, 0xFE00);
    t11SetOpcodeMask(t, t11ClearFlags, 0x00A0, 0xFFF0);
    t11SetOpcodeMask(t, t11SetFlags, 0x00B0, 0xFFF0);

    OneOperand(t, t11Clr, 0x0A00);
    OneOperand(t, t11Clrb, 0x8A00);
    OneOperand(t, t11Com, 0x0A40);
    OneOperand(t, t11Comb, 0x8A40);
    OneOperand(t, t11Inc, 0x0A80);
    OneOperand(t, t11Incb, 0x8A80);
    OneOperand(t, t11Dec, 0x0AC0);
    OneOperand(t, t11Decb, 0x8AC0);
    OneOperand(t, t11Neg, 0x0B00);
    OneOperand(t, t11Negb, 0x8B00);
    OneOperand(t, t11Adc, 0x0B40);
    OneOperand(t, t11Adcb, 0x8B40);
    OneOperand(t, t11Sbc, 0x0B80);
    OneOperand(t, t11Sbcb, 0x8B80);
    OneOperand(t, t11Tst, 0x0BC0);
    OneOperand(t, t11Tstb, 0x8BC0);
    OneOperand(t, t11Ror, 0x0C00);
    OneOperand(t, t11Rorb, 0x8C00);
    OneOperand(t, t11Rol, 0x0C40);
    OneOperand(t, t11Rolb, 0x8C40);
    OneOperand(t, t11Asr, 0x0C80);
    OneOperand(t, t11Asrb, 0x8C80);
    OneOperand(t, t11Asl, 0x0CC0);
    OneOperand(t, t11Aslb, 0x8CC0);
    OneOperand(t, t11Swab, 0x00C0);
    OneOperand(t, t11Sxt, 0x0DC0);

    // EMT and TRAP do not trap.
    for (uint16_t pattern : {uint16_t{0x8800}, uint16_t{0x8900}}) {
        t11SetOpcodeMask(t, t11NoOperation, pattern, 0xFFC0);
        t11SetOpcodeMask(t, t11NoOperation, pattern, 0xFFF8);
    }
    for (uint16_t word : {0x0000, 0x0001, 0x0004, 0x00A0, 0x0005}) // HALT, WAIT, IOT, NOP, RESET
        t11SetOpcode(t, t11NoOperation, word);
    t11SetOpcode(t, t11Rti, 0x0002);
    t11SetOpcode(t, t11NoOperation, 0x0006); // RTT
    t11SetOpcodeMask(t, t11Rts, 0x0080, 0xFFF8);
    t11SetOpcode(t, t11RtsPc, 0x0087);
    t11SetOpcodeMask(t, t11Jmp, 0x0040, 0xFFC0);
    t11SetOpcodeMask(t, t11NoOperation, 0x0040, 0xFFF8); // JMP Rn
    t11SetOpcodeMask(t, t11Xor.general, 0x7800, 0xFE00);
    t11SetOpcodeMask(t, t11Xor.reg, 0x7800, 0xFE38);
    OneOperand(t, t11Mfps, 0x8DC0);
    TwoOperand(t, t11Movb, 0x9000);
    TwoOperand(t, t11Mov, 0x1000);
    t11SetOpcodeMask(t, t11Mov.reg, 0x1006, 0xF03F);
    OneOperand(t, t11Mtps, 0x8D00);
    t11SetOpcodeMask(t, t11Sob, 0x7E00, 0xFE00);
    t11SetOpcodeMask(t, t11BisbReply, 0xD7C0, 0xFFF8);

    if (build.idleBranchPc)
        t11SetOpcode(t, t11BranchIdle, 0x01FB);
    if (build.subPatchPc)
        t11SetOpcode(t, t11SubPatch, 0xE5C3);
}

const T11OpcodeTable &t11OpcodeTableFor(const T11BuildConfig &build) {
    // Main thread only, like everything in the core; one table per distinct build, never freed.
    static std::vector<std::unique_ptr<T11OpcodeTable>> tables;
    for (const auto &t : tables)
        if (t->build.idleBranchPc == build.idleBranchPc && t->build.idleBgtPc == build.idleBgtPc &&
            t->build.subPatchPc == build.subPatchPc)
            return *t;
    tables.push_back(std::make_unique<T11OpcodeTable>());
    t11BuildOpcodeTable(*tables.back(), build);
    return *tables.back();
}
