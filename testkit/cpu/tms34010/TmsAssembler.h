// Instruction encoder for test programs and synthetic cartridges of the TMS34010 core. Written from the
// processor's published encodings, independently of the core's decode table, so that tests built with
// it check the table rather than restate it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace tms {

// A register is its file and its number. RdField packs the file into bit 4 and the number into
// bits 0-3, so B3 gives 0x13.
struct Reg {
    uint8_t file; // 0 = A, 1 = B
    uint8_t n;    // 0..15; 15 is SP in either file
};

inline constexpr Reg A0{0, 0}, A1{0, 1}, A2{0, 2}, A3{0, 3}, A4{0, 4}, A5{0, 5}, A6{0, 6}, A7{0, 7}, A8{0, 8},
    A9{0, 9}, A10{0, 10}, A11{0, 11}, A12{0, 12}, A13{0, 13}, A14{0, 14}, SP{0, 15};
// No B15 is declared. SP, written with file 0, stands for register 15 in both files, because RsRd
// and Move let number 15 pair with either file.
inline constexpr Reg B0{1, 0}, B1{1, 1}, B2{1, 2}, B3{1, 3}, B4{1, 4}, B5{1, 5}, B6{1, 6}, B7{1, 7}, B8{1, 8},
    B9{1, 9}, B10{1, 10}, B11{1, 11}, B12{1, 12}, B13{1, 13}, B14{1, 14};

// Index of a register in the core's register file (A0-A14, SP, B0-B14).
inline constexpr uint32_t Index(Reg r) { return r.n == 15 ? 15u : uint32_t(r.file) * 16 + r.n; }

// Each condition's ordinal is shifted into bits 8-11 of the jump opcodes, so UC is 0 and NN is 15.
enum Cond { UC, P, LS, HI, LT, GE, LE, GT, C, NC, EQ, NE, V, NV, N, NN };

// Words are appended in call order and addresses are bit addresses. Instructions that name labels
// leave placeholders that only Finish fills, so Finish comes after the last label is defined.
class TmsAssembler {
public:
    explicit TmsAssembler(uint32_t origin) : origin_(origin) {}

    uint32_t Origin() const { return origin_; }
    // Each word is 16 bits, so origin 0xFF800000 with three words emitted gives 0xFF800030.
    uint32_t Here() const { return origin_ + uint32_t(words_.size()) * 16; }
    void Label(const std::string& name);
    uint32_t AddressOf(const std::string& name) const;
    // Resolves every label reference; throws std::runtime_error for an unknown label or a target out
    // of reach of its form.
    const std::vector<uint16_t>& Finish();
    // Before Finish, label references here still hold zero placeholders or opcodes without their
    // displacement fields.
    const std::vector<uint16_t>& Words() const { return words_; }

    void Word(uint16_t w) { words_.push_back(w); }
    void Long(uint32_t v);

    // Two-register operations (source and destination in one file).
    void Add(Reg rs, Reg rd) { RsRd(0x4000, rs, rd); }
    void Addc(Reg rs, Reg rd) { RsRd(0x4200, rs, rd); }
    void Sub(Reg rs, Reg rd) { RsRd(0x4400, rs, rd); }
    void Subb(Reg rs, Reg rd) { RsRd(0x4600, rs, rd); }
    void Cmp(Reg rs, Reg rd) { RsRd(0x4800, rs, rd); }
    void Btst(Reg rs, Reg rd) { RsRd(0x4A00, rs, rd); }
    void And(Reg rs, Reg rd) { RsRd(0x5000, rs, rd); }
    void Andn(Reg rs, Reg rd) { RsRd(0x5200, rs, rd); }
    void Or(Reg rs, Reg rd) { RsRd(0x5400, rs, rd); }
    void Xor(Reg rs, Reg rd) { RsRd(0x5600, rs, rd); }
    void Divs(Reg rs, Reg rd) { RsRd(0x5800, rs, rd); }
    void Divu(Reg rs, Reg rd) { RsRd(0x5A00, rs, rd); }
    void Mpys(Reg rs, Reg rd) { RsRd(0x5C00, rs, rd); }
    void Mpyu(Reg rs, Reg rd) { RsRd(0x5E00, rs, rd); }
    void Sla(Reg rs, Reg rd) { RsRd(0x6000, rs, rd); }
    void Sll(Reg rs, Reg rd) { RsRd(0x6200, rs, rd); }
    void Sra(Reg rs, Reg rd) { RsRd(0x6400, rs, rd); }
    void Srl(Reg rs, Reg rd) { RsRd(0x6600, rs, rd); }
    void Rl(Reg rs, Reg rd) { RsRd(0x6800, rs, rd); }
    void Lmo(Reg rs, Reg rd) { RsRd(0x6A00, rs, rd); }
    void Mods(Reg rs, Reg rd) { RsRd(0x6C00, rs, rd); }
    void Modu(Reg rs, Reg rd) { RsRd(0x6E00, rs, rd); }
    void Addxy(Reg rs, Reg rd) { RsRd(0xE000, rs, rd); }
    void Subxy(Reg rs, Reg rd) { RsRd(0xE200, rs, rd); }
    void Cmpxy(Reg rs, Reg rd) { RsRd(0xE400, rs, rd); }
    void Cpw(Reg rs, Reg rd) { RsRd(0xE600, rs, rd); }
    void Cvxyl(Reg rs, Reg rd) { RsRd(0xE800, rs, rd); }
    void Movx(Reg rs, Reg rd) { RsRd(0xEC00, rs, rd); }
    void Movy(Reg rs, Reg rd) { RsRd(0xEE00, rs, rd); }
    void Drav(Reg rs, Reg rd) { RsRd(0xF600, rs, rd); }
    void Move(Reg rs, Reg rd); // either file

