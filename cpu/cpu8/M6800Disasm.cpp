// Text of one 6800-family instruction, for test failure messages.
#include <cstdio>

#include "M6800Ops.h"

namespace {

// Turns the opcode at a program address into mnemonic text and a length in bytes. Decode sorts
// each opcode into a name and an operand form. m6800Disassemble then reads the operand bytes and
// prints them the way that form needs. An opcode with no instruction prints as "?" and its hex
// byte, with length 1.
enum class Form { None, Inh, Rel, Imm8, Imm16, Dir, Idx, Ext };
struct Entry {
    const char* name;
    Form form;
};

// Works in three bands. 0x00-0x3F is a direct lookup. In 0x40-0x7F the low nibble picks the
// read-modify-write name and the high nibble picks register, indexed or extended. In 0x80-0xFF
// bits 4-5 pick the mode and 0xC0 splits A from B. A null name with Form::None means no
// instruction.
Entry Decode(uint8_t op) {
    static const char* const kInherent[0x40] = {
        nullptr, "NOP",  nullptr, nullptr, "LSRD", nullptr, "TAP",  "TPA",  "INX",  "DEX",  "CLV",
        "SEV",   "CLC",  "SEC",   "CLI",   "SEI",  "SBA",   "CBA",  nullptr, nullptr, nullptr, nullptr,
        "TAB",   "TBA",  nullptr, "DAA",   nullptr, "ABA",  nullptr, nullptr, nullptr, nullptr,
        "BRA",   nullptr, "BHI",  "BLS",   "BCC",  "BCS",   "BNE",  "BEQ",  "BVC",  "BVS",  "BPL",
        "BMI",   "BGE",  "BLT",   "BGT",   "BLE",  "TSX",   "INS",  "PULA", "PULB", "DES",  "TXS",
        "PSHA",  "PSHB", "PULX",  "RTS",   "ABX",  "RTI",   "PSHX", nullptr, nullptr, nullptr};
    static const char* const kRmw[16] = {"NEG", nullptr, nullptr, "COM", "LSR", nullptr, "ROR", "ASR",
                                         "ASL", "ROL",   "DEC",   nullptr, "INC", "TST", "JMP", "CLR"};
    static const char* const kAcc[16] = {"SUB", "CMP", "SBC", nullptr, "AND", "BIT", "LDA", "STA",
                                         "EOR", "ADC", "ORA", "ADD",   nullptr, nullptr, nullptr, nullptr};
    const int low = op & 15;
    if (op < 0x40) {
        if (!kInherent[op]) return {nullptr, Form::None};
        return {kInherent[op], op >= 0x20 && op < 0x30 ? Form::Rel : Form::Inh};
    }
    if (op < 0x80) {
        const char* name = kRmw[low];
        // Nibble E in rows 0x4x and 0x5x would be JMP on a register, so it is rejected; 0x6E and
        // 0x7E go on as indexed and extended JMP.
        if (!name || (op < 0x60 && low == 0xE)) return {nullptr, Form::None};
        if (op < 0x60) return {name, Form::Inh};
        return {name, op < 0x70 ? Form::Idx : Form::Ext};
    }
    static const Form kForms[4] = {Form::Imm8, Form::Dir, Form::Idx, Form::Ext};
    // For example, 0xE6 gives (0xE6 >> 4) & 3 = 2, indexed, and onA false makes it LDAB.
    Form form = kForms[(op >> 4) & 3];
    const bool onA = op < 0xC0;
    if (kAcc[low]) {
        // Nibble 7 is the store, which has no immediate form, so 0x87 and 0xC7 decode as unknown.
        if (low == 7 && form == Form::Imm8) return {nullptr, Form::None};
        static const char* const kNamesA[16] = {"SUBA", "CMPA", "SBCA", nullptr, "ANDA", "BITA", "LDAA", "STAA",
                                                "EORA", "ADCA", "ORAA", "ADDA"};
        static const char* const kNamesB[16] = {"SUBB", "CMPB", "SBCB", nullptr, "ANDB", "BITB", "LDAB", "STAB",
                                                "EORB", "ADCB", "ORAB", "ADDB"};
        return {onA ? kNamesA[low] : kNamesB[low], form};
    }
    // Everything past this point takes 16-bit immediates, so the immediate rows widen: 0xCE prints
    // as LDX #$hhll with length 3.
    if (form == Form::Imm8) form = Form::Imm16;
    switch (op) {
    case 0x8C: case 0x9C: case 0xAC: case 0xBC: return {"CPX", form};
    case 0x8D: return {"BSR", Form::Rel};
    case 0xAD: case 0xBD: return {"JSR", form};
    case 0x8E: case 0x9E: case 0xAE: case 0xBE: return {"LDS", form};
    case 0xCE: case 0xDE: case 0xEE: case 0xFE: return {"LDX", form};
    case 0x9F: case 0xAF: case 0xBF: return {"STS", form};
    case 0xDF: case 0xEF: case 0xFF: return {"STX", form};
    case 0xDC: return {"LDD", form};
    case 0xDD: return {"STD", form};
    default: return {nullptr, Form::None};
    }
}

} // namespace

std::string m6800Disassemble(uint16_t pc, int* length) {
    const uint8_t op = m6800Image[pc];
    const Entry e = Decode(op);
    // Both operand bytes are read for every form, with the address wrapped to 16 bits, so pc
    // 0xFFFF reads bytes 0x0000 and 0x0001.
    const uint8_t b1 = m6800Image[uint16_t(pc + 1)];
    const uint8_t b2 = m6800Image[uint16_t(pc + 2)];
    char text[40];
    int size = 1;
    switch (e.form) {
    case Form::None: std::snprintf(text, sizeof text, "? $%02X", op); break;
    case Form::Inh: std::snprintf(text, sizeof text, "%s", e.name); break;
    case Form::Rel:
        // The target is counted from the byte after the two-byte branch: at pc 0x1000, offset 0xFE
        // (-2) gives 0x1000.
        std::snprintf(text, sizeof text, "%s $%04X", e.name, static_cast<uint16_t>(pc + 2 + static_cast<int8_t>(b1)));
        size = 2;
        break;
    case Form::Imm8: std::snprintf(text, sizeof text, "%s #$%02X", e.name, b1), size = 2; break;
    case Form::Imm16: std::snprintf(text, sizeof text, "%s #$%02X%02X", e.name, b1, b2), size = 3; break;
    case Form::Dir: std::snprintf(text, sizeof text, "%s $%02X", e.name, b1), size = 2; break;
    case Form::Idx: std::snprintf(text, sizeof text, "%s $%02X,X", e.name, b1), size = 2; break;
    case Form::Ext: std::snprintf(text, sizeof text, "%s $%02X%02X", e.name, b1, b2), size = 3; break;
    }
    if (length) *length = size;
    return text;
}
