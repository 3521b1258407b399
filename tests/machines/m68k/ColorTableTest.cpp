// Colour words of each format into host pixels, and the 4-byte-entry palette's change tracking.
#include <gtest/gtest.h>

#include <vector>

#include "machines/m68k/ColorTable.h"
#include "machines/m68k/TilePlanePal.h"

namespace {

TEST(ColorTable, ColourWordsPerFormat) {
    struct Case {
        ColorFormat format;
        uint16_t word;
        int channels[3];
        uint16_t pixel; // red bits 0-4, green 5-9, blue 10-14
    } cases[] = {
        {ColorFormat::Ferrond, 0x7C00, {248, 0, 0}, 0x001F},
        {ColorFormat::Ferrond, 0x03E0, {0, 248, 0}, 0x03E0},
        {ColorFormat::Ferrond, 0x001F, {0, 0, 248}, 0x7C00},
        {ColorFormat::Ferrond, 0x8000, {0, 0, 0}, 0x0000}, // bit 15 ignored
        {ColorFormat::Ferrond, 0x4210, {128, 128, 128}, 0x4210},
        {ColorFormat::SysI, 0xF000, {0, 0, 0}, 0x0000},       // full intensity, no colour: black
        {ColorFormat::SysI, 0xFFFF, {240, 240, 240}, 0x7BDE}, // 240 on every channel
        {ColorFormat::SysI, 0x0F00, {15, 0, 0}, 0x0001},      // intensity 0: a sixteenth
        {ColorFormat::SysI, 0x7840, {64, 32, 0}, 0x0088},
    };
    const int shifts[3] = {0, 5, 10}, widths[3] = {5, 5, 5};
    for (const Case &c : cases) {
        int ch[3];
        ConvertColorChannels(c.format, c.word, ch);
        EXPECT_EQ(std::vector<int>(ch, ch + 3), std::vector<int>(c.channels, c.channels + 3))
            << std::hex << c.word;
        EXPECT_EQ(ConvertColorWord(c.format, c.word, shifts, widths), c.pixel) << std::hex << c.word;
    }
    BuildColorTable(ColorFormat::Ferrond);
    ASSERT_NE(ColorTable(), nullptr);
    EXPECT_EQ(ColorTable()[0x7C00], 0x001F);
}

struct PaletteRam {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(16 * 16 * 4, 0);
    void Set(int entry, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
        bytes[size_t(4 * entry)] = b0;
        bytes[size_t(4 * entry + 1)] = b1;
        bytes[size_t(4 * entry + 2)] = b2;
        bytes[size_t(4 * entry + 3)] = b3;
    }
};

TEST(TilePlanePal, FirstUpdateConvertsEveryEntryThenOnlyChanges) {
    BuildColorTable(ColorFormat::Ferrond);
    PaletteRam ram;
    TilePlanePal pal(ram.bytes.data(), TilePlanePal::Rule::ColourWord);
    EXPECT_EQ(pal.Update(), 0xFFFFu); // entry 0 (colour 0) included
    EXPECT_EQ(pal.GetBank(0)[0], 0x8000);
    EXPECT_EQ(pal.Update(), 0u);
    struct Step {
        int entry;
        uint8_t b[4];
        uint32_t mask;
        uint16_t pixel;
    } steps[] = {
        {0x23, {0x7C, 0, 0, 0}, 1u << 2, 0x801F},
        {0x23, {0x7C, 0x55, 0, 0xAA}, 0, 0x801F},     // bytes 1 and 3 are not part of the colour
        {0xF0, {0x00, 0, 0x80, 0}, 1u << 15, 0x8080}, // bit 7 of the colour word alone (green)
        {0x10, {0, 0, 0x1F, 0}, 1u << 1, 0xFC00},
    };
    for (const Step &s : steps) {
        ram.Set(s.entry, s.b[0], s.b[1], s.b[2], s.b[3]);
        EXPECT_EQ(pal.Update(), s.mask) << s.entry;
        EXPECT_EQ(pal.GetBank(s.entry / 16)[s.entry % 16], s.pixel) << s.entry;
    }
    ram.Set(0x01, 0, 0, 1, 0);
    ram.Set(0xFF, 0, 0, 2, 0);
    EXPECT_EQ(pal.Update(), 0x8001u);
}

TEST(TilePlanePal, QuibComparesAllButOneMarkerBit) {
    BuildColorTable(ColorFormat::Ferrond);
    PaletteRam ram;
    TilePlanePal pal(ram.bytes.data(), TilePlanePal::Rule::AllButBit7);
    pal.Update();
    ram.Set(5, 0, 0x80, 0, 0); // the marker bit alone: no change
    EXPECT_EQ(pal.Update(), 0u);
    ram.Set(5, 0, 0x81, 0, 0); // any other bit of the entry is
    EXPECT_EQ(pal.Update(), 1u);
    ram.Set(5, 0, 0x81, 0, 7);
    EXPECT_EQ(pal.Update(), 1u);
}

} // namespace
