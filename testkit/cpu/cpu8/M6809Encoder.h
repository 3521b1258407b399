// A small 6809 encoder for test programs and synthetic cartridges (Debian has no 6809 assembler).
//
//   M6809Encoder e(0x1000);
//   auto loop = e.NewLabel();
//   e.Imm(m6809asm::LDA, 10);
//   e.Bind(loop);
//   e.Inh(m6809asm::DECA);
//   e.Branch(m6809asm::BNE, loop);
//   e.Place(memory);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace m6809asm {

// Opcodes of an instruction's forms; -1 where a form does not exist. Values above 0xFF carry the
// 0x10 or 0x11 page prefix in their high byte.
struct Op {
    int32_t imm, dir, idx, ext;
    bool wide; // 16-bit immediate
};

// clang-format off
constexpr Op SUBA{0x80, 0x90, 0xA0, 0xB0, false}, CMPA{0x81, 0x91, 0xA1, 0xB1, false},
             SBCA{0x82, 0x92, 0xA2, 0xB2, false}, ANDA{0x84, 0x94, 0xA4, 0xB4, false},
             BITA{0x85, 0x95, 0xA5, 0xB5, false}, LDA{0x86, 0x96, 0xA6, 0xB6, false},
             STA{-1, 0x97, 0xA7, 0xB7, false},    EORA{0x88, 0x98, 0xA8, 0xB8, false},
             ADCA{0x89, 0x99, 0xA9, 0xB9, false}, ORA{0x8A, 0x9A, 0xAA, 0xBA, false},
             ADDA{0x8B, 0x9B, 0xAB, 0xBB, false},
             SUBB{0xC0, 0xD0, 0xE0, 0xF0, false}, CMPB{0xC1, 0xD1, 0xE1, 0xF1, false},
             SBCB{0xC2, 0xD2, 0xE2, 0xF2, false}, ANDB{0xC4, 0xD4, 0xE4, 0xF4, false},
             BITB{0xC5, 0xD5, 0xE5, 0xF5, false}, LDB{0xC6, 0xD6, 0xE6, 0xF6, false},
             STB{-1, 0xD7, 0xE7, 0xF7, false},    EORB{0xC8, 0xD8, 0xE8, 0xF8, false},
             ADCB{0xC9, 0xD9, 0xE9, 0xF9, false}, ORB{0xCA, 0xDA, 0xEA, 0xFA, false},
             ADDB{0xCB, 0xDB, 0xEB, 0xFB, false},
             SUBD{0x83, 0x93, 0xA3, 0xB3, true},  ADDD{0xC3, 0xD3, 0xE3, 0xF3, true},
             CMPX{0x8C, 0x9C, 0xAC, 0xBC, true},  LDD{0xCC, 0xDC, 0xEC, 0xFC, true},
             LDX{0x8E, 0x9E, 0xAE, 0xBE, true},   LDU{0xCE, 0xDE, 0xEE, 0xFE, true},
             STD{-1, 0xDD, 0xED, 0xFD, true},     STX{-1, 0x9F, 0xAF, 0xBF, true},
             STU{-1, 0xDF, 0xEF, 0xFF, true},     JSR{-1, 0x9D, 0xAD, 0xBD, true},
             CMPD{0x1083, 0x1093, 0x10A3, 0x10B3, true}, CMPY{0x108C, 0x109C, 0x10AC, 0x10BC, true},
             LDY{0x108E, 0x109E, 0x10AE, 0x10BE, true},  STY{-1, 0x109F, 0x10AF, 0x10BF, true},
             LDS{0x10CE, 0x10DE, 0x10EE, 0x10FE, true},  STS{-1, 0x10DF, 0x10EF, 0x10FF, true},
             CMPU{0x1183, 0x1193, 0x11A3, 0x11B3, true}, CMPS{0x118C, 0x119C, 0x11AC, 0x11BC, true},
             NEG{-1, 0x00, 0x60, 0x70, false}, COM{-1, 0x03, 0x63, 0x73, false}, LSR{-1, 0x04, 0x64, 0x74, false},
             ROR{-1, 0x06, 0x66, 0x76, false}, ASR{-1, 0x07, 0x67, 0x77, false}, ASL{-1, 0x08, 0x68, 0x78, false},
             ROL{-1, 0x09, 0x69, 0x79, false}, DEC{-1, 0x0A, 0x6A, 0x7A, false}, INC{-1, 0x0C, 0x6C, 0x7C, false},
             TST{-1, 0x0D, 0x6D, 0x7D, false}, JMP{-1, 0x0E, 0x6E, 0x7E, false}, CLR{-1, 0x0F, 0x6F, 0x7F, false},
             LEAX{-1, -1, 0x30, -1, false}, LEAY{-1, -1, 0x31, -1, false},
             LEAS{-1, -1, 0x32, -1, false}, LEAU{-1, -1, 0x33, -1, false};

