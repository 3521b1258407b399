// The 16-bit-word palettes: every entry converted on the first update, then only changed ones, with a
// mask naming exactly the changed banks; the gapped form reads each bank where its table says.
#include <gtest/gtest.h>

#include "machines/m68k/MetaPal16.h"
#include "tests/machines/m68k/VideoFixture.h"

namespace {

TEST(Pal16, FirstUpdateConvertsEveryEntryThenOnlyChangedBanks) {
    BuildColorTable(ColorFormat::SysI);
    WordRam ram(8 * 16);
    metaPal16<8, 16> pal(ram.data());
    EXPECT_EQ(pal.Update(), 0xFFu); // all zero words, entry 0 included
    EXPECT_EQ(pal.GetBank(0)[0], 0x8000);
    EXPECT_EQ(pal.Update(), 0u);
    struct Step {
        std::vector<std::pair<int, uint16_t>> writes; // entry, colour word
        uint32_t mask;
    } steps[] = {
        {{{0, 0xF000}}, 1u << 0}, // full intensity black: a new word
        {{{0, 0xFFFF}}, 1u << 0},
        {{{0x35, 0x0080}}, 1u << 3}, // bit 7 alone (top of green)
        {{{0x35, 0x0000}}, 1u << 3},
        {{{0x10, 1}, {0x7F, 2}, {0x70, 3}}, 1u << 1 | 1u << 7},
        {{{0x20, 0}}, 0}, // written with what it holds
    };
    for (const Step &s : steps) {
        for (auto [entry, word] : s.writes)
            ram.Set(size_t(entry), word);
        EXPECT_EQ(pal.Update(), s.mask) << std::hex << s.writes[0].first;
        for (auto [entry, word] : s.writes)
            EXPECT_EQ(pal.GetBank(entry / 16)[entry % 16], Host(word)) << std::hex << entry;
    }
    EXPECT_EQ(pal.GetBank(0)[0], uint16_t(0x8000 | 0x7BDE)); // 0xFFFF: 240 on every channel
}

TEST(Pal16, GappedBanksReadTheirOwnAddresses) {
    BuildColorTable(ColorFormat::SysI);
    // OSTRANY's alphanumerics palette: banks 0-15 at +8k, banks 16-31 0x100 bytes further.
    std::vector<uint8_t> ram(0x200, 0);
    const uint8_t *banks[32];
    for (int k = 0; k < 32; ++k)
        banks[k] = ram.data() + (k < 16 ? 8 * k : 0x100 + 8 * (k - 16));
    for (int k = 0; k < 32; ++k)
        for (int e = 0; e < 4; ++e) {
            const uint16_t word = uint16_t(0xF000 | k << 4 | e);
            uint8_t *at = const_cast<uint8_t *>(banks[k]) + 2 * e;
            at[0] = uint8_t(word >> 8);
            at[1] = uint8_t(word);
        }
    metaPal16Gap<32, 4> pal(banks);
    EXPECT_EQ(pal.Update(), 0xFFFFFFFFu);
    for (int k = 0; k < 32; ++k)
        for (int e = 0; e < 4; ++e)
            EXPECT_EQ(pal.GetBank(k)[e], Host(uint16_t(0xF000 | k << 4 | e))) << k << "/" << e;
    ram[0x100 + 8 * 4 + 3] ^= 1; // bank 20, entry 1
    EXPECT_EQ(pal.Update(), 1u << 20);
    ram[0x80] = 0x55; // between the two halves: no bank
    EXPECT_EQ(pal.Update(), 0u);
    EXPECT_EQ(pal.ColoursPerBank(), 4);
}

} // namespace
