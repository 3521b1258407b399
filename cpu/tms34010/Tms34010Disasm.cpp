/*
 * Converts one instruction word, plus any extension words that follow it, into assembler text and
 * reports how many 16-bit words it used. Words whose top nibble is 0xC are decoded directly as
 * conditional jumps. Every other word is compared in order against a value/mask table. The first
 * match supplies a mnemonic and an operand format, which the switch in emDisassemble renders using
 * RegName, Hex and the Expand template filler. Words past the supplied count read as zero, so a
 * truncated buffer still produces text.
 */
#include "Tms34010.h"

#include <cstdio>

namespace {

// Each format decides how emDisassemble lays out the operands and how many extension words it
// consumes. For example, IL reads a 32-bit immediate from words 1-2, giving length 3, and AbsAbs
// reads two 32-bit addresses, giving length 5.
enum class Fmt {
    None, Rd, RsRd, MoveRR, K32Rd, KRd, KRightRd, BitRd, IW, IL, NotIW, NotIL, Dsj, Dsjs,
    Address, LongDisp, N, Setf, FieldRd, Mem, MemDisp, MemDispDisp, AbsRd, RsAbs, AbsAbs, List, Exgf, Raw
};

// A word matches when (word & mask) == value. The mnemonic letters in the templates are all
// uppercase, so only the lowercase s and d in the operands are replaced by Expand.
struct Pattern {
    uint16_t value, mask;
    const char* text; // for Mem forms: operand template with s = Rs, d = Rd
    Fmt fmt;
};

// Most specific first; the first match names the word.
const Pattern kPatterns[] = {
    {0x0300, 0xFFFF, "NOP", Fmt::None},       {0x0320, 0xFFFF, "CLRC", Fmt::None},
    {0x0DE0, 0xFFFF, "SETC", Fmt::None},      {0x0360, 0xFFFF, "DINT", Fmt::None},
    {0x0D60, 0xFFFF, "EINT", Fmt::None},      {0x01E0, 0xFFFF, "PUSHST", Fmt::None},
    {0x01C0, 0xFFFF, "POPST", Fmt::None},     {0x0940, 0xFFFF, "RETI", Fmt::None},
    {0x0100, 0xFFFF, "EMU", Fmt::None},       {0x0F00, 0xFFFF, "PIXBLT L,L", Fmt::None},
    {0x0F20, 0xFFFF, "PIXBLT L,XY", Fmt::None}, {0x0F40, 0xFFFF, "PIXBLT XY,L", Fmt::None},
    {0x0F60, 0xFFFF, "PIXBLT XY,XY", Fmt::None}, {0x0F80, 0xFFFF, "PIXBLT B,L", Fmt::None},
    {0x0FA0, 0xFFFF, "PIXBLT B,XY", Fmt::None}, {0x0FC0, 0xFFFF, "FILL L", Fmt::None},
    {0x0FE0, 0xFFFF, "FILL XY", Fmt::None},   {0x0D5F, 0xFFFF, "CALLA", Fmt::Address},
    {0x0D3F, 0xFFFF, "CALLR", Fmt::LongDisp}, {0x0340, 0xFFFF, "MOVB", Fmt::AbsAbs},
    {0x05C0, 0xFFFF, "MOVE", Fmt::AbsAbs},    {0x07C0, 0xFFFF, "MOVE", Fmt::AbsAbs},
    {0x0020, 0xFFE0, "REV", Fmt::Rd},         {0x0120, 0xFFE0, "EXGPC", Fmt::Rd},
    {0x0140, 0xFFE0, "GETPC", Fmt::Rd},       {0x0160, 0xFFE0, "JUMP", Fmt::Rd},
    {0x0180, 0xFFE0, "GETST", Fmt::Rd},       {0x01A0, 0xFFE0, "PUTST", Fmt::Rd},
    {0x0380, 0xFFE0, "ABS", Fmt::Rd},         {0x03A0, 0xFFE0, "NEG", Fmt::Rd},
    {0x03C0, 0xFFE0, "NEGB", Fmt::Rd},        {0x03E0, 0xFFE0, "NOT", Fmt::Rd},
    {0x0500, 0xFFE0, "SEXT", Fmt::FieldRd},   {0x0700, 0xFFE0, "SEXT", Fmt::FieldRd},
    {0x0520, 0xFFE0, "ZEXT", Fmt::FieldRd},   {0x0720, 0xFFE0, "ZEXT", Fmt::FieldRd},
    {0x0540, 0xFDC0, "SETF", Fmt::Setf},      {0x0580, 0xFDE0, "MOVE", Fmt::RsAbs},
    {0x05A0, 0xFDE0, "MOVE", Fmt::AbsRd},     {0x05E0, 0xFFE0, "MOVB", Fmt::RsAbs},
    {0x07E0, 0xFFE0, "MOVB", Fmt::AbsRd},     {0x0900, 0xFFE0, "TRAP", Fmt::N},
    {0x0920, 0xFFE0, "CALL", Fmt::Rd},        {0x0960, 0xFFE0, "RETS", Fmt::N},
    {0x0980, 0xFFE0, "MMTM", Fmt::List},      {0x09A0, 0xFFE0, "MMFM", Fmt::List},
    {0x09C0, 0xFFE0, "MOVI", Fmt::IW},        {0x09E0, 0xFFE0, "MOVI", Fmt::IL},
    {0x0B00, 0xFFE0, "ADDI", Fmt::IW},        {0x0B20, 0xFFE0, "ADDI", Fmt::IL},
    {0x0B40, 0xFFE0, "CMPI", Fmt::NotIW},     {0x0B60, 0xFFE0, "CMPI", Fmt::NotIL},
    {0x0B80, 0xFFE0, "ANDI", Fmt::NotIL},     {0x0BA0, 0xFFE0, "ORI", Fmt::IL},
    {0x0BC0, 0xFFE0, "XORI", Fmt::IL},        {0x0BE0, 0xFFE0, "SUBI", Fmt::NotIW},
    {0x0D00, 0xFFE0, "SUBI", Fmt::NotIL},     {0x0D80, 0xFFE0, "DSJ", Fmt::Dsj},
    {0x0DA0, 0xFFE0, "DSJEQ", Fmt::Dsj},      {0x0DC0, 0xFFE0, "DSJNE", Fmt::Dsj},
    {0x1000, 0xFC00, "ADDK", Fmt::K32Rd},     {0x1400, 0xFC00, "SUBK", Fmt::K32Rd},
    {0x1800, 0xFC00, "MOVK", Fmt::K32Rd},     {0x1C00, 0xFC00, "BTST", Fmt::BitRd},
    {0x2000, 0xFC00, "SLA", Fmt::KRd},        {0x2400, 0xFC00, "SLL", Fmt::KRd},
    {0x2800, 0xFC00, "SRA", Fmt::KRightRd},   {0x2C00, 0xFC00, "SRL", Fmt::KRightRd},
    {0x3000, 0xFC00, "RL", Fmt::K32Rd},       {0x3800, 0xF800, "DSJS", Fmt::Dsjs},
    {0x4000, 0xFE00, "ADD", Fmt::RsRd},       {0x4200, 0xFE00, "ADDC", Fmt::RsRd},
    {0x4400, 0xFE00, "SUB", Fmt::RsRd},       {0x4600, 0xFE00, "SUBB", Fmt::RsRd},
    {0x4800, 0xFE00, "CMP", Fmt::RsRd},       {0x4A00, 0xFE00, "BTST", Fmt::RsRd},
    {0x4C00, 0xFC00, "MOVE", Fmt::MoveRR},    {0x5000, 0xFE00, "AND", Fmt::RsRd},
    {0x5200, 0xFE00, "ANDN", Fmt::RsRd},      {0x5400, 0xFE00, "OR", Fmt::RsRd},
    {0x5600, 0xFE00, "XOR", Fmt::RsRd},       {0x5800, 0xFE00, "DIVS", Fmt::RsRd},
    {0x5A00, 0xFE00, "DIVU", Fmt::RsRd},      {0x5C00, 0xFE00, "MPYS", Fmt::RsRd},
    {0x5E00, 0xFE00, "MPYU", Fmt::RsRd},      {0x6000, 0xFE00, "SLA", Fmt::RsRd},
    {0x6200, 0xFE00, "SLL", Fmt::RsRd},       {0x6400, 0xFE00, "SRA", Fmt::RsRd},
    {0x6600, 0xFE00, "SRL", Fmt::RsRd},       {0x6800, 0xFE00, "RL", Fmt::RsRd},
    {0x6A00, 0xFE00, "LMO", Fmt::RsRd},       {0x6C00, 0xFE00, "MODS", Fmt::RsRd},
    {0x6E00, 0xFE00, "MODU", Fmt::RsRd},      {0x8000, 0xFC00, "MOVE s,*d", Fmt::Mem},
    {0x8400, 0xFC00, "MOVE *s,d", Fmt::Mem},  {0x8800, 0xFC00, "MOVE *s,*d", Fmt::Mem},
    {0x8C00, 0xFE00, "MOVB s,*d", Fmt::Mem},  {0x8E00, 0xFE00, "MOVB *s,d", Fmt::Mem},
    {0x9000, 0xFC00, "MOVE s,*d+", Fmt::Mem}, {0x9400, 0xFC00, "MOVE *s+,d", Fmt::Mem},
    {0x9800, 0xFC00, "MOVE *s+,*d+", Fmt::Mem}, {0x9C00, 0xFE00, "MOVB *s,*d", Fmt::Mem},
    {0xA000, 0xFC00, "MOVE s,-*d", Fmt::Mem}, {0xA400, 0xFC00, "MOVE -*s,d", Fmt::Mem},
    {0xA800, 0xFC00, "MOVE -*s,-*d", Fmt::Mem}, {0xAC00, 0xFE00, "MOVB s,*d(%d)", Fmt::MemDisp},
    {0xAE00, 0xFE00, "MOVB *s(%d),d", Fmt::MemDisp}, {0xB000, 0xFC00, "MOVE s,*d(%d)", Fmt::MemDisp},
    {0xB400, 0xFC00, "MOVE *s(%d),d", Fmt::MemDisp}, {0xB800, 0xFC00, "MOVE *s(%d),*d(%d)", Fmt::MemDispDisp},
    {0xBC00, 0xFE00, "MOVB *s(%d),*d(%d)", Fmt::MemDispDisp}, {0xD000, 0xFC00, "MOVE *s(%d),*d+", Fmt::MemDisp},
    {0xD400, 0xFDE0, "MOVE @A,*d+", Fmt::AbsRd}, {0xD500, 0xFDE0, "EXGF", Fmt::Exgf},
    {0xE000, 0xFE00, "ADDXY", Fmt::RsRd},     {0xE200, 0xFE00, "SUBXY", Fmt::RsRd},
    {0xE400, 0xFE00, "CMPXY", Fmt::RsRd},     {0xE600, 0xFE00, "CPW", Fmt::RsRd},
    {0xE800, 0xFE00, "CVXYL", Fmt::RsRd},     {0xEC00, 0xFE00, "MOVX", Fmt::RsRd},
    {0xEE00, 0xFE00, "MOVY", Fmt::RsRd},      {0xF000, 0xFE00, "PIXT s,*d.XY", Fmt::Mem},
    {0xF200, 0xFE00, "PIXT *s.XY,d", Fmt::Mem}, {0xF400, 0xFE00, "PIXT *s.XY,*d.XY", Fmt::Mem},
    {0xF600, 0xFE00, "DRAV", Fmt::RsRd},      {0xF800, 0xFE00, "PIXT s,*d", Fmt::Mem},
    {0xFA00, 0xFE00, "PIXT *s,d", Fmt::Mem},  {0xFC00, 0xFE00, "PIXT *s,*d", Fmt::Mem},
};

// Indexed by bits 8-11 of a jump word. Index 0 prints as JRUC or JAUC.
const char* const kConditions[16] = {"UC", "P", "LS", "HI", "LT", "GE", "LE", "GT",
                                     "C",  "NC", "EQ", "NE", "V", "NV", "N", "NN"};

// Indices 0-15 print as A0-A15 and 16-31 as B0-B15, except that kRegSP and 31 both print as SP.
// For example, 20 gives "B4".
std::string RegName(uint32_t index) {
    if (index == kRegSP || index == 31) return "SP";
    char b[8];
    std::snprintf(b, sizeof b, "%c%u", index >= 16 ? 'B' : 'A', unsigned(index & 15));
    return b;
}

// Prints uppercase hex with a 0x prefix, so 255 gives "0xFF". The 16-byte buffer holds any 32-bit
// value.
std::string Hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%X", unsigned(v));
    return b;
}

