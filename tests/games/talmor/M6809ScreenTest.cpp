// The 6809 boards' screen conversions into the layer and the 50 Hz catch-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "cpu/cpu8/M6809State.h"
#include "games/talmor/ClassicState.h"
#include "games/talmor/M6809Board.h"
#include "games/talmor/M6809Screen.h"

namespace {

// Tests the screen path of the 6809 boards. RenderMachineFrame turns video RAM, or the video
// snapshot for Morvane, into one byte per pixel of the layer; it also rebuilds the palette and, at
// the 50 Hz rate, runs catch-up CPU calls. Each test builds a Board with zeroed images, stores
// bytes or globals, then renders. The catch-up test puts the rate and event globals back to 0 at
// the end.
uint8_t *const M = MachineMemory;
// Row lengths other than 256 draw nothing, so every render here passes the layer width as its row
// length.
constexpr int kRow = kM6809LayerWidth;

struct Board {
    std::vector<uint8_t> program = std::vector<uint8_t>(kMainImageSize, 0);
    std::vector<uint8_t> sound = std::vector<uint8_t>(kSoundImageSize, 0);
    explicit Board(int game) { m6809MachineSetup(game, program.data(), sound.data()); }
};

TEST(M6809Screen, ConversionCorners) {
    struct Pixel {
        int row, column;
        uint8_t value;
    };
    struct Case {
        int game;
        uint16_t address; // in the video RAM, or in the snapshot for Morvane
        uint8_t byte;
        Pixel a, b;
    };
    // Each byte gives two pixels on consecutive rows of one column. On Talmor, address 0 lands in
    // column 255 with the high nibble on the upper row. On Vexaris, 0x97FF lands in column 0, rows
    // 302-303. Morvane's snapshot is turned the other way, with the low nibble on the upper row.
    const Case cases[] = {
        {kClassicTalmor, 0x0000, 0x12, {0, 255, 1}, {1, 255, 2}},
        {kClassicVexaris, 0x97FF, 0x34, {302, 0, 3}, {303, 0, 4}},
        {kClassicMorvane, 0x0000, 0x12, {302, 0, 2}, {303, 0, 1}},
        {kClassicMorvane, 0x9700, 0x56, {0, 0, 6}, {1, 0, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.game);
        Board board(c.game);
        // 0xEE is not a nibble value, so any pixel left unwritten still holds it after the render.
        std::vector<uint8_t> layer(size_t(kRow) * kM6809LayerHeight, 0xEE);
        if (c.game == kClassicMorvane)
            m6809VideoSnapshot[c.address] = c.byte;
        else
            M[c.address] = c.byte;
        RenderMachineFrame(c.game, layer.data(), kRow, kM6809LayerHeight);
        EXPECT_EQ(layer[size_t(c.a.row * kRow + c.a.column)], c.a.value);
        EXPECT_EQ(layer[size_t(c.b.row * kRow + c.b.column)], c.b.value);
        // Every pixel is written.
        EXPECT_EQ(std::count(layer.begin(), layer.end(), 0xEE), 0);
    }
}

TEST(M6809Screen, RowLengthsOtherThan256AndNullBuffersDrawNothing) {
    Board board(kClassicTalmor);
    std::vector<uint8_t> layer(512 * 304, 0xEE);
    // A row of 512, null buffers and a height of 200 must each return without writing anything.
    m6809RenderLive(kClassicTalmor, layer.data(), 512, 304);
    EXPECT_EQ(std::count(layer.begin(), layer.end(), 0xEE), long(layer.size()));
    m6809RenderLive(kClassicTalmor, nullptr, 256, 304);
    m6809RenderSnapshot(kClassicMorvane, nullptr, 256, 304);
    m6809RenderSnapshot(kClassicMorvane, layer.data(), 256, 200);
    EXPECT_EQ(std::count(layer.begin(), layer.end(), 0xEE), long(layer.size()));
}

TEST(M6809Screen, PaletteRefreshUndoesMirrorStores) {
    Board board(kClassicTalmor);
    std::vector<uint8_t> layer(size_t(kRow) * kM6809LayerHeight);
    // 0xC10F mirrors palette entry 15 and overwrites the colour set through 0xC00F. The render
    // then rebuilds the entry from 0xC00F's byte 0xFF, giving back 255, 255, 218.
    m6809WriteHandlers[0xC00F - 0xC000](0xC00F, 0xFF);
    m6809WriteHandlers[0xC10F - 0xC000](0xC10F, 0x12);
    EXPECT_EQ(PaletteRed[15], m6809Red(0x12));
    RenderMachineFrame(kClassicTalmor, layer.data(), kRow, kM6809LayerHeight);
    EXPECT_EQ(PaletteRed[15], 255);
    EXPECT_EQ(PaletteGreen[15], 255);
    EXPECT_EQ(PaletteBlue[15], 218);
}

TEST(M6809Screen, PalCatchUpRunsOneToFourBandsInFiveFrames) {
    Board board(kClassicTalmor);
    std::vector<uint8_t> layer(size_t(kRow) * kM6809LayerHeight);
    // Every line returns; the program is an endless loop: INC $20 ; BRA back.
    const uint8_t program[] = {0x0C, 0x20, 0x20, 0xFC};
    std::memcpy(M + 0x1000, program, sizeof program);
    // Line code 2 on every line makes each m6809Run return at its first line.
    std::memset(m6809LineCodes, 2, sizeof m6809LineCodes);
    m6809State.pc = 0x1000;
    m6809State.cycles = 0;
    m6809State.dp = 0;
    m6809State.patchPoints = nullptr;
    // Each m6809Run call now ends at its first slice end: the line counter counts the calls in steps of 4.
    struct Case {
        int palRate;
        uint8_t eventThisFrame;
        std::vector<int> calls;
    };
    // At rate 1, frames one to five add 1, 2, 3, 4 and 0 calls, and the pattern then repeats. At
    // 60 Hz, or with an input event this frame, no frame adds any.
    const Case cases[] = {
        {1, 0, {1, 2, 3, 4, 0, 1, 2}},
        {0, 0, {0, 0, 0, 0, 0, 0, 0}},
        {1, 1, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        gPalRate = c.palRate;
        gPalFrameCounter = 0;
        gInputEventThisFrame = c.eventThisFrame;
        std::vector<int> calls;
        for (size_t f = 0; f < c.calls.size(); ++f) {
            const uint8_t lineBefore = *m6809State.lineCounter;
            RenderMachineFrame(kClassicTalmor, layer.data(), kRow, kM6809LayerHeight);
            // The uint8_t cast absorbs wrap of the 8-bit counter: 0xFC to 0x00 gives 4, which
            // divided by 4 is one call.
            calls.push_back(uint8_t(*m6809State.lineCounter - lineBefore) / 4);
        }
        EXPECT_EQ(calls, c.calls) << "rate " << c.palRate << " event " << int(c.eventThisFrame);
        if (c.palRate == 0) {
            EXPECT_EQ(gPalFrameCounter, 0) << "the counter is left alone at 60 Hz";
        }
    }
    // Later tests then run at 60 Hz with no input event.
    gPalRate = 0;
    gInputEventThisFrame = 0;
}

} // namespace
