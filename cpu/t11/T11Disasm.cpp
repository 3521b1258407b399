// Text of one instruction, for failure messages and traces. Numbers are hexadecimal; relative operands
// and branch targets are shown as the absolute address they reach.
#include <cstdarg>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "T11Core.h"

namespace {

// Indexed by the three-bit register field. R6 and R7 print as SP and PC, and Decode uses the same
// table for the register fields of XOR, SOB, JSR and RTS.
const char *const kRegNames[8] = {"R0", "R1", "R2", "R3", "R4", "R5", "SP", "PC"};

// Walks the instruction words and keeps the address just past the last word read, so PC-relative
// operands can be shown as absolute addresses.
struct Reader {
    const uint16_t *words;
    int count;
    int used;
    uint16_t pc; // address of the next word to read
    uint16_t Next() {
        // A read past count yields 0 but still advances used and pc. A cut-off instruction still
        // decodes, and used tells the caller how many words it needed. For example, MOV #n, R0
        // with count 1 prints "#0x0" and sets used to 2.
        uint16_t w = used < count ? words[used] : 0;
        ++used;
        pc = static_cast<uint16_t>(pc + 2);
        return w;
    }
};

std::string Fmt(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char *fmt, ...) {
    // Every format here fits in 48 bytes; vsnprintf truncates anything longer.
    char buf[48];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    return buf;
}

std::string Hex(unsigned v) {
    // Masks to 16 bits, so sums computed in wider arithmetic print as at most four hex digits.
    return Fmt("0x%X", v & 0xFFFF);
}

// Concatenation through append: operator+ on temporaries trips a false -Wrestrict in GCC 12 at -O3.
std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts)
        out.append(p);
    return out;
}

std::string Operand(Reader &rd, unsigned spec) {
    // spec is a six-bit field: the mode is in bits 3-5 and the register in bits 0-2.
    unsigned mode = (spec >> 3) & 7, r = spec & 7;
    const char *reg = kRegNames[r];
    // With PC, modes 2, 3, 6 and 7 print as immediate, absolute, relative and relative deferred.
    // The other PC modes fall through to the general forms.
    if (r == 7) {
        switch (mode) {
        case 2:
            return Fmt("#0x%X", rd.Next());
        case 3:
            return Fmt("@#0x%X", rd.Next());
        case 6: {
            uint16_t x = rd.Next();
            // After Next, rd.pc is already past the extension word, so an offset of 0x0010 in the
            // word at 0x1002 reaches 0x1014.
            return Fmt("0x%X", (rd.pc + x) & 0xFFFFu);
        }
        case 7: {
            uint16_t x = rd.Next();
            return Fmt("@0x%X", (rd.pc + x) & 0xFFFFu);
        }
        default:
            break;
        }
    }
    switch (mode) {
    case 0:
        return Fmt("%s", reg);
    case 1:
        return Fmt("(%s)", reg);
    case 2:
        return Fmt("(%s)+", reg);
    case 3:
        return Fmt("@(%s)+", reg);
    case 4:
        return Fmt("-(%s)", reg);
    case 5:
        return Fmt("@-(%s)", reg);
    case 6:
        return Fmt("0x%X(%s)", rd.Next(), reg);
    default:
        return Fmt("@0x%X(%s)", rd.Next(), reg);
    }
}

