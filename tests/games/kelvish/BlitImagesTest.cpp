// The renderer's image work: index look-up, unpacking against an independent reference, the draw space's
// reuse and bounds, and the palette of each drawing mode.
#include <gtest/gtest.h>

#include <random>

#include "games/kelvish/BlitImages.h"

namespace {

// Reference: the bank as a vector of bits, rows read one field at a time.
std::vector<uint8_t> ReferenceUnpack(const std::vector<uint8_t> &bank, uint64_t bit, int width, int height,
                                     uint16_t control) {
    // The bank expands least-significant bit first, and take(n) reads n bits in the same order
    // from the running position. bits.at throws if a read would run past the bank.
    std::vector<bool> bits;
    for (uint8_t byte : bank)
        for (int i = 0; i < 8; ++i)
            bits.push_back((byte >> i) & 1);
    auto take = [&](int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= uint32_t(bits.at(size_t(bit++))) << i;
        return v;
    };
    // Control bits 12-14 give the bits per pixel, and 0 means 8. For example, 0x4000 gives 4 bits
    // and 0x0000 gives 8.
    const int b = ((control >> 12) & 7) ? (control >> 12) & 7 : 8;
    // Rows are padded to a multiple of 16 bytes, so width 20 gives a pitch of 32; padding and
    // skipped pixels stay 0.
    const int pitch = (width + 15) / 16 * 16;
    std::vector<uint8_t> out(size_t(pitch) * size_t(height), 0);
    for (int row = 0; row < height; ++row) {
        int first = 0, last = width; // pixels [first, last)
        // With bit 7 set, each row starts with a skip byte. Its low nibble, scaled by 2 to the
        // power of bits 8-9, skips pixels on the left, and its high nibble, scaled by bits 10-11,
        // skips pixels on the right. For 0x4580 both scales are 2. When first reaches last, the
        // row reads no pixels.
        if (control & 0x80) {
            const uint32_t skip = take(8);
            first = int((skip & 15) * (1u << ((control >> 8) & 3)));
            last = width - int((skip >> 4) * (1u << ((control >> 10) & 3)));
        }
        for (int x = first; x < last; ++x)
            out[size_t(row * pitch + x)] = uint8_t(take(b));
    }
    return out;
}

} // namespace

// Each index word holds the bank in bits 25 and up, the packed flag in bit 24 and the offset in
// the low 24 bits. A source resolves to the last entry whose start is at or below it. Sources
// before the first entry, or at or past the final entry, are not found, so the final entry acts
// only as the end.
TEST(BlitImages, FindImageByBisection) {
    const std::vector<sImageIndexEntry> index = {{0x100, (2u << 25) | 0x40},
                                                 {0x200, (60u << 25) | (1u << 24) | 0x123456},
                                                 {0x800, 5u << 25},
                                                 {0x1000, 0}};
    struct Case {
        uint32_t source;
        bool found;
        uint32_t start;
        int bank;
        bool packed;
        uint32_t offset;
    };
    const Case cases[] = {{0x0FF, false, 0, 0, false, 0},           {0x100, true, 0x100, 2, false, 0x40},
                          {0x1FF, true, 0x100, 2, false, 0x40},     {0x200, true, 0x200, 60, true, 0x123456},
                          {0x7FF, true, 0x200, 60, true, 0x123456}, {0xFFF, true, 0x800, 5, false, 0},
                          {0x1000, false, 0, 0, false, 0}};
    for (const Case &c : cases) {
        sImageLocation at;
        ASSERT_EQ(blitFindImage(index, c.source, &at), c.found) << std::hex << c.source;
        if (!c.found)
            continue;
        EXPECT_EQ(at.start, c.start) << std::hex << c.source;
        EXPECT_EQ(at.bank, c.bank);
        EXPECT_EQ(at.packed, c.packed);
        EXPECT_EQ(at.offset, c.offset);
    }
    sImageLocation at;
    EXPECT_FALSE(blitFindImage({{0x1000, 0}}, 0x1000, &at)) << "an index of its terminator alone";
}