    // Constant forms. Counts: Addk/Subk/Movk/Rl 1..32, Sla/Sll 0..31, Sra/Srl 1..32, Btst bit 0..31.
    void Addk(uint32_t k, Reg rd) { KRd(0x1000, k & 31, rd); }
    // k & 31 means a count of 32 encodes as 0, so Addk(32, A1) and Addk(0, A1) give the same word.
    void Subk(uint32_t k, Reg rd) { KRd(0x1400, k & 31, rd); }
    void Movk(uint32_t k, Reg rd) { KRd(0x1800, k & 31, rd); }
    // The bit number is stored complemented, so bit 3 goes in as 28.
    void Btst(uint32_t bit, Reg rd) { KRd(0x1C00, ~bit & 31, rd); }
    void Sla(uint32_t k, Reg rd) { KRd(0x2000, k & 31, rd); }
    void Sll(uint32_t k, Reg rd) { KRd(0x2400, k & 31, rd); }
    // Right shifts store 32 - k: k = 1 gives 31 and k = 32 gives 0.
    void Sra(uint32_t k, Reg rd) { KRd(0x2800, (32 - k) & 31, rd); }
    void Srl(uint32_t k, Reg rd) { KRd(0x2C00, (32 - k) & 31, rd); }
    void Rl(uint32_t k, Reg rd) { KRd(0x3000, k & 31, rd); }

    // Single register.
    void Abs(Reg rd) { One(0x0380, rd); }
    void Neg(Reg rd) { One(0x03A0, rd); }
    void Negb(Reg rd) { One(0x03C0, rd); }
    void Not(Reg rd) { One(0x03E0, rd); }
    void Exgpc(Reg rd) { One(0x0120, rd); }
    void Getpc(Reg rd) { One(0x0140, rd); }
    void Getst(Reg rd) { One(0x0180, rd); }
    void Putst(Reg rs) { One(0x01A0, rs); }
    void Rev(Reg rd) { One(0x0020, rd); }
    void Jump(Reg rs) { One(0x0160, rs); }
    void Call(Reg rs) { One(0x0920, rs); }
    // The field number f lands in bit 9, as in the field moves below.
    void Sext(Reg rd, int f) { One(0x0500 | (f << 9), rd); }
    void Zext(Reg rd, int f) { One(0x0520 | (f << 9), rd); }
    void Exgf(Reg rd, int f) { One(0xD500 | (f << 9), rd); }

