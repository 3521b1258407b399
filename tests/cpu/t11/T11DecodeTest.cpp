// The handler table: which words no registration covers, that they and the registered no-operation
// words change nothing, and that later registrations win where masks overlap.
#include <random>

#include "T11TestMachine.h"

namespace {

bool Unregistered(const T11OpcodeTable &t, uint32_t w) {
    return t.entry[w] == t11NullOpcode;
}

TEST(T11Decode, UnregisteredWordsAreExactlyTheListedRanges) {
    const std::pair<uint32_t, uint32_t> ranges[] = {
        {0x0007, 0x003F}, {0x0088, 0x009F}, {0x0D00, 0x0DBF}, {0x0E00, 0x0FFF},
        {0x7000, 0x77FF}, {0x7A00, 0x7DFF}, {0x8840, 0x88FF}, {0x8940, 0x89FF},
        {0x8D40, 0x8DBF}, {0x8E00, 0x8FFF}, {0xF000, 0xFFFF},
    };
    for (const T11BuildConfig *build : {&t11BuildBrisko, &t11BuildAld, &t11BuildDelvik}) {
        const T11OpcodeTable &t = t11OpcodeTableFor(*build);
        int count = 0;
        for (uint32_t w = 0; w < 0x10000; ++w) {
            bool listed = false;
            for (auto [lo, hi] : ranges)
                listed = listed || (w >= lo && w <= hi);
            EXPECT_EQ(Unregistered(t, w), listed) << std::hex << "word 0x" << w;
            count += Unregistered(t, w);
        }
        EXPECT_EQ(count, 8977);
    }
}

// Every no-operation word, registered or not, costs one instruction and changes nothing but R7; an
// extension word that would have followed runs next as an instruction.
TEST(T11Decode, NoOperationWordsChangeNothing) {
    const T11OpcodeTable &t = t11OpcodeTableFor(t11BuildAld);
    std::vector<uint16_t> words;
    for (uint32_t w = 0; w < 0x10000; ++w)
        if (Unregistered(t, w))
            words.push_back(static_cast<uint16_t>(w));
    for (uint16_t w : {0x0000, 0x0001, 0x0003, 0x0004, 0x0005, 0x0006, 0x00A0, 0x0040, 0x0047, 0x8800, 0x883F,
                       0x8900, 0x893F})
        words.push_back(w);
    std::mt19937 rng(6);
    T11TestMachine m;
    for (uint32_t a = 0; a < 0x10000; a += 2)
        m.SetWord(static_cast<uint16_t>(a), static_cast<uint16_t>(rng()));
    for (uint16_t w : words) {
        std::array<uint16_t, 8> regs;
        for (auto &r : regs)
            r = static_cast<uint16_t>(rng());
        regs[7] = 0x0100;
        m.s.r = regs;
        m.s.psw = 0x00E0;
        unsigned nzvc = rng() & 15;
        m.s.flagN = nzvc >> 3 & 1, m.s.flagZ = nzvc >> 2 & 1, m.s.flagV = nzvc >> 1 & 1, m.s.flagC = nzvc & 1;
        m.SetWord(0x0100, w);
        uint16_t sp = m.Word(regs[6]), below = m.Word(static_cast<uint16_t>(regs[6] - 2));
        m.Step();
        regs[7] = 0x0102;
        ASSERT_EQ(m.s.r, regs) << m.Disasm(0x0100);
        ASSERT_EQ(m.s.flagN << 3 | m.s.flagZ << 2 | m.s.flagV << 1 | m.s.flagC, nzvc) << m.Disasm(0x0100);
        ASSERT_EQ(m.s.psw, 0x00E0);
        ASSERT_EQ(m.Word(regs[6]), sp);
        ASSERT_EQ(m.Word(static_cast<uint16_t>(regs[6] - 2)), below); // no trap pushed anything
    }
    EXPECT_TRUE(m.board.writes.empty());
}

// Where masks overlap, the later registration holds: register forms over general forms, single words
// over families.
TEST(T11Decode, LaterRegistrationsWin) {
    struct Case {
        const char *text;
        uint16_t word;
        uint16_t ext;
        uint16_t r0In;
        uint16_t r0Out;
        uint16_t r7Out;
    };
    const uint16_t P = 0x0100;
    const Case cases[] = {
        {"MOVB R1, R0 (register form sign-extends)", 0110100, 0, 0x1111, 0xFF80, P + 2},
        {"BISB R1, R0 (register form keeps the high byte)", 0150100, 0, 0x1101, 0x1181, P + 2},
        {"MOV R1, SP form on R0 unaffected", 010100, 0, 0, 0xAA80, P + 2},
        {"NOP within CLx", 0x00A0, 0, 0x1234, 0x1234, P + 2},
        {"RTS PC single word", 0x0087, 0, 0x1234, 0x1234, 0x0200},
        {"JMP R0 does nothing", 0x0040, 0, 0x1234, 0x1234, P + 2},
        {"BISB @#a, R0 hook", 0153700, 0x0300, 0x0100, 0x0142, P + 4},
        {"MTPS R0 reads the whole register", 0106400, 0, 0x00E0, 0x00E0, P + 2},
    };
    for (const Case &c : cases) {
        T11TestMachine m;
        m.Load(P, {c.word, c.ext});
        m.SetWord(0x07FE, 0x0200); // return address for RTS PC
        m.SetByte(0x0300, 0x42);
        m.s.r[6] = 0x07FE;
        m.s.r[0] = c.r0In;
        m.s.r[1] = 0xAA80;
        m.s.r[7] = P;
        m.Step();
        EXPECT_EQ(m.s.r[0], c.r0Out) << c.text;
        EXPECT_EQ(m.s.r[7], c.r7Out) << c.text;
    }
}

} // namespace
