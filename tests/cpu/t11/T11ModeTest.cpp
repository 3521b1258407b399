// The addressing-mode matrix: modes 0-7 x R0, SP, PC x word and byte x (source fetch, write-map store,
// read-modify-write), each checked against a model of the mode rules written here: register steps,
// extension words, effective address, the value seen, and every byte of memory afterwards.
#include <cstring>
#include <sstream>

#include "T11TestMachine.h"

namespace {

constexpr uint16_t kCode = 0x0100;
constexpr uint16_t kR0 = 0x0601; // odd: byte addresses stay odd, word addresses drop bit 0
constexpr uint16_t kSP = 0x0700;
constexpr uint16_t kR1 = 0xBEEF;
constexpr uint16_t kSink = 0x1500; // a consumed board register: the spy sees the fetched value
constexpr uint16_t kExt = 0x0A11;  // extension word of modes 2, 3, 6 and 7

enum class Kind { Fetch, Store, Modify };

struct Memory {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(0x10000);
    uint16_t W(uint16_t a) const {
        return static_cast<uint16_t>(bytes[a & 0xFFFE] | bytes[(a & 0xFFFE) + 1] << 8);
    }
    uint8_t B(uint16_t a) const { return bytes[a]; }
    void SetW(uint16_t a, uint16_t v) {
        bytes[a & 0xFFFE] = static_cast<uint8_t>(v);
        bytes[(a & 0xFFFE) + 1] = static_cast<uint8_t>(v >> 8);
    }
};

Memory Snapshot(const T11TestMachine &m) {
    Memory mem;
    for (int p = 0; p < 8; ++p)
        std::memcpy(&mem.bytes[p * 0x2000], m.pages[p].data(), 0x2000);
    return mem;
}

// The operand as the mode rules describe it.
struct Operand {
    bool isRegister = false;
    uint16_t ea = 0;
    uint16_t regAfter = 0;
    int extWords = 0;
    uint16_t fetched = 0; // value a fetch yields
};

Operand Model(const Memory &mem, unsigned mode, unsigned reg, bool byte, uint16_t rv, uint16_t pc) {
    Operand o;
    o.regAfter = rv;
    unsigned step = byte && reg != 6 ? 1 : 2;
    auto ext = [&] {
        uint16_t x = mem.W(pc);
        o.extWords = 1;
        pc = static_cast<uint16_t>(pc + 2);
        if (reg == 7)
            o.regAfter = pc;
        return x;
    };
    switch (mode) {
    case 0:
        o.isRegister = true;
        break;
    case 1:
        o.ea = rv;
        break;
    case 2:
        if (reg == 7) {
            o.ea = ext();
        } else {
            o.ea = rv;
            o.regAfter = static_cast<uint16_t>(rv + step);
        }
        break;
    case 3:
        o.ea = mem.W(rv);
        o.regAfter = static_cast<uint16_t>(rv + 2);
        if (reg == 7)
            o.extWords = 1;
        break;
    case 4:
        o.regAfter = static_cast<uint16_t>(rv - step);
        o.ea = o.regAfter;
        break;
    case 5:
        o.regAfter = static_cast<uint16_t>(rv - 2);
        o.ea = mem.W(o.regAfter);
        break;
    case 6: {
        uint16_t x = ext();
        o.ea = static_cast<uint16_t>((reg == 7 ? pc : rv) + x);
        break;
    }
    default: {
        uint16_t x = ext();
        o.ea = mem.W(static_cast<uint16_t>((reg == 7 ? pc : rv) + x));
        break;
    }
    }
    if (o.isRegister)
        o.fetched = byte && reg != 6 ? rv & 0xFF : rv;
    else if (reg == 7 && mode == 2)
        o.fetched = o.ea; // #n: the whole immediate word, byte forms too
    else if (!byte || (reg == 6 && (mode == 1 || mode == 2 || mode == 4)))
        o.fetched = mem.W(o.ea);
    else
        o.fetched = mem.B(o.ea);
    return o;
}

// The write map as the store rules describe it.
void MapStore(Memory &mem, std::vector<T11SpyBoard::Write> &spy, uint16_t a, uint16_t v, bool byte,
              const std::set<uint16_t> &consumed) {
    if (!byte)
        a &= 0xFFFE;
    if (a >= 0x4000)
        return;
    if (a >= 0x1400 && a < 0x2000) {
        spy.push_back({a, v});
        if (consumed.count(a))
            return;
    }
    if (byte)
        mem.bytes[a] = static_cast<uint8_t>(v);
    else
        mem.SetW(a, v);
}

void Prepare(T11TestMachine &m) {
    // Every RAM word holds a pointer into 0x0800-0x0FFE, so deferred modes land in RAM.
    for (uint32_t a = 0; a < 0x1400; a += 2)
        m.SetWord(static_cast<uint16_t>(a), static_cast<uint16_t>(0x0800 | ((a * 7) & 0x07FE)));
    m.board.consumed = {kSink};
    m.s.r = {kR0, kR1, 0x2222, 0x3333, 0x4444, 0x5555, kSP, kCode};
}

std::string Describe(Kind k, bool byte, unsigned mode, unsigned reg, const T11TestMachine &m) {
    std::ostringstream os;
    os << (k == Kind::Fetch   ? "fetch"
           : k == Kind::Store ? "store"
                              : "modify")
       << (byte ? " byte" : " word") << " mode " << mode << " R" << reg << ": " << m.Disasm(kCode);
    return os.str();
}

TEST(T11Modes, MatrixOfModeRegisterSizeAndOperation) {
    for (Kind kind : {Kind::Fetch, Kind::Store, Kind::Modify})
        for (bool byte : {false, true})
            for (unsigned mode = 0; mode < 8; ++mode)
                for (unsigned reg : {0u, 6u, 7u}) {
                    T11TestMachine m;
                    Prepare(m);
                    unsigned spec = mode << 3 | reg;
                    std::vector<uint16_t> code;
                    if (kind == Kind::Fetch) // MOV(B) spec, @#sink
                        code = {static_cast<uint16_t>((byte ? 0x9000 : 0x1000) | spec << 6 | 037)};
                    else if (kind == Kind::Store) // MOV(B) R1, spec
                        code = {static_cast<uint16_t>((byte ? 0x9000 : 0x1000) | 1 << 6 | spec)};
                    else // INC(B) spec
                        code = {static_cast<uint16_t>((byte ? 0x8A80 : 0x0A80) | spec)};
                    code.push_back(kExt);
                    code.push_back(kSink);
                    m.Load(kCode, code);
                    Memory before = Snapshot(m);

                    uint16_t rv = reg == 7 ? kCode + 2 : m.s.r[reg];
                    Operand o = Model(before, mode, reg, byte, rv, kCode + 2);
                    std::array<uint16_t, 8> regs = m.s.r;
                    Memory after = before;
                    std::vector<T11SpyBoard::Write> spy;
                    regs[7] = static_cast<uint16_t>(kCode + 2 + 2 * o.extWords);
                    if (reg != 7 || !o.isRegister)
                        regs[reg] = o.regAfter;
                    if (reg == 7 && !o.isRegister && o.extWords == 0)
                        regs[7] = o.regAfter;

                    const std::string what = Describe(kind, byte, mode, reg, m);
                    m.Step();

                    if (kind == Kind::Fetch) {
                        // The destination's extension word follows wherever R7 now points; after
                        // -(PC) or @-(PC) that is the instruction word itself.
                        uint16_t at = regs[7];
                        regs[7] = static_cast<uint16_t>(at + 2);
                        MapStore(after, spy, before.W(at), o.fetched, byte, m.board.consumed);
                    } else if (kind == Kind::Store) {
                        if (o.isRegister)
                            regs[reg] = byte ? static_cast<uint16_t>(static_cast<int8_t>(kR1 & 0xFF)) : kR1;
                        else
                            MapStore(after, spy, o.ea, kR1, byte, m.board.consumed);
                    } else {
                        uint16_t &r = regs[reg];
                        if (o.isRegister)
                            r = byte ? static_cast<uint16_t>((r & 0xFF00) | ((r + 1) & 0xFF))
                                     : static_cast<uint16_t>(r + 1);
                        else if (byte)
                            after.bytes[o.ea] = static_cast<uint8_t>(before.B(o.ea) + 1);
                        else
                            after.SetW(o.ea, static_cast<uint16_t>(before.W(o.ea) + 1));
                    }
                    EXPECT_EQ(m.s.r, regs) << what;
                    EXPECT_EQ(m.board.writes, spy) << what;
                    Memory got = Snapshot(m);
                    for (uint32_t a = 0; a < 0x10000; ++a)
                        if (got.bytes[a] != after.bytes[a]) {
                            ADD_FAILURE() << what << ": byte 0x" << std::hex << a << " is 0x"
                                          << int(got.bytes[a]) << ", want 0x" << int(after.bytes[a]);
                            break;
                        }
                }
}

struct EdgeCase {
    const char *text;
    std::vector<uint16_t> code;
    std::array<uint16_t, 8> regsIn;
    uint16_t checkAddress; // 0: none
    uint16_t checkWord;
    std::array<uint16_t, 8> regsOut;
};

TEST(T11Modes, DocumentedEdgeCases) {
    const uint16_t P = kCode;
    const EdgeCase cases[] = {
        // The word at an odd address is the word below it; a byte at an odd address is the high byte.
        {"MOV @#8001, R0",
         {013700, 0x8001},
         {0, 0, 0, 0, 0, 0, kSP, P},
         0,
         0,
         {0xA55A, 0, 0, 0, 0, 0, kSP, P + 4}},
        {"MOVB @#8001, R0",
         {0113700, 0x8001},
         {0, 0, 0, 0, 0, 0, kSP, P},
         0,
         0,
         {0xFFA5, 0, 0, 0, 0, 0, kSP, P + 4}},
        // #n as a destination is an address: the store goes to 6.
        {"MOV R0, #6",
         {010027, 6},
         {0x1234, 0, 0, 0, 0, 0, kSP, P},
         6,
         0x1234,
         {0x1234, 0, 0, 0, 0, 0, kSP, P + 4}},
        // Source side effects come first.
        {"MOV (R0)+, (R0)+",
         {012020},
         {0x0600, 0, 0, 0, 0, 0, kSP, P},
         0x0602,
         0x1111,
         {0x0604, 0, 0, 0, 0, 0, kSP, P + 2}},
        {"MOV R0, (R0)+",
         {010020},
         {0x0600, 0, 0, 0, 0, 0, kSP, P},
         0x0600,
         0x0600,
         {0x0602, 0, 0, 0, 0, 0, kSP, P + 2}},
        // X(PC) is relative to the word after X.
        {"MOV 0x10(PC), R1",
         {016701, 0x0010},
         {0, 0, 0, 0, 0, 0, kSP, P},
         0,
         0,
         {0, 0x2222, 0, 0, 0, 0, kSP, P + 4}},
        // MOVB #n takes a whole extension word and sign-extends into the register.
        {"MOVB #0x80, R1",
         {0112701, 0x0080},
         {0, 0, 0, 0, 0, 0, kSP, P},
         0,
         0,
         {0, 0xFF80, 0, 0, 0, 0, kSP, P + 4}},
        {"MOVB (R6)+, R1",
         {0112601},
         {0, 0, 0, 0, 0, 0, 0x0600, P},
         0,
         0,
         {0, 0x0011, 0, 0, 0, 0, 0x0602, P + 2}},
        {"MOVB -(R6), R1",
         {0114601},
         {0, 0, 0, 0, 0, 0, 0x0602, P},
         0,
         0,
         {0, 0x0011, 0, 0, 0, 0, 0x0600, P + 2}},
        {"MOVB (R0)+, R1",
         {0112001},
         {0x0600, 0, 0, 0, 0, 0, kSP, P},
         0,
         0,
         {0x0601, 0x0011, 0, 0, 0, 0, kSP, P + 2}},
    };
    for (const EdgeCase &c : cases) {
        T11TestMachine m;
        m.SetWord(0x8000, 0xA55A);
        m.SetWord(0x0600, 0x1111);
        m.SetWord(0x0602, 0x2222);
        m.SetWord(kCode + 0x14, 0x2222); // 0x10 past the extension word of the relative case
        m.Load(kCode, c.code);
        m.s.r = c.regsIn;
        m.Step();
        EXPECT_EQ(m.s.r, c.regsOut) << c.text;
        if (c.checkAddress) {
            EXPECT_EQ(m.Word(c.checkAddress), c.checkWord) << c.text;
        }
    }
}

// Only MOV(B), CLR(B), SXT and MFPS store through the write map; read-modify-write goes straight into
// page memory, where no board register sees it.
TEST(T11Modes, TwoWritePaths) {
    struct Case {
        const char *text;
        std::vector<uint16_t> code;
        std::vector<T11SpyBoard::Write> boardSees;
        uint16_t address;
        uint16_t wordAfter;
    };
    const Case cases[] = {
        {"MOV #4, @#1600 reaches the board", {012737, 4, 0x1600}, {{0x1600, 4}}, 0x1600, 0x0000},
        {"BIS #4, @#1600 changes only RAM", {052737, 4, 0x1600}, {}, 0x1600, 0x0004},
        {"MOVB #0x1234, @#1680 hands on the whole immediate",
         {0112737, 0x1234, 0x1680},
         {{0x1680, 0x1234}},
         0x1680,
         0},
        {"MOVB R0, @#1681 (odd) still asks the board", {0110037, 0x1681}, {{0x1681, 0x00C3}}, 0x1680, 0xC300},
        {"CLR @#1602 passes 0", {005037, 0x1602}, {{0x1602, 0}}, 0x1602, 0},
        {"CLRB @#1603 passes 0", {0105037, 0x1603}, {{0x1603, 0}}, 0x1602, 0x0055},
        {"SXT @#1604 passes the extension", {006737, 0x1604}, {{0x1604, 0xFFFF}}, 0x1604, 0xFFFF},
        {"MFPS @#1606 passes the sign-extended status",
         {0106737, 0x1606},
         {{0x1606, 0xFFE8}},
         0x1606,
         0x00E8},
        {"INC @#1600 changes only RAM", {005237, 0x1600}, {}, 0x1600, 0x0001},
        {"CLR @#8000 leaves the ROM alone", {005037, 0x8000}, {}, 0x8000, 0x7777},
        {"INC @#8000 changes the loaded image", {005237, 0x8000}, {}, 0x8000, 0x7778},
        {"MOV to video RAM", {012737, 0x4321, 0x2468}, {}, 0x2468, 0x4321},
        {"MOV above 0x4000 is dropped", {012737, 0x4321, 0x4000}, {}, 0x4000, 0},
        {"MOV below the window is RAM", {012737, 0x4321, 0x13FE}, {}, 0x13FE, 0x4321},
    };
    for (const Case &c : cases) {
        T11TestMachine m;
        m.board.consumed = {0x1600, 0x1680};
        m.SetWord(0x1602, 0xFF55);
        m.SetWord(0x8000, 0x7777);
        m.s.r[0] = 0xFFC3;
        m.s.flagN = 1; // MFPS: priority 7 and N gives 0xE8
        m.Load(kCode, c.code);
        m.s.r[7] = kCode;
        m.Step();
        EXPECT_EQ(m.board.writes, c.boardSees) << c.text;
        EXPECT_EQ(m.Word(c.address), c.wordAfter) << c.text;
    }
}

} // namespace