    // Immediates: the short form when the value fits 16 signed bits.
    void Movi(uint32_t v, Reg rd);
    // MoviW always emits the one-word immediate and MoviL always the two-word one, bypassing
    // Movi's size choice.
    void MoviW(int16_t v, Reg rd) { Imm16(0x09C0, uint16_t(v), rd); }
    void MoviL(uint32_t v, Reg rd) { Imm32(0x09E0, v, rd); }
    void Addi(uint32_t v, Reg rd);
    void Subi(uint32_t v, Reg rd);
    void Cmpi(uint32_t v, Reg rd);
    // Andi stores the complement of its mask and always takes the 32-bit form. Ori and Xori store
    // the value as given.
    void Andi(uint32_t v, Reg rd) { Imm32(0x0B80, ~v, rd); }
    void Ori(uint32_t v, Reg rd) { Imm32(0x0BA0, v, rd); }
    void Xori(uint32_t v, Reg rd) { Imm32(0x0BC0, v, rd); }

    // Only the low bit of fe (placed in bit 5) and the low five bits of fs are kept.
    void Setf(uint32_t fs, uint32_t fe, int f) { Word(uint16_t(0x0540 | (f << 9) | ((fe & 1) << 5) | (fs & 31))); }

    // Flow. Jr picks the short form for a known target in reach, else the long form; JrShort forces
    // the one-word form.
    void Jr(Cond c, const std::string& label);
    void JrShort(Cond c, const std::string& label);
    void JrLong(Cond c, const std::string& label);
    void Ja(Cond c, uint32_t addr);
    void Ja(Cond c, const std::string& label);
    // The DSJ forms and Callr carry a 16-bit word displacement that Finish patches; Finish throws
    // for a distance outside -32768..32767 words.
    void Dsj(Reg rd, const std::string& label) { Disp16(0x0D80 | RdField(rd), label); }
    void Dsjeq(Reg rd, const std::string& label) { Disp16(0x0DA0 | RdField(rd), label); }
    void Dsjne(Reg rd, const std::string& label) { Disp16(0x0DC0 | RdField(rd), label); }
    // Dsjs fits in one word. Finish requires a distance of 1 to 31 words and sets bit 10 for a
    // backward target.
    void Dsjs(Reg rd, const std::string& label);
    void Calla(uint32_t addr);
    void Calla(const std::string& label);
    void Callr(const std::string& label) { Disp16(0x0D3F, label); }
    // Rets and Trap keep only the low five bits of n.
    void Rets(uint32_t n = 0) { Word(uint16_t(0x0960 | (n & 31))); }
    void Reti() { Word(0x0940); }
    void Trap(uint32_t n) { Word(uint16_t(0x0900 | (n & 31))); }
    void Pushst() { Word(0x01E0); }
    void Popst() { Word(0x01C0); }
    void Dint() { Word(0x0360); }
    void Eint() { Word(0x0D60); }
    void Setc() { Word(0x0DE0); }
    void Clrc() { Word(0x0320); }
    void Nop() { Word(0x0300); }
    void Emu() { Word(0x0100); }
    // Mmtm and Mmfm each emit the opcode word and then a register-list word. The list holds
    // register numbers only; the file comes from the pointer register.
    void Mmtm(Reg rd, std::initializer_list<Reg> regs);
    void Mmfm(Reg rs, std::initializer_list<Reg> regs);

    // Field moves (f = field 0 or 1).
    void MoveRsInd(Reg rs, Reg rd, int f) { RsRd(0x8000 | (f << 9), rs, rd); }
    void MoveRsPredec(Reg rs, Reg rd, int f) { RsRd(0xA000 | (f << 9), rs, rd); }
    void MoveRsPostinc(Reg rs, Reg rd, int f) { RsRd(0x9000 | (f << 9), rs, rd); }
    void MoveIndRd(Reg rs, Reg rd, int f) { RsRd(0x8400 | (f << 9), rs, rd); }
    void MovePredecRd(Reg rs, Reg rd, int f) { RsRd(0xA400 | (f << 9), rs, rd); }
    void MovePostincRd(Reg rs, Reg rd, int f) { RsRd(0x9400 | (f << 9), rs, rd); }
    void MoveIndInd(Reg rs, Reg rd, int f) { RsRd(0x8800 | (f << 9), rs, rd); }
    void MovePredecPredec(Reg rs, Reg rd, int f) { RsRd(0xA800 | (f << 9), rs, rd); }
    void MovePostincPostinc(Reg rs, Reg rd, int f) { RsRd(0x9800 | (f << 9), rs, rd); }
    // The 16-bit displacement is emitted as the word after the opcode.
    void MoveRsDisp(Reg rs, Reg rd, int16_t d, int f) { RsRd(0xB000 | (f << 9), rs, rd); Word(uint16_t(d)); }
    void MoveDispRd(Reg rs, int16_t d, Reg rd, int f) { RsRd(0xB400 | (f << 9), rs, rd); Word(uint16_t(d)); }
    void MoveDispPostinc(Reg rs, int16_t d, Reg rd, int f) { RsRd(0xD000 | (f << 9), rs, rd); Word(uint16_t(d)); }
    void MoveDispDisp(Reg rs, int16_t ds, Reg rd, int16_t dd, int f);
    // The 32-bit address follows the opcode, low half first, and the register sits in the low
    // field as a destination would.
    void MoveAbsRd(uint32_t addr, Reg rd, int f) { Imm32(0x05A0 | (f << 9), addr, rd); }
    // The source register is passed where Imm32 puts the destination field.
    void MoveRsAbs(Reg rs, uint32_t addr, int f) { Imm32(0x0580 | (f << 9), addr, rs); }
    void MoveAbsPostinc(uint32_t addr, Reg rd, int f) { Imm32(0xD400 | (f << 9), addr, rd); }
    void MoveAbsAbs(uint32_t src, uint32_t dst, int f);