std::string Decode(Reader &rd) {
    uint16_t w = rd.Next();
    // top is the high four bits. byte is bit 15, which selects the byte forms and the upper half
    // of the branch table.
    unsigned top = w >> 12, byte = w >> 15;
    static const char *const kTwo[8] = {nullptr, "MOV", "CMP", "BIT", "BIC", "BIS", "ADD", nullptr};
    if ((top & 7) >= 1 && (top & 7) <= 6) {
        // Top 6 and 0xE are ADD and SUB, with no byte form. The null entries of kTwo let the other
        // groups fall through.
        std::string name = (top == 0xE) ? "SUB" : (top == 6) ? "ADD" : Cat({kTwo[top & 7], byte ? "B" : ""});
        if (top == 0xE || top == 6 || kTwo[top & 7]) {
            // The source is decoded first so that its extension word is read before the
            // destination's, in memory order.
            std::string src = Operand(rd, (w >> 6) & 63);
            return Cat({name, " ", src, ", ", Operand(rd, w & 63)});
        }
    }
    unsigned reg6 = (w >> 6) & 7;
    if ((w & 0xFE00) == 0x7800)
        return Cat({"XOR ", kRegNames[reg6], ", ", Operand(rd, w & 63)});
    if ((w & 0xFE00) == 0x7E00)
        return Cat({"SOB ", kRegNames[reg6], ", ", Hex(static_cast<uint16_t>(rd.pc - 2 * (w & 63)))});
    if ((w & 0xFE00) == 0x0800)
        return Cat({"JSR ", kRegNames[reg6], ", ", Operand(rd, w & 63)});
    static const char *const kBranch[16] = {nullptr, "BR",  "BNE", "BEQ",  "BGE", "BLT", "BGT", "BLE",
                                            "BPL",   "BMI", "BHI", "BLOS", "BVC", "BVS", "BCC", "BCS"};
    // bits 8-10 plus 8 for bit 15 index kBranch.
    unsigned bi = ((w >> 8) & 7) + (byte ? 8 : 0);
    if ((w & 0x7800) == 0 && kBranch[bi] && (byte || bi != 0))
        return Cat({kBranch[bi], " ", Hex(static_cast<uint16_t>(rd.pc + 2 * static_cast<int8_t>(w & 0xFF)))});
    static const char *const kOne[16] = {"CLR", "COM", "INC", "DEC", "NEG",   "ADC",   "SBC",   "TST",
                                         "ROR", "ROL", "ASR", "ASL", nullptr, nullptr, nullptr, nullptr};
    unsigned fam = (w >> 6) & 0x3F;
    // fam 0x28-0x33 covers 0x0A00-0x0CFF, with bit 15 giving the byte forms, and maps onto the
    // first twelve entries of kOne.
    if ((w & 0x7000) == 0 && fam >= 0x28 && fam < 0x34)
        return Cat({kOne[fam - 0x28], byte ? "B " : " ", Operand(rd, w & 63)});
    // The remaining single-operand and trap words are matched on their top ten bits.
    switch (w & 0xFFC0) {
    case 0x00C0:
        return Cat({"SWAB ", Operand(rd, w & 63)});
    case 0x0DC0:
        return Cat({"SXT ", Operand(rd, w & 63)});
    case 0x8DC0:
        return Cat({"MFPS ", Operand(rd, w & 63)});
    case 0x8D00:
        return Cat({"MTPS ", Operand(rd, w & 63)});
    case 0x0040:
        return Cat({"JMP ", Operand(rd, w & 63)});
    case 0x8800:
        return Cat({"EMT ", Hex(w & 0xFF)});
    case 0x8900:
        return Cat({"TRAP ", Hex(w & 0xFF)});
    default:
        break;
    }
    if ((w & 0xFFF8) == 0x0080)
        return Cat({"RTS ", kRegNames[w & 7]});
    if ((w & 0xFFE0) == 0x00A0) {
        if (w == 0x00A0)
            return "NOP";
        static const char *const kFlag = "CVZN";
        std::string out;
        // Bit 4 chooses set or clear, and bits 0-3 select C, V, Z and N, joined by '|'. For
        // example, 0x00B3 gives "SEC|SEV".
        for (int i = 0; i < 4; ++i) {
            if (!(w & (1 << i)))
                continue;
            if (!out.empty())
                out += '|';
            out += (w & 0x10) ? "SE" : "CL";
            out += kFlag[i];
        }
        return out;
    }
    static const char *const kSingle[7] = {"HALT", "WAIT", "RTI", "BPT", "IOT", "RESET", "RTT"};
    // Words 0-6 name HALT through RTT. Any word not matched above prints as data.
    if (w <= 6)
        return kSingle[w];
    return Cat({".WORD ", Hex(w)});
}

} // namespace

// used, when non-null, receives the number of words consumed, which can exceed count.
std::string t11Disassemble(const uint16_t *words, int count, uint16_t pc, int *used) {
    Reader rd{words, count, 0, pc};
    std::string text = Decode(rd);
    if (used)
        *used = rd.used;
    return text;
}

std::string t11DisassembleAt(const T11State &s, uint16_t pc, int *used) {
    // Three words cover the longest instruction, an opcode with two extension words. They are read
    // through t11PeekWord, the same path the core uses for extension fetches.
    uint16_t words[3];
    for (int i = 0; i < 3; ++i)
        words[i] = t11PeekWord(s, static_cast<uint16_t>(pc + 2 * i));
    return t11Disassemble(words, 3, pc, used);
}
