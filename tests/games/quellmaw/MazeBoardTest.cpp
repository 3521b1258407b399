// The maze board as its program sees it: the screen-write path, the pattern transfer, the ports and the
// effect triggers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "games/quellmaw/MazeBoard.h"

namespace {

// Sound calls the board makes, in order. SetUp clears it, and so does each step of the trigger
// test, so a test only compares the calls made since then.
std::vector<int> gCalls;
// Installed as gMazeSoundCall, so the board's sound calls are appended here rather than played.
void recordCall(int call) {
    gCalls.push_back(call);
}

class MazeBoardTest : public ::testing::Test {
protected:
    // The hook is set after the reset, so each test starts with an empty record and the recorder
    // installed.
    void SetUp() override {
        mazeInitBoard();
        gCalls.clear();
        gMazeSoundCall = recordCall;
    }
    // Clears the global hook so nothing calls into this file's recorder once the fixture is gone.
    void TearDown() override { gMazeSoundCall = nullptr; }
    static void Out(uint8_t port, uint8_t value) { mazePortOut(port, value, 0); }
    static uint8_t In(uint8_t port) { return mazePortIn(port, 0); }
};

// Formats a byte as "0x%02X", so a failed EXPECT_EQ prints both sides as hex bytes; eight chars
// fit "0x", two digits and the terminator.
std::string hex(int v) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", v);
    return text;
}

// Each case sets the control port 0x0C and the expand colours on port 0x19, then writes below
// 0x4000; the byte lands 0x4000 higher, e.g. 0x1000 goes to 0x5000. For the one-pixel shift, 0xE7
// (11 10 01 11) moves right two bits to 0x39, and its last pixel (11) carries into the next write
// as 0xC0. Three pixels move six bits: 0x03, then 0x9C.
TEST_F(MazeBoardTest, ScreenWritesThroughEveryMode) {
    struct Write {
        uint16_t address;
        uint8_t data;
    };
    struct Case {
        const char *name;
        uint8_t control;
        uint8_t expandColours;
        uint8_t old; // screen byte under every write before the first one
        std::vector<Write> writes;
        std::vector<std::pair<uint16_t, uint8_t>> screen; // screen address, byte after the writes
        // Expected value of gMazeBoard.intercept after the writes; 0x00 where no written pixel
        // overlapped a set screen pixel.
        uint8_t intercept;
    };
    const Case cases[] = {
        {"plain write below 0x4000 lands in screen RAM", 0x00, 0, 0, {{0x1000, 0xAA}}, {{0x5000, 0xAA}}, 0},
        {"expand: first write bits 7-4, second bits 3-0",
         0x08,
         0x0C,
         0,
         {{0x0100, 0xF0}, {0x0101, 0xF0}},
         {{0x4100, 0xFF}, {0x4101, 0x00}},
         0},
        {"expand with both colours",
         0x08,
         0x0D,
         0,
         {{0x0100, 0xA5}, {0x0101, 0xA5}},
         {{0x4100, 0xDD}, {0x4101, 0x77}},
         0},
        {"shift by one pixel carries into the next byte",
         0x01,
         0,
         0,
         {{0x0200, 0xE7}, {0x0201, 0x00}},
         {{0x4200, 0x39}, {0x4201, 0xC0}},
         0},
        {"shift by three pixels",
         0x03,
         0,
         0,
         {{0x0200, 0xE7}, {0x0201, 0x00}},
         {{0x4200, 0x03}, {0x4201, 0x9C}},
         0},
        {"flop reverses the pixels", 0x40, 0, 0, {{0x0300, 0xE4}}, {{0x4300, 0x1B}}, 0},
        {"expand, shift and flop in that order", 0x49, 0x0C, 0, {{0x0300, 0xF0}}, {{0x4300, 0xFC}}, 0},
        {"OR without overlap", 0x10, 0, 0x03, {{0x0400, 0xC0}}, {{0x4400, 0xC3}}, 0x00},
        {"OR with overlap on the rightmost pixel", 0x10, 0, 0x03, {{0x0400, 0x03}}, {{0x4400, 0x03}}, 0x88},
        {"intercept keeps its low nibble",
         0x10,
         0,
         0xFF,
         {{0x0400, 0x40}, {0x0400, 0x00}},
         {{0x4400, 0xFF}},
         0x01},
        {"XOR with overlap", 0x20, 0, 0x0F, {{0x0500, 0xFF}}, {{0x4500, 0xF0}}, 0xCC},
        {"OR then XOR", 0x30, 0, 0x0F, {{0x0500, 0xF0}}, {{0x4500, 0xF0}}, 0x00},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset per case, so the expand flip-flop, shift carry and intercept from one case cannot
        // reach the next.
        mazeInitBoard();
        Out(0x0C, c.control);
        Out(0x19, c.expandColours);
        for (const Write &w : c.writes) {
            gMazeImage[w.address] = 0x77; // the ROM byte
            gMazeImage[kMazeScreenBase + w.address] = c.old;
        }
        for (const Write &w : c.writes)
            mazeBusWrite(w.address, w.data);
        for (const auto &[address, byte] : c.screen)
            EXPECT_EQ(hex(gMazeImage[address]), hex(byte))
                << "screen " << hex(address >> 8) << hex(address & 255);
        for (const Write &w : c.writes)
            EXPECT_EQ(gMazeImage[w.address], 0x77) << "ROM byte changed";
        EXPECT_EQ(hex(gMazeBoard.intercept), hex(c.intercept));
    }
}