// Expands a Mem template: s and d become register names; %d displacements.
std::string Expand(const char* text, uint32_t word, int16_t d1, int16_t d2) {
    // Every other character is copied as is. The first %d receives d1 and any later one receives
    // d2. For example, "MOVE *s(%d),*d(%d)" with d1 = -4 and d2 = 8 becomes "MOVE *A1(-4),*A2(8)"
    // when Rs is 1 and Rd is 2.
    std::string out;
    int disp = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '%' && p[1] == 'd') {
            out += std::to_string(disp++ == 0 ? d1 : d2);
            // Skips the 'd' of "%d" so it is not expanded as the Rd name.
            ++p;
        } else if (*p == 's') {
            out += RegName(emSrcReg(word));
        } else if (*p == 'd') {
            out += RegName(emDstReg(word));
        } else {
            out += *p;
        }
    }
    return out;
}

} // namespace

// words holds count 16-bit words starting at the instruction, and pc is its bit address. length,
// if non-null, receives the instruction size in words, which is 1 plus the extension words read.
std::string emDisassemble(const uint16_t* words, int count, uint32_t pc, int* length) {
    // Returns 0 for any index at or past count, so extension words are never read outside the
    // buffer.
    auto ext = [&](int i) -> uint32_t { return i < count ? words[i] : 0; };
    // The low half comes first, so words {0x1234, 0x5678} give 0x56781234.
    auto extLong = [&](int i) { return ext(i) | (ext(i + 1) << 16); };
    const uint32_t w = ext(0);
    int len = 1;
    std::string out;
    const std::string rd = RegName(emDstReg(w)), rs = RegName(emSrcReg(w));
    // Bits 5-9 hold the constant of the K forms. For example, 0x1860 gives k = 3.
    const uint32_t k = (w >> 5) & 0x1F;
    // Bit 9 selects field 1 or field 0. It is appended only by the formats that use it.
    const char* field = (w & 0x200) ? ",1" : ",0";

    if ((w & 0xF000) == 0xC000) {
        const uint32_t cc = (w >> 8) & 0xF;
        const std::string cond = kConditions[cc];
        // A low byte of 0x80 means a 32-bit absolute target in words 1-2.
        if ((w & 0xFF) == 0x80) {
            out = "JA" + cond + " " + Hex(extLong(1));
            len = 3;
        } else if ((w & 0xFF) == 0) {
            out = "JR" + cond + " " + Hex(pc + 32 + uint32_t(int32_t(int16_t(ext(1)))) * 16);
            len = 2;
        } else {
            // Otherwise the low byte is a signed 8-bit word displacement from pc + 16. For
            // example, 0x05 gives pc + 96.
            out = "JR" + cond + " " + Hex(pc + 16 + uint32_t(int32_t(int8_t(w & 0xFF))) * 16);
        }
    } else {
        const Pattern* p = nullptr;
        // The scan is linear and the first hit wins, so an entry placed earlier takes priority
        // over any later entry whose broader mask would also match.
        for (const Pattern& c : kPatterns)
            if ((w & c.mask) == c.value) {
                p = &c;
                break;
            }
        if (!p) {
            // An unmatched word prints as raw data with length 1.
            out = ".word " + Hex(w);
        } else {
            const std::string name = p->text;
            switch (p->fmt) {
            case Fmt::None: out = name; break;
            case Fmt::Rd: out = name + " " + rd; break;
            case Fmt::RsRd: out = name + " " + rs + "," + rd; break;
            // Bit 9 of the word is shifted to bit 4 and XORed in before the destination register
            // is extracted, which moves Rd to the other register file when bit 9 is set.
            case Fmt::MoveRR: out = name + " " + rs + "," + RegName(emDstReg(w ^ ((w >> 5) & 0x10))); break;
            // A constant of 0 prints as 32, so ADDK with k = 0 shows "ADDK 32,A0".
            case Fmt::K32Rd: out = name + " " + std::to_string(k ? k : 32) + "," + rd; break;
            case Fmt::KRd: out = name + " " + std::to_string(k) + "," + rd; break;
            // Prints 32 - k. For example, k = 31 gives 1 and k = 0 gives 32.
            case Fmt::KRightRd: out = name + " " + std::to_string(32 - k) + "," + rd; break;
            // Prints 31 - k as the bit number, so k = 0 tests bit 31.
            case Fmt::BitRd: out = name + " " + std::to_string(31 - k) + "," + rd; break;
            case Fmt::IW: out = name + " " + Hex(uint32_t(int32_t(int16_t(ext(1))))) + "," + rd; len = 2; break;
            // Word 1 is sign-extended and then complemented. For example, 0xFFFE becomes
            // 0xFFFFFFFE, which complements to 0x1.
            case Fmt::NotIW: out = name + " " + Hex(~uint32_t(int32_t(int16_t(ext(1))))) + "," + rd; len = 2; break;
            case Fmt::IL: out = name + " " + Hex(extLong(1)) + "," + rd; len = 3; break;
            case Fmt::NotIL: out = name + " " + Hex(~extLong(1)) + "," + rd; len = 3; break;
            case Fmt::Dsj:
                out = name + " " + rd + "," + Hex(pc + 32 + uint32_t(int32_t(int16_t(ext(1)))) * 16);
                len = 2;
                break;
            case Fmt::Dsjs: {
                // The offset counts words from pc + 16, and bit 10 makes it backwards through
                // unsigned wraparound. For example, k = 2 backwards at pc 0x100 gives 0x100 + 16 -
                // 32 = 0xF0.
                const uint32_t off = k * 16;
                out = name + " " + rd + "," + Hex(pc + 16 + ((w & 0x400) ? 0u - off : off));
                break;
            }
            case Fmt::Address: out = name + " " + Hex(extLong(1)); len = 3; break;
            case Fmt::LongDisp: out = name + " " + Hex(pc + 32 + uint32_t(int32_t(int16_t(ext(1)))) * 16); len = 2; break;
            // The low 5 bits give the TRAP number or the RETS count.
            case Fmt::N: out = name + " " + std::to_string(w & 0x1F); break;
            case Fmt::Setf:
                // The size is in bits 0-4, where 0 prints as 32, and the extend flag is in bit 5.
                // These are followed by the field digit.
                out = name + " " + std::to_string((w & 0x1F) ? (w & 0x1F) : 32) + "," + ((w & 0x20) ? "1" : "0") + field;
                break;
            case Fmt::FieldRd: out = name + " " + rd + field; break;
            // The field suffix is added only when the template's fourth character is 'E', which is
            // true of MOVE. MOVB and PIXT templates get no suffix.
            case Fmt::Mem: out = Expand(p->text, w, 0, 0) + (p->text[3] == 'E' ? field : ""); break;
            // The single displacement is a signed 16-bit value in word 1.
            case Fmt::MemDisp: out = Expand(p->text, w, int16_t(ext(1)), 0); len = 2; break;
            case Fmt::MemDispDisp: out = Expand(p->text, w, int16_t(ext(1)), int16_t(ext(2))); len = 3; break;
            case Fmt::AbsRd:
                // The template containing '*' prints an absolute source with a post-incremented
                // destination. The other templates print name @addr,Rd, adding the field only for
                // MOVE.
                out = std::string(p->text).find('*') != std::string::npos
                          ? "MOVE @" + Hex(extLong(1)) + ",*" + rd + "+" + field
                          : name + " @" + Hex(extLong(1)) + "," + rd + (name == "MOVE" ? field : "");
                len = 3;
                break;
            // The register printed before the address is the one in the destination field.
            case Fmt::RsAbs: out = name + " " + rd + ",@" + Hex(extLong(1)) + (name == "MOVE" ? field : ""); len = 3; break;
            // The source address comes from words 1-2 and the destination address from words 3-4.
            case Fmt::AbsAbs: out = name + " @" + Hex(extLong(1)) + ",@" + Hex(extLong(3)); len = 5; break;
            // Word 1 is the register mask, printed in hex.
            case Fmt::List: out = name + " " + rd + "," + Hex(ext(1)); len = 2; break;
            case Fmt::Exgf: out = name + " " + rd + field; break;
            case Fmt::Raw: out = name; break;
            }
        }
    }
    // The length is written only when the caller passed a pointer. It defaults to 1 when no branch
    // set it.
    if (length) *length = len;
    return out;
}
