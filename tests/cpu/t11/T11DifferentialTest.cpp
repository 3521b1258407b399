// Every instruction word, from random machine states, against the plain reference interpreter: registers,
// flags, status word, budget, the board's view of write-map stores and replies, and memory.
#include <cstring>
#include <random>
#include <sstream>

#include "T11Reference.h"
#include "T11TestMachine.h"

namespace {

using t11ref::T11Reference;

// Runs the test machine and the reference side by side from one random generator; Run puts the
// same state into both, steps each once and compares, and failures counts every mismatch though
// only the first ten are reported.
struct Differential {
    T11TestMachine m;
    T11Reference ref;
    std::mt19937 rng;
    int failures = 0;

    // Both sides share the build and the board reply 0x5A, and all 64 KiB is filled with random
    // words through Poke, so the two memories start identical for a given seed.
    Differential(const T11BuildConfig &build, unsigned seed) : m(build), rng(seed) {
        ref.build = build;
        ref.reply = m.board.reply = 0x5A;
        for (uint32_t a = 0; a < 0x10000; a += 2)
            Poke(static_cast<uint16_t>(a), static_cast<uint16_t>(rng()));
    }

    // All test data is written through here so the machine and the reference never disagree about
    // memory before a step.
    void Poke(uint16_t a, uint16_t v) {
        m.SetWord(a, v);
        ref.SetW(a, v);
    }

    // Eight pages of 0x2000 bytes cover all 0x10000 addresses.
    bool MemoryMatches() const {
        for (int p = 0; p < 8; ++p)
            if (std::memcmp(m.pages[p].data(), &ref.mem[p * 0x2000], 0x2000) != 0)
                return false;
        return true;
    }

    // at is rounded down to even so the instruction word and the starting R7 sit on a word
    // boundary; r3 lets the caller pin R3 while the other registers, the status word and NZVC are
    // random.
    void Run(uint16_t word, uint16_t at, uint16_t r3) {
        at &= 0xFFFE;
        Poke(at, word);
        std::array<uint16_t, 8> regs;
        for (auto &r : regs)
            r = static_cast<uint16_t>(rng());
        regs[3] = r3;
        regs[7] = at;
        uint16_t psw = static_cast<uint16_t>(rng());
        unsigned nzvc = rng() & 15;
        m.s.r = ref.r = regs;
        m.s.psw = ref.psw = psw;
        m.s.flagN = ref.f.n = nzvc >> 3 & 1;
        m.s.flagZ = ref.f.z = nzvc >> 2 & 1;
        m.s.flagV = ref.f.v = nzvc >> 1 & 1;
        m.s.flagC = ref.f.c = nzvc & 1;
        m.s.budget = ref.budget = 100;
        m.board.writes.clear();
        ref.io.clear();
        ref.stores.clear();
        // Disassembled before the step, which may overwrite the instruction word.
        const std::string text = m.Disasm(at);

        m.Step();
        ref.Step();

        // Converted to the spy's Write type so the two lists compare with ==.
        std::vector<T11SpyBoard::Write> io;
        for (auto [a, v] : ref.io)
            io.push_back({a, v});
        bool same = m.s.r == ref.r && m.s.psw == ref.psw && m.s.flagN == ref.f.n && m.s.flagZ == ref.f.z &&
                    m.s.flagV == ref.f.v && m.s.flagC == ref.f.c && m.s.budget == ref.budget &&
                    m.board.writes == io && m.board.replies == ref.replies;
        // Only bytes the reference reports storing are checked per word; a store it did not make
        // shows up in the periodic MemoryMatches check instead.
        for (uint16_t a : ref.stores)
            same = same && m.Byte(a) == ref.mem[a];
        if (!same && ++failures <= 10) {
            std::ostringstream os;
            os << std::hex << "0x" << word << " at 0x" << at << " (" << text << "): regs";
            for (int i = 0; i < 8; ++i)
                os << " " << m.s.r[i] << "/" << ref.r[i];
            os << " nzvc " << m.s.flagN << m.s.flagZ << m.s.flagV << m.s.flagC << "/" << ref.f.n << ref.f.z
               << ref.f.v << ref.f.c << " psw " << m.s.psw << "/" << ref.psw << " budget " << m.s.budget
               << "/" << ref.budget << " board writes " << m.board.writes.size() << "/" << io.size();
            ADD_FAILURE() << os.str();
        }
        // Keep the two memories identical for the next word whatever happened.
        if (!same)
            for (int p = 0; p < 8; ++p)
                std::memcpy(m.pages[p].data(), &ref.mem[p * 0x2000], 0x2000);
    }
};

TEST(T11Differential, EveryWordAgainstTheReference) {
    struct Special {
        uint16_t word, at;
    };
    const Special specials[] = {
        {0x01FB, 0x8D5C}, {0x01FB, 0xF3E8}, {0x0605, 0x8712}, {0x06FF, 0x8716}, {0xE5C3, 0x8E6E}};
    // Seeds 1, 2 and 3 give each build its own random states.
    unsigned seed = 1;
    for (const T11BuildConfig *build : {&t11BuildAld, &t11BuildBrisko, &t11BuildDelvik}) {
        Differential d(*build, seed++);
        for (uint32_t w = 0; w < 0x10000; ++w) {
            for (int rep = 0; rep < 2; ++rep)
                d.Run(static_cast<uint16_t>(w), static_cast<uint16_t>(d.rng()),
                      static_cast<uint16_t>(d.rng()));
            if ((w & 0x3FF) == 0x3FF) {
                ASSERT_TRUE(d.MemoryMatches())
                    << "a store the reference did not make, before word 0x" << std::hex << w;
            }
        }
        for (const Special &s : specials)
            for (uint16_t r3 = 0; r3 < 4; ++r3)
                d.Run(s.word, s.at, r3);
        EXPECT_TRUE(d.MemoryMatches());
        EXPECT_EQ(d.failures, 0);
    }
}

} // namespace
