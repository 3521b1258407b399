// A small T-11 assembler for test programs and the demo disc's synthetic cartridges: every addressing
// mode, labels with forward references, branches and SOB with range checks. Errors throw
// std::runtime_error (tests and tools only).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace t11asm {

struct T11Reg {
    uint8_t n;
};
inline constexpr T11Reg R0{0}, R1{1}, R2{2}, R3{3}, R4{4}, R5{5}, SP{6}, PC{7};

// One operand: mode, register and the extension word (a number, or a label's address, absolute or
// relative to the word after the extension).
struct T11Arg {
    uint8_t mode = 0;
    uint8_t reg = 0;
    bool hasExt = false;
    uint16_t ext = 0;
    std::string label;
    bool relative = false;

    T11Arg() = default;
    T11Arg(T11Reg r) : reg(r.n) {} // register mode, so that R0 can be written where an operand goes
    unsigned Spec() const { return (mode & 7u) << 3 | (reg & 7u); }
};

T11Arg Ind(T11Reg r);        // (Rn)
T11Arg PostInc(T11Reg r);    // (Rn)+
T11Arg PostIncDef(T11Reg r); // @(Rn)+
T11Arg PreDec(T11Reg r);     // -(Rn)
T11Arg PreDecDef(T11Reg r);  // @-(Rn)
T11Arg Idx(int x, T11Reg r); // X(Rn)
T11Arg Idx(const std::string &label, T11Reg r);
T11Arg IdxDef(int x, T11Reg r);       // @X(Rn)
T11Arg Imm(int value);                // #n
T11Arg Imm(const std::string &label); // #label
T11Arg Abs(int address);              // @#a
T11Arg Abs(const std::string &label);
T11Arg Rel(int address); // a, as X(PC)
T11Arg Rel(const std::string &label);
T11Arg RelDef(int address); // @a, as @X(PC)
T11Arg RelDef(const std::string &label);

class T11Assembler {
public:
    explicit T11Assembler(uint16_t origin = 0) : origin_(origin) {}

    uint16_t Origin() const { return origin_; }
    uint16_t Here() const { return static_cast<uint16_t>(origin_ + 2 * words_.size()); }
    void Label(const std::string &name);
    bool HasLabel(const std::string &name) const { return labels_.count(name) != 0; }
    uint16_t Address(const std::string &name) const;

    void Word(uint16_t w) { words_.push_back(w); }
    void Word(const std::string &label); // the label's address
    // Room up to an absolute address (filled with a word).
    void FillTo(uint16_t address, uint16_t fill = 0);

    void Mov(const T11Arg &src, const T11Arg &dst) { Double(0x1000, src, dst); }
    void Movb(const T11Arg &src, const T11Arg &dst) { Double(0x9000, src, dst); }
    void Cmp(const T11Arg &src, const T11Arg &dst) { Double(0x2000, src, dst); }
    void Cmpb(const T11Arg &src, const T11Arg &dst) { Double(0xA000, src, dst); }
    void Bit(const T11Arg &src, const T11Arg &dst) { Double(0x3000, src, dst); }
    void Bitb(const T11Arg &src, const T11Arg &dst) { Double(0xB000, src, dst); }
    void Bic(const T11Arg &src, const T11Arg &dst) { Double(0x4000, src, dst); }
    void Bicb(const T11Arg &src, const T11Arg &dst) { Double(0xC000, src, dst); }
    void Bis(const T11Arg &src, const T11Arg &dst) { Double(0x5000, src, dst); }
    void Bisb(const T11Arg &src, const T11Arg &dst) { Double(0xD000, src, dst); }
    void Add(const T11Arg &src, const T11Arg &dst) { Double(0x6000, src, dst); }
    void Sub(const T11Arg &src, const T11Arg &dst) { Double(0xE000, src, dst); }
    void Xor(T11Reg r, const T11Arg &dst) { Single(static_cast<uint16_t>(0x7800 | r.n << 6), dst); }