// mazeMagicWrite takes a wide address. Every address from 0x4000 up is dropped, including one that
// would wrap past 16 bits, so neither 0x7FFF nor 0x4000 changes.
TEST_F(MazeBoardTest, MagicWritesAtOrAbove0x4000AreIgnored) {
    gMazeImage[0x7FFF] = 0x12;
    mazeMagicWrite(0x4000, 0xFF);
    mazeMagicWrite(0x3FFF + 0x4000, 0xFF);
    mazeMagicWrite(0xFFFFFFFF, 0xFF);
    EXPECT_EQ(gMazeImage[0x7FFF], 0x12);
    EXPECT_EQ(gMazeImage[0x4000], 0x00);
}

// Bytes 0xD240 to 0xD243 hold 32 effect bits. Any write there rescans all of them from bit 0 up.
// Each set bit gives a pair of calls: 150 plus the last effect on its channel, then the bit
// number. In the 0xD243 = 0x08 step, channel 1 last played 19, so bit 8 gives 169, 8. Then 158, 19
// follows, because channel 1 last played 8. Bit 27 gives 150, 27.
TEST_F(MazeBoardTest, WritesAbove0x4000AreStoredAndTriggersRescanAllBits) {
    mazeBusWrite(0x8000, 0x5A); // program ROM above 0x8000 is not protected
    mazeBusWrite(0x4000, 0x33);
    EXPECT_EQ(gMazeImage[0x8000], 0x5A);
    EXPECT_EQ(gMazeImage[0x4000], 0x33);
    // Stores outside the trigger bytes make no sound call.
    EXPECT_TRUE(gCalls.empty());

    struct Step {
        uint16_t address;
        uint8_t value;
        std::vector<int> calls;
    };
    const Step steps[] = {
        {0xD240, 0x01, {150, 0}},          // effect 0 on channel 0 (stop the channel's last effect, 0)
        {0xD240, 0x01, {150, 0}},          // written again: restarts
        {0xD241, 0x01, {150, 0, 150, 8}},  // bit 8 sounds on channel 1; bit 0 is still set
        {0xD243, 0x00, {150, 0, 158, 8}},  // any byte re-runs the scan
        {0xD240, 0x00, {158, 8}},          // bit 0 cleared by the program
        {0xD242, 0x08, {158, 8, 158, 19}}, // bit 19: channel 1, after effect 8
        {0xD243, 0x08, {169, 8, 158, 19, 150, 27}}, // bit 27 on channel 0
        {0xD23F, 0xFF, {}},                         // outside the trigger bytes
        {0xD244, 0xFF, {}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(hex(s.address >> 8) + hex(s.address & 255) + " = " + hex(s.value));
        gCalls.clear();
        mazeBusWrite(s.address, s.value);
        EXPECT_EQ(gCalls, s.calls);
    }
}

// mazeEffectChannel returns 1 exactly for the bits listed in channel1 and 0 for the rest of 0 to
// 31; the mask holds the expected bit per position.
TEST_F(MazeBoardTest, EffectChannels) {
    const int channel1[] = {8, 9, 10, 11, 12, 14, 17, 18, 19, 20, 26};
    uint32_t mask = 0;
    for (int bit : channel1)
        mask |= 1u << bit;
    for (int bit = 0; bit < 32; ++bit)
        EXPECT_EQ(mazeEffectChannel(bit), int(mask >> bit & 1)) << "bit " << bit;
}

TEST_F(MazeBoardTest, InputPorts) {
    EXPECT_EQ(In(0x10), 0xFF);
    EXPECT_EQ(In(0x11), 0xEF);
    EXPECT_EQ(In(0x12), 0xEF);
    EXPECT_EQ(In(0x13), 0xEF);
    EXPECT_EQ(In(0x14), 0x00);
    EXPECT_EQ(In(0xFF), 0x00);

    // Intercept: read once, then cleared.
    Out(0x0C, 0x10);
    // A screen byte of 0x03 under an OR write of 0x03 overlaps on the rightmost pixel and latches
    // 0x88. Port 0x08 gives it once, and the second read sees 0.
    gMazeImage[0x4000] = 0x03;
    mazeBusWrite(0x0000, 0x03);
    EXPECT_EQ(In(0x08), 0x88);
    EXPECT_EQ(In(0x08), 0x00);

    // Speech: only inside the program's speech routine (HL = 0x9476), phrase E / 2.
    gMazeZ80.SetHL(0x9476);
    gMazeZ80.reg[kZ80E] = 6;
    EXPECT_EQ(In(0x13), 0xEF);
    gMazeZ80.reg[kZ80E] = 7;
    In(0x13);
    gMazeZ80.SetHL(0x9477);
    In(0x13);
    EXPECT_EQ(gCalls, (std::vector<int>{53, 53}));
}

// Port 0x15 reads return 0 and act on A. An even A from 4 to 10 starts record (A-4)/2, setting it
// active at the latched line. The odd A after it ends that record, clearing active and setting
// end. A of 3 or 12 changes nothing.
TEST_F(MazeBoardTest, EffectRecordsFromLineLatches) {
    Out(0x0F, 40);
    Out(0x0F, 90); // the previous latch (40) is the line recorded
    struct Case {
        uint8_t a;
        int record;
        MazeEffectRecord expected;
    };
    // Every record starts as {0, 7, 7}, so a field the read sets to 40 stands out.
    for (MazeEffectRecord &r : gMazeBoard.effects)
        r = MazeEffectRecord{0, 7, 7};
    const Case cases[] = {
        {4, 0, {1, 40, 7}},  {5, 0, {0, 40, 40}}, {6, 1, {1, 40, 7}}, {9, 2, {0, 7, 40}},
        {10, 3, {1, 40, 7}}, {3, -1, {}},         {12, -1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.a));
        // Cases run on one board in sequence. The snapshot is the state just before this read;
        // that is why A = 5 still sees the start of 40 set by A = 4.
        const MazeBoard before = gMazeBoard;
        gMazeZ80.A() = c.a;
        EXPECT_EQ(In(0x15), 0);
        for (int k = 0; k < 4; ++k) {
            const MazeEffectRecord &r = gMazeBoard.effects[k];
            const MazeEffectRecord &want = k == c.record ? c.expected : before.effects[k];
            EXPECT_EQ(r.active, want.active) << "record " << k;
            EXPECT_EQ(r.start, want.start) << "record " << k;
            EXPECT_EQ(r.end, want.end) << "record " << k;
        }
    }
}