    // Byte moves.
    void MovbRsInd(Reg rs, Reg rd) { RsRd(0x8C00, rs, rd); }
    void MovbIndRd(Reg rs, Reg rd) { RsRd(0x8E00, rs, rd); }
    void MovbIndInd(Reg rs, Reg rd) { RsRd(0x9C00, rs, rd); }
    void MovbRsDisp(Reg rs, Reg rd, int16_t d) { RsRd(0xAC00, rs, rd); Word(uint16_t(d)); }
    void MovbDispRd(Reg rs, int16_t d, Reg rd) { RsRd(0xAE00, rs, rd); Word(uint16_t(d)); }
    void MovbDispDisp(Reg rs, int16_t ds, Reg rd, int16_t dd);
    void MovbAbsRd(uint32_t addr, Reg rd) { Imm32(0x07E0, addr, rd); }
    void MovbRsAbs(Reg rs, uint32_t addr) { Imm32(0x05E0, addr, rs); }
    void MovbAbsAbs(uint32_t src, uint32_t dst);

    // Pixel instructions.
    void PixtRsInd(Reg rs, Reg rd) { RsRd(0xF800, rs, rd); }
    void PixtRsIndXY(Reg rs, Reg rd) { RsRd(0xF000, rs, rd); }
    void PixtIndRd(Reg rs, Reg rd) { RsRd(0xFA00, rs, rd); }
    void PixtIndInd(Reg rs, Reg rd) { RsRd(0xFC00, rs, rd); }
    void PixtIndXYRd(Reg rs, Reg rd) { RsRd(0xF200, rs, rd); }
    void PixtIndXYIndXY(Reg rs, Reg rd) { RsRd(0xF400, rs, rd); }
    void PixbltBXY() { Word(0x0FA0); }
    void FillXY() { Word(0x0FE0); }

private:
    // Short8 ORs a signed byte into the opcode. Disp16 fills a whole displacement word. Abs32
    // fills two address words. Dsjs ORs in a five-bit distance and a direction bit.
    enum class Fix { Short8, Disp16, Abs32, Dsjs };
    struct Ref {
        size_t at;         // index of the word to patch
        uint32_t nextAddr; // address of the word after the instruction
        std::string label;
        Fix kind;
    };

    static uint16_t RdField(Reg r) { return uint16_t((r.file << 4) | r.n); }
    void RsRd(uint16_t base, Reg rs, Reg rd);
    // k is placed at bit 5, so Addk(4, A1) gives 0x1000 | 0x80 | 0x01 = 0x1081.
    void KRd(uint16_t base, uint32_t k, Reg rd) { Word(uint16_t(base | (k << 5) | RdField(rd))); }
    void One(uint16_t base, Reg r) { Word(uint16_t(base | RdField(r))); }
    void Imm16(uint16_t base, uint16_t v, Reg rd);
    void Imm32(uint16_t base, uint32_t v, Reg rd);
    void Disp16(uint16_t first, const std::string& label);

    uint32_t origin_;
    std::vector<uint16_t> words_;
    // Maps label names to bit addresses; Label rejects a name already present.
    std::map<std::string, uint32_t> labels_;
    // Pending references, consumed and cleared by Finish.
    std::vector<Ref> refs_;
};

} // namespace tms