    void Clr(const T11Arg &d) { Single(0x0A00, d); }
    void Clrb(const T11Arg &d) { Single(0x8A00, d); }
    void Com(const T11Arg &d) { Single(0x0A40, d); }
    void Comb(const T11Arg &d) { Single(0x8A40, d); }
    void Inc(const T11Arg &d) { Single(0x0A80, d); }
    void Incb(const T11Arg &d) { Single(0x8A80, d); }
    void Dec(const T11Arg &d) { Single(0x0AC0, d); }
    void Decb(const T11Arg &d) { Single(0x8AC0, d); }
    void Neg(const T11Arg &d) { Single(0x0B00, d); }
    void Negb(const T11Arg &d) { Single(0x8B00, d); }
    void Adc(const T11Arg &d) { Single(0x0B40, d); }
    void Adcb(const T11Arg &d) { Single(0x8B40, d); }
    void Sbc(const T11Arg &d) { Single(0x0B80, d); }
    void Sbcb(const T11Arg &d) { Single(0x8B80, d); }
    void Tst(const T11Arg &d) { Single(0x0BC0, d); }
    void Tstb(const T11Arg &d) { Single(0x8BC0, d); }
    void Ror(const T11Arg &d) { Single(0x0C00, d); }
    void Rorb(const T11Arg &d) { Single(0x8C00, d); }
    void Rol(const T11Arg &d) { Single(0x0C40, d); }
    void Rolb(const T11Arg &d) { Single(0x8C40, d); }
    void Asr(const T11Arg &d) { Single(0x0C80, d); }
    void Asrb(const T11Arg &d) { Single(0x8C80, d); }
    void Asl(const T11Arg &d) { Single(0x0CC0, d); }
    void Aslb(const T11Arg &d) { Single(0x8CC0, d); }
    void Swab(const T11Arg &d) { Single(0x00C0, d); }
    void Sxt(const T11Arg &d) { Single(0x0DC0, d); }
    void Mfps(const T11Arg &d) { Single(0x8DC0, d); }
    void Mtps(const T11Arg &s) { Single(0x8D00, s); }
    void Jmp(const T11Arg &d) { Single(0x0040, d); }
    void Jsr(T11Reg r, const T11Arg &d) { Single(static_cast<uint16_t>(0x0800 | r.n << 6), d); }
    void Rts(T11Reg r) { Word(static_cast<uint16_t>(0x0080 | r.n)); }
    void Sob(T11Reg r, const std::string &label);

    // Branches to a label, or to an absolute address.
    void Br(const std::string &l) { Branch(0x0100, l); }
    void Bne(const std::string &l) { Branch(0x0200, l); }
    void Beq(const std::string &l) { Branch(0x0300, l); }
    void Bge(const std::string &l) { Branch(0x0400, l); }
    void Blt(const std::string &l) { Branch(0x0500, l); }
    void Bgt(const std::string &l) { Branch(0x0600, l); }
    void Ble(const std::string &l) { Branch(0x0700, l); }
    void Bpl(const std::string &l) { Branch(0x8000, l); }
    void Bmi(const std::string &l) { Branch(0x8100, l); }
    void Bhi(const std::string &l) { Branch(0x8200, l); }
    void Blos(const std::string &l) { Branch(0x8300, l); }
    void Bvc(const std::string &l) { Branch(0x8400, l); }
    void Bvs(const std::string &l) { Branch(0x8500, l); }
    void Bcc(const std::string &l) { Branch(0x8600, l); }
    void Bcs(const std::string &l) { Branch(0x8700, l); }
    void Bhis(const std::string &l) { Bcc(l); } // unsigned >=
    void Blo(const std::string &l) { Bcs(l); }  // unsigned <
    void Branch(uint16_t opcode, const std::string &label);
    void BranchTo(uint16_t opcode, uint16_t address);

    void Halt() { Word(0x0000); }
    void Wait() { Word(0x0001); }
    void Rti() { Word(0x0002); }
    void Bpt() { Word(0x0003); }
    void Iot() { Word(0x0004); }
    void Reset() { Word(0x0005); }
    void Rtt() { Word(0x0006); }
    void Nop() { Word(0x00A0); }
    void Ccc(unsigned mask) { Word(static_cast<uint16_t>(0x00A0 | (mask & 15))); } // C=1 V=2 Z=4 N=8
    void Scc(unsigned mask) { Word(static_cast<uint16_t>(0x00B0 | (mask & 15))); }
    void Clc() { Ccc(1); }
    void Sec() { Scc(1); }
    void Emt(unsigned n) { Word(static_cast<uint16_t>(0x8800 | (n & 0xFF))); }
    void Trap(unsigned n) { Word(static_cast<uint16_t>(0x8900 | (n & 0xFF))); }

    // Resolves every label reference; throws on an unknown label or an out-of-range branch.
    std::vector<uint16_t> Finish();
    // The same as little-endian bytes, as a ROM image holds them.
    std::vector<uint8_t> FinishBytes();

private:
    enum class Fix { Absolute, Relative, Branch, Sob };
    struct Fixup {
        size_t index;
        Fix kind;
        std::string label;
    };

    void Double(uint16_t opcode, const T11Arg &src, const T11Arg &dst);
    void Single(uint16_t opcode, const T11Arg &dst);
    void Extension(const T11Arg &a);

    uint16_t origin_;
    std::vector<uint16_t> words_;
    std::map<std::string, uint16_t> labels_;
    std::vector<Fixup> fixups_;
};

} // namespace t11asm