// Inherent instructions.
constexpr int32_t NEGA = 0x40, COMA = 0x43, LSRA = 0x44, RORA = 0x46, ASRA = 0x47, ASLA = 0x48, ROLA = 0x49,
                  DECA = 0x4A, INCA = 0x4C, TSTA = 0x4D, CLRA = 0x4F, NEGB = 0x50, COMB = 0x53, LSRB = 0x54,
                  RORB = 0x56, ASRB = 0x57, ASLB = 0x58, ROLB = 0x59, DECB = 0x5A, INCB = 0x5C, TSTB = 0x5D,
                  CLRB = 0x5F, NOP = 0x12, SYNC = 0x13, DAA = 0x19, SEX = 0x1D, RTS = 0x39, ABX = 0x3A,
                  RTI = 0x3B, MUL = 0x3D, SWI = 0x3F, SWI2 = 0x103F, SWI3 = 0x113F;
// Instructions with a postbyte.
constexpr int32_t ORCC = 0x1A, ANDCC = 0x1C, EXG = 0x1E, TFR = 0x1F, PSHS = 0x34, PULS = 0x35, PSHU = 0x36,
                  PULU = 0x37, CWAI = 0x3C;
// Branches: 0x20-0x2F short, 0x1021-0x102F long, LBRA, LBSR, BSR.
constexpr int32_t BRA = 0x20, BRN = 0x21, BHI = 0x22, BLS = 0x23, BCC = 0x24, BCS = 0x25, BNE = 0x26,
                  BEQ = 0x27, BVC = 0x28, BVS = 0x29, BPL = 0x2A, BMI = 0x2B, BGE = 0x2C, BLT = 0x2D,
                  BGT = 0x2E, BLE = 0x2F, LBRA = 0x16, LBSR = 0x17, BSR = 0x8D, LBNE = 0x1026,
                  LBEQ = 0x1027, LBCC = 0x1024, LBCS = 0x1025;
// clang-format on

enum Reg : uint8_t { X = 0, Y = 1, U = 2, S = 3 };

// An indexed operand: the postbyte and its offset bytes.
struct Indexed {
    std::vector<uint8_t> bytes;
    Indexed Indirect() const; // sets bit 4 (for the forms that have it)

    static Indexed Offset5(Reg r, int offset); // -16..15
    static Indexed Offset8(Reg r, int offset);
    static Indexed Offset16(Reg r, int offset);
    static Indexed Zero(Reg r);     // ,R
    static Indexed PostInc1(Reg r); // ,R+
    static Indexed PostInc2(Reg r); // ,R++
    static Indexed PreDec1(Reg r);  // ,-R
    static Indexed PreDec2(Reg r);  // ,--R
    static Indexed AccA(Reg r);     // A,R
    static Indexed AccB(Reg r);     // B,R
    static Indexed AccD(Reg r);     // D,R
    static Indexed Pc8(int offset);
    static Indexed Pc16(int offset);
    static Indexed Absolute(uint16_t address); // the 0x8F form; use .Indirect() for [address]
    static Indexed Raw(std::vector<uint8_t> bytes);
};

} // namespace m6809asm

class M6809Encoder {
public:
    struct Label {
        int id;
    };

    explicit M6809Encoder(uint16_t origin) : origin_(origin) {}

    uint16_t Origin() const { return origin_; }
    uint16_t Here() const { return static_cast<uint16_t>(origin_ + bytes_.size()); }

    Label NewLabel();
    void Bind(Label label);
    uint16_t AddressOf(Label label) const; // throws when unbound

    void Imm(const m6809asm::Op& op, uint16_t value);
    void Dir(const m6809asm::Op& op, uint8_t address);
    void Ext(const m6809asm::Op& op, uint16_t address);
    void Ext(const m6809asm::Op& op, Label target); // absolute form at a label's address
    void Idx(const m6809asm::Op& op, const m6809asm::Indexed& operand);
    void Inh(int32_t opcode);
    void Post(int32_t opcode, uint8_t postbyte); // TFR, EXG, PSH, PUL, ANDCC, ORCC, CWAI
    void Branch(int32_t opcode, Label target);   // short, long, LBRA, LBSR, BSR
    void Byte(uint8_t v) { bytes_.push_back(v); }
    void Word(uint16_t v);
    void WordOf(Label label); // a 16-bit address resolved when the program is placed

    // Resolves every label reference; throws std::runtime_error on an unbound label or a short branch out
    // of range.
    const std::vector<uint8_t>& Bytes();
    // Copies the program to memory + origin (memory must hold 64 KB).
    void Place(uint8_t* memory);

private:
    enum class Fixup { Rel8, Rel16, Abs16 };
    struct Reference {
        size_t at;  // offset of the field in bytes_
        size_t end; // offset just past the instruction (base of a relative field)
        Fixup kind;
        int label;
    };
    void Opcode(int32_t opcode);
    void Resolve();

    uint16_t origin_;
    std::vector<uint8_t> bytes_;
    std::vector<int32_t> labels_; // offset into bytes_ or -1
    std::vector<Reference> references_;
};

// Reads Motorola S-records (as crasm writes them) into a 64 KB memory image. Returns false with a message
// on a malformed line, a bad checksum or data past 0xFFFF.
bool LoadSRecords(const std::string& path, uint8_t* memory, std::string* error);