TEST_F(MazeBoardTest, OutputPorts) {
    // The counting colour port starts at register 7 and counts down.
    for (uint8_t v = 1; v <= 5; ++v)
        Out(0x0B, v);
    // Writes 1 to 5 went to registers 7 down to 3, so the index stops at 2 and register 2 stays 0.
    EXPECT_EQ(gMazeBoard.colour[7], 1);
    EXPECT_EQ(gMazeBoard.colour[3], 5);
    EXPECT_EQ(gMazeBoard.colour[2], 0);
    EXPECT_EQ(gMazeBoard.colourIndex, 2);
    Out(0x18, 0x44); // sound port 0x10 + 2, and the index moves on
    Out(0x58, 0x55); // sound port 0x50 + 1
    EXPECT_EQ(gMazeBoard.soundRegisters[2], 0x44);
    EXPECT_EQ(gMazeBoard.soundRegisters[8 + 1], 0x55);
    // Each of the two sound-port writes moved the index down one, from 2 to 0. The next write
    // lands in register 0, and the one after it wraps to register 7.
    EXPECT_EQ(gMazeBoard.colourIndex, 0);
    Out(0x0B, 9);
    Out(0x0B, 10); // wraps to register 7
    EXPECT_EQ(gMazeBoard.colour[0], 9);
    EXPECT_EQ(gMazeBoard.colour[7], 10);
    Out(0x05, 0x77);
    EXPECT_EQ(gMazeBoard.colour[5], 0x77);

    Out(0x09, 0xFF);
    EXPECT_EQ(gMazeBoard.split, 0x7E);
    Out(0x0A, 204);
    EXPECT_EQ(gMazeBoard.lineCount, 204);

    // OUT 0x0C clears the expand flip-flop and the shift carry.
    Out(0x19, 0x0C);
    Out(0x0C, 0x09);
    mazeBusWrite(0x0010, 0xF0);
    EXPECT_EQ(gMazeBoard.expandFlip, 1);
    EXPECT_NE(gMazeBoard.shiftCarry, 0);
    Out(0x0C, 0x00);
    EXPECT_EQ(gMazeBoard.expandFlip, 0);
    EXPECT_EQ(gMazeBoard.shiftCarry, 0);

    // The vector goes into every slice with I as its high byte.
    Z80Slice frame[3] = {{100, 1}, {200, 2}, {0, 0}};
    gMazeZ80.sliceList = frame;
    gMazeZ80.i = 0x3F;
    Out(0x0D, 0xF0);
    EXPECT_EQ(frame[0].value, 0x3FF0);
    EXPECT_EQ(frame[1].value, 0x3FF0);
    EXPECT_EQ(frame[2].value, 0);
    gMazeZ80.sliceList = gMazeFrameList;

    // Pattern registers.
    Out(0x78, 0x34);
    Out(0x79, 0x12);
    // A second write to 0x79 gives a high byte of 0x13, from 0x12 and 0x01, rather than replacing
    // the first.
    Out(0x79, 0x01);
    EXPECT_EQ(gMazeBoard.patternSource, 0x1334);
    Out(0x7B, 0x80);
    Out(0x7C, 0x21);
    EXPECT_EQ(gMazeBoard.patternDestination, 0x2180);
}