TEST(BlitImages, UnpackingMatchesTheReference) {
    // A fixed seed keeps the random bank, and so any failure, the same on every run.
    std::mt19937 rng(77);
    std::vector<uint8_t> bank(8192);
    for (uint8_t &v : bank)
        v = uint8_t(rng());
    struct Case {
        uint16_t control;
        int width, height;
        uint64_t bit;
    };
    // The cases cover start bits off byte boundaries, 1, 3, 4, 7 and 8 bits per pixel, and skip
    // scales of 1, 2 and 4.
    const Case cases[] =
        {
            {0x4000, 20, 7, 0}, {0x0000, 33, 5, 3},  {0x4080, 24, 6, 16}, {0x4580, 40, 4, 5},
            {0x4A80, 40, 4, 0}, {0x3F80, 17, 9, 11}, {0x1000, 64, 3, 1},  {0x7080, 12, 6, 7},
            {0x4F80, 5, 8, 0}, // skips larger than the row leave it empty
        };
    for (const Case &c : cases) {
        BlitDrawSpace space;
        const uint8_t *got = space.Unpack(bank.data(), bank.size(), c.bit, c.width, c.height, c.control);
        ASSERT_NE(got, nullptr) << std::hex << c.control;
        const std::vector<uint8_t> want = ReferenceUnpack(bank, c.bit, c.width, c.height, c.control);
        EXPECT_EQ(std::vector<uint8_t>(got, got + want.size()), want) << std::hex << "control " << c.control;
    }
}

// Within a frame the space hands back the earlier buffer for a repeated request made in the same
// order; unpacked counts the real unpacks.
TEST(BlitImages, DrawSpaceReuseAndBounds) {
    std::vector<uint8_t> bank(4096, 0x5A);
    BlitDrawSpace space;
    const uint8_t *a = space.Unpack(bank.data(), bank.size(), 0, 16, 16, 0x4000);
    const uint8_t *b = space.Unpack(bank.data(), bank.size(), 800, 16, 16, 0x4000);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(space.unpacked, 2);
    space.BeginFrame();
    EXPECT_EQ(space.Unpack(bank.data(), bank.size(), 0, 16, 16, 0x4000), a);
    EXPECT_EQ(space.Unpack(bank.data(), bank.size(), 800, 16, 16, 0x4000), b);
    EXPECT_EQ(space.unpacked, 2) << "the same frame again unpacks nothing";
    space.BeginFrame();
    space.Unpack(bank.data(), bank.size(), 800, 16, 16, 0x4000);
    EXPECT_EQ(space.unpacked, 3) << "another order unpacks again";

    // 1024 by 200 at 8 bits per pixel needs 204,800 bytes. The refusal returns null and increments
    // outOfSpace.
    EXPECT_EQ(space.Unpack(bank.data(), bank.size(), 0, 1024, 200, 0x8000), nullptr)
        << "larger than the space";
    EXPECT_EQ(space.outOfSpace, 1);
    // Only 100 bits remain in the bank, while 64 by 2 at 8 bits per pixel needs 1,024.
    EXPECT_EQ(space.Unpack(bank.data(), bank.size(), 4096 * 8 - 100, 64, 2, 0x8000), nullptr)
        << "the image runs past its bank";
    EXPECT_EQ(space.Unpack(bank.data(), bank.size(), 0, 0, 4, 0x8000), nullptr);
}

// The record entries are 0x8000 | i * 3, and the colour's low byte selects entry 7 as k. Modes 0,
// 1 and 16 return the record itself. Modes 3 and 19 copy it with entry 0 set to 0x8000, modes 8
// and 42 give 0 then k, modes 9 and 11 give 0x8000 then k, and modes 12, 31 and 60 give k
// throughout.
TEST(BlitImages, PaletteByMode) {
    std::array<uint16_t, 256> record{};
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = uint16_t(0x8000 | i * 3);
    const uint16_t colour = 0x0107; // constant colour: record entry 7
    struct Case {
        int mode;
        bool same;
        uint16_t entry0, entry5;
    };
    const uint16_t k = record[7];
    const Case cases[] = {{0, true, record[0], record[5]},
                          {1, true, record[0], record[5]},
                          {3, false, 0x8000, record[5]},
                          {19, false, 0x8000, record[5]},
                          {8, false, 0, k},
                          {42, false, 0, k},
                          {9, false, 0x8000, k},
                          {11, false, 0x8000, k},
                          {12, false, k, k},
                          {31, false, k, k},
                          {60, false, k, k},
                          {16, true, record[0], record[5]}};
    BlitFramePalettes palettes;
    for (const Case &c : cases) {
        const uint16_t *p = palettes.ForMode(c.mode, record.data(), colour);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p == record.data(), c.same) << "mode " << c.mode;
        EXPECT_EQ(p[0], c.entry0) << "mode " << c.mode;
        EXPECT_EQ(p[5], c.entry5) << "mode " << c.mode;
    }
    // Mode 9 after mode 8 of the same colour leaves the earlier blit's zero transparent.
    palettes.BeginFrame();
    // The pointer from mode 8 still reads 0 after mode 9 is requested, so the two modes' palettes
    // occupy separate storage within a frame.
    const uint16_t *plain = palettes.ForMode(8, record.data(), colour);
    palettes.ForMode(9, record.data(), colour);
    EXPECT_EQ(plain[0], 0);
}