// Ports 0x78 to 0x7E take source, mode, skip, destination high byte, width and height; the
// transfer has run by the time the last one returns. With destination 0x20 and skip 0x05, width 0
// writes a single 0 at 0x6005, 0x4000 above 0x2005. The source then stands at 0x8001.
TEST_F(MazeBoardTest, PatternTransfers) {
    struct Case {
        const char *name;
        uint8_t mode;
        uint16_t source;
        uint8_t destinationHigh, skip, width, height;
        std::vector<std::pair<uint16_t, uint8_t>> image; // address, byte after the transfer
        uint16_t finalSource, finalDestination;
    };
    const Case cases[] = {
        {"width 0: one row, one write of 0",
         0x20,
         0x8000,
         0x20,
         0x05,
         0,
         0,
         {{0x6005, 0x00}},
         0x8001,
         0x200A},
        {"even width, destination up, source step, skip -2",
         0x24,
         0x8000,
         0x20,
         0xFE,
         2,
         1,
         {{0x60FE, 0x44}, {0x60FF, 0x55}, {0x6100, 0x00}},
         0x8006,
         0x20FE},
        {"odd width with expand: source steps after odd columns",
         0x26,
         0x8000,
         0x20,
         0x10,
         3,
         0,
         {{0x6010, 0x11}, {0x6011, 0x11}, {0x6012, 0x22}, {0x6013, 0x22}, {0x6014, 0xEE}},
         0x8002,
         0x2023},
        {"odd width with flush, destination down",
         0x08,
         0x8000,
         0x20,
         0x30,
         1,
         0,
         {{0x6030, 0x11}, {0x602F, 0x00}, {0x6031, 0xEE}},
         0x8000,
         0x205F},
        {"reverse direction reads at the destination",
         0x01,
         0x0040,
         0x80,
         0x00,
         1,
         0,
         {{0x4040, 0x11}},
         0x0041,
         0x7FFF},
        {"addresses wrap at 16 bits; writes at 0x4000 and up are dropped",
         0x20,
         0x8000,
         0xFF,
         0xFF,
         2,
         0,
         {{0xFFFF, 0xEE}, {0x4000, 0x11}, {0x4001, 0x00}},
         0x8001,
         0x0000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        mazeInitBoard();
        // Source bytes are 0x11 times (i + 1), truncated to a byte: 0x11, 0x22 and so on.
        for (int i = 0; i < 16; ++i)
            gMazeImage[0x8000 + i] = uint8_t(0x11 * (i + 1));
        // Pre-fills each checked address with 0xEE, so an expected 0xEE means the transfer left
        // that byte alone.
        for (const auto &[address, byte] : c.image)
            gMazeImage[address] = 0xEE;
        Out(0x78, uint8_t(c.source));
        Out(0x79, uint8_t(c.source >> 8));
        Out(0x7A, c.mode);
        Out(0x7B, c.skip);
        Out(0x7C, c.destinationHigh);
        Out(0x7D, c.width);
        Out(0x7E, c.height);
        for (const auto &[address, byte] : c.image)
            EXPECT_EQ(hex(gMazeImage[address]), hex(byte))
                << "at " << hex(address >> 8) << hex(address & 255);
        EXPECT_EQ(gMazeBoard.patternSource, c.finalSource);
        EXPECT_EQ(gMazeBoard.patternDestination, c.finalDestination);
    }
}

} // namespace
