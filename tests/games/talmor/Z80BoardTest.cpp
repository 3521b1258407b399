// The Z80 boards: the store path and palette, ports, the OUT 0x1C queue, initialisation, the scheduler
// that runs an emulated frame every second call, the Corvadine and Thuldra input mappings and settings.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cpu/z80/Z80Bus.h"
#include "games/talmor/ClassicInput.h"
#include "games/talmor/ClassicSettings.h"
#include "games/talmor/ClassicSound.h"
#include "games/talmor/ClassicState.h"
#include "games/talmor/M6809Board.h"
#include "games/talmor/SoundBoard.h"
#include "games/talmor/ThuldraSamples.h"
#include "games/talmor/Z80Board.h"

namespace {

uint8_t *const M = MachineMemory;

// A program that counts its interrupts at 0xE100: LD SP,0xF000 ; EI ; JR $, every vector word pointing
// at a routine that increments the count and returns.
std::vector<uint8_t> countingImage() {
    std::vector<uint8_t> image(kMainImageSize, 0);
    const uint8_t main[] = {0x31, 0x00, 0xF0, 0xFB, 0x18, 0xFE};
    std::memcpy(image.data(), main, sizeof main);
    for (int vector : {0x08, 0x0A, 0x0E}) {
        image[size_t(vector)] = 0x00;
        image[size_t(vector) + 1] = 0x01;
    }
    const uint8_t routine[] = {0xF5, 0x3A, 0x00, 0xE1, 0x3C, 0x32, 0x00, 0xE1, 0xF1, 0xC9};
    std::memcpy(image.data() + 0x100, routine, sizeof routine);
    return image;
}

struct Z80Fixture : ::testing::Test {
    std::vector<uint8_t> dat = countingImage();
    std::vector<uint8_t> snd = std::vector<uint8_t>(kSoundImageSize, 0);
    void Start(int game) {
        gClassicGlue = ClassicGlue{};
        gPalRate = 0;
        gPalFrameCounter = 0;
        gSettingsPlayers = 1;
        gConnectedPads = 1;
        gSoundBoardMixMask = -1;
        m6809MachineSetup(game, dat.data(), snd.data());
    }
    static void Store(uint16_t a, uint8_t v) { z80MainBusWrite(gZ80Main, a, v); }
    int Frames(int calls) {
        const int before = M[0xE100];
        uint32_t pads[4] = {};
        uint16_t x[8] = {128, 128, 128, 128, 128, 128, 128, 128},
                 y[8] = {128, 128, 128, 128, 128, 128, 128, 128};
        for (int i = 0; i < calls; ++i)
            RunMachineFrame(gZ80Desc.gameId, pads, x, y);
        return (M[0xE100] - before) / 6;
    }
};

TEST_F(Z80Fixture, StorePathAndPalette) {
    Start(kClassicCorvadine);
    Store(0xFA01, 0x07); // w = 0x107: red 4, green 7, blue 0; entry 0x10
    for (int e : {0x10, 0x90}) {
        EXPECT_EQ(PaletteRed[e], 172);
        EXPECT_EQ(PaletteGreen[e], 255);
        EXPECT_EQ(PaletteBlue[e], 0);
    }
    EXPECT_EQ(M[0xFA01], 0x07);
    struct Case {
        int game;
        uint16_t address;
        bool palette;
        int entry;
    };
    const Case cases[] = {
        {kClassicCorvadine, 0xFAFF, true, ((0xFAFF >> 1) ^ 0x10) & 0x1F},
        {kClassicCorvadine, 0xFB00, false, 0},
        {kClassicThuldra, 0xEF80, true, 64},
        {kClassicThuldra, 0xEC02, true, 65},
        {kClassicThuldra, 0xF000, false, 0},
    };
    for (const Case &c : cases) {
        Start(c.game);
        std::memset(PaletteRed, 0, 256);
        Store(c.address, 0xC0); // red level 3 (with bit 8 from an odd address: 7)
        EXPECT_EQ(M[c.address], 0xC0);
        const int red = std::count_if(PaletteRed, PaletteRed + 256, [](uint8_t v) { return v != 0; });
        EXPECT_EQ(red, c.palette ? (c.game == kClassicCorvadine ? 2 : 1) : 0) << std::hex << c.address;
        if (c.palette) {
            EXPECT_EQ(PaletteRed[c.entry], (c.address & 1) ? 255 : 145) << std::hex << c.address;
        }
    }
    // Stores into ROM are dropped and never reach the palette.
    Start(kClassicThuldra);
    const uint8_t rom = M[0x1234];
    Store(0x1234, uint8_t(rom ^ 0xFF));
    Store(0xDFFF, 0x55);
    EXPECT_EQ(M[0x1234], rom);
    EXPECT_EQ(M[0xDFFF], 0);
}

TEST_F(Z80Fixture, ColourLevels) {
    z80MachineBuildColourTable();
    const int levels[8] = {0, 90, 117, 145, 172, 200, 227, 255};
    for (int v = 0; v < 8; ++v) {
        EXPECT_EQ(Z80ColourTable[v << 6][0], levels[v]);
        EXPECT_EQ(Z80ColourTable[v][1], levels[v]);
        EXPECT_EQ(Z80ColourTable[v << 3][2], levels[v]);
    }
}

TEST_F(Z80Fixture, PortsQueueMusicAndLamps) {
    Start(kClassicCorvadine);
    // IN 7: the last strobe once, then 0.
    z80MachinePortOut(0x1C, 0x5A);
    EXPECT_EQ(z80MachinePortIn(7), 0x5A);
    EXPECT_EQ(z80MachinePortIn(7), 0x00);
    // IN 2: steering + 0x74 with OUT 4 bit 7 set, else the pedal.
    M[0xFC10] = 0xF0;
    M[0xFC11] = 0x2D;
    z80MachinePortOut(4, 0x90);
    EXPECT_EQ(z80MachinePortIn(2), 0x64);
    z80MachinePortOut(4, 0x10);
    EXPECT_EQ(z80MachinePortIn(2), 0x2D);
    // OUT 4: music commands and lamps.
    struct Case {
        uint8_t value;
        uint8_t music;
        std::vector<uint8_t> lamps;
    };
    const Case cases[] = {
        {0x07, 0x17, {0, 0, 0, 0, 0}}, {0x3B, 0, {0, 0, 0, 0, 0}},    {0x15, 0, {0, 0, 0, 0, 0}},
        {0x10, 0, {0, 0, 0, 0, 0x20}}, {0x12, 0, {0, 0, 0x20, 0, 0}}, {0x1A, 0, {0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        gMusicCommand = 0;
        std::memset(gCorvadineLamps, 0, 5);
        z80MachinePortOut(4, c.value);
        EXPECT_EQ(gMusicCommand, c.music) << std::hex << int(c.value);
        EXPECT_EQ(std::vector<uint8_t>(gCorvadineLamps, gCorvadineLamps + 5), c.lamps)
            << std::hex << int(c.value);
        EXPECT_EQ(M[0xFD04], c.value);
    }
    // The mix switch on the strobe, from the byte of port 0x1D.
    z80MachinePortOut(0x1D, 1);
    z80MachinePortOut(0x1C, 0);
    EXPECT_EQ(gSoundBoardMixMask, 0);
    z80MachinePortOut(0x1D, 2);
    z80MachinePortOut(0x1C, 0);
    EXPECT_EQ(gSoundBoardMixMask, -1);

    // 85 strobes fill the queue with 255 bytes at +1..+255; the next bytes are dropped.
    Start(kClassicCorvadine);
    z80MachinePortOut(0x1D, 0x11);
    z80MachinePortOut(0x1E, 0x22);
    z80MachinePortOut(0x1F, 0x33);
    for (int i = 0; i < 85; ++i)
        z80MachinePortOut(0x1C, 0);
    EXPECT_EQ(M[0xFE00], 255);
    EXPECT_EQ(M[0xFE01], 0x11);
    EXPECT_EQ(M[0xFE02], 0x22);
    EXPECT_EQ(M[0xFEFF], 0x33);
    z80MachinePortOut(0x1C, 0);
    EXPECT_EQ(M[0xFE00], 255);
    EXPECT_EQ(M[0xFF00], 0) << "nothing past the queue";
}

TEST_F(Z80Fixture, ThuldraSampleCommandOnlyFromItsOut) {
    gThuldraSounds = ThuldraSoundSet{};
    Start(kClassicThuldra);
    const uint8_t bytes[2] = {0x10, 0x00};
    ASSERT_TRUE(ThuldraSetSample(0x22, bytes, 2, 48000, 16));
    M[0xE61D] = 0x22;
    gZ80Main.outAddress = 0x1000;
    z80MachinePortOut(6, 0x99);
    EXPECT_EQ(gThuldraSounds.head, 0);
    EXPECT_EQ(M[0xFB06], 0x99);
    gZ80Main.outAddress = 0x05BB; // the OUT (0x06),A at 0x05B9
    z80MachinePortOut(6, 0x77);
    EXPECT_EQ(gThuldraSounds.head, 0x22);
    EXPECT_EQ(M[0xFB06], 0x99) << "not stored";
}

TEST_F(Z80Fixture, InitialisationPerGame) {
    dat[0x13BC] = 0xAB;
    dat[0x0662] = 0xCD;
    Start(kClassicCorvadine);
    EXPECT_EQ(gCmosSize, 492);
    EXPECT_EQ(gCmosBase, M + 0xF43A);
    EXPECT_EQ(M[0xF42B], 0xAB);
    EXPECT_EQ(M[0xFC11], 0x2D);
    EXPECT_EQ(M[0xFC10], 0x80);
    EXPECT_EQ(M[0xE100], 6) << "one frame with six interrupts ran";
    EXPECT_EQ(gZ80Main.callHookA, 0x07B8);
    EXPECT_EQ(gZ80Main.callHookB, 0x0173);
    EXPECT_EQ(gSoundBoard.memory[0xF010], 0x38) << "the sound board was reset";
    EXPECT_EQ(gCorvadineDisplayStarted, 0);
    Start(kClassicThuldra);
    EXPECT_EQ(gCmosSize, 28);
    EXPECT_EQ(M[0xE631], 0xCD);
    EXPECT_EQ(M[0xFA03], 0xFF);
    EXPECT_EQ(M[0xE100], 0) << "no frame runs";
    EXPECT_EQ(gZ80Main.callHookA, 0x0121);
    EXPECT_EQ(gZ80Main.callHookB, -1);
    EXPECT_EQ(gThuldraPlayerLatch, 0);
}

TEST_F(Z80Fixture, OneEmulatedFrameEverySecondCall) {
    Start(kClassicCorvadine);
    EXPECT_EQ(Frames(1), 1) << "the first call emulates";
    EXPECT_EQ(Frames(1), 0);
    EXPECT_EQ(Frames(60), 30);
    // At 50 Hz one more every fifth emulated frame: 50 calls emulate 25, and 5 more.
    Start(kClassicThuldra);
    gPalRate = 1;
    EXPECT_EQ(Frames(50), 25 + 5);
}

TEST_F(Z80Fixture, PaletteRestoredAndLatchesCopied) {
    Start(kClassicCorvadine);
    Frames(1);
    const uint8_t red = PaletteRed[0x10];
    PaletteRed[0x10] = 99; // a renderer's change
    M[0xFD1C] = 1, M[0xFD1D] = 2, M[0xFD1E] = 3, M[0xFD1F] = 4;
    Frames(1); // no emulation, but the saved palette comes back
    EXPECT_EQ(PaletteRed[0x10], red);
    EXPECT_EQ(PaletteGreen[33], 255);
    EXPECT_EQ(PaletteBlue[34], 255);
    EXPECT_EQ(PaletteRed[35], 255);
    Frames(1);
    EXPECT_EQ(std::vector<uint8_t>(gSoundBoard.memory + 0x9000, gSoundBoard.memory + 0x9004),
              (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST_F(Z80Fixture, CorvadineInputs) {
    Start(kClassicCorvadine);
    uint32_t pads[4] = {};
    uint16_t x[8] = {128, 128, 128, 128, 128, 128, 128, 128}, y[8] = {128, 128, 128, 128, 128, 128, 128, 128};
    struct Steer {
        uint16_t x;
        uint8_t value;
    };
    // Without a direction in the last mapped word the byte starts at 0; the dead zone leaves it there.
    for (const Steer &s : {Steer{0, 231}, Steer{255, 22}, Steer{120, 0}, Steer{144, 0}, Steer{145, 3}}) {
        x[0] = s.x;
        MapInputs(kClassicCorvadine, pads, x, y);
        EXPECT_EQ(M[0xFC10], s.value) << s.x;
    }
    // The pedal: 255 - y scaled to 45-229; down (0x80) releases it, up (0x40) presses it fully.
    EXPECT_EQ(M[0xFC11], 127 * 184 / 255 + 45);
    pads[0] = 0x40;
    MapInputs(kClassicCorvadine, pads, x, y);
    EXPECT_EQ(M[0xFC11], 229);
    pads[0] = 0x80;
    MapInputs(kClassicCorvadine, pads, x, y);
    EXPECT_EQ(M[0xFC11], 45);
    // The gear toggles on a new press of bit 24; bit 25 pulses bit 2 of 0xFC01 low for 10 frames.
    const uint8_t gear = M[0xFC00] & 0x10;
    pads[0] = 0x1000000;
    MapInputs(kClassicCorvadine, pads, x, y);
    MapInputs(kClassicCorvadine, pads, x, y);
    EXPECT_EQ(M[0xFC00] & 0x10, gear ^ 0x10);
    pads[0] = 0x2000000;
    int low = 0;
    for (int f = 0; f < 12; ++f) {
        MapInputs(kClassicCorvadine, pads, x, y);
        pads[0] = 0;
        low += !(M[0xFC01] & 0x04);
    }
    EXPECT_EQ(low, 10);
}

TEST_F(Z80Fixture, ThuldraInputsAndPlayerLatch) {
    Start(kClassicThuldra);
    uint32_t pads[4] = {0x100 | 0x40000, 0x4000000, 0x20000, 0};
    uint16_t x[8] = {}, y[8] = {};
    M[0xFA00] = 0x20; // a player may join
    MapInputs(kClassicThuldra, pads, x, y);
    EXPECT_EQ(gThuldraPlayerLatch, 1);
    EXPECT_EQ(M[0xE635], 3);
    // Player 1: left (0x1000 after the remap) and fire; player 2: bit 26 becomes bit 20; player 3: bit 17
    // sets bits 21-29, none of which is mapped.
    EXPECT_EQ(M[0xFA01], uint8_t(~(0x08 | 0x10)));
    EXPECT_EQ(M[0xFA00] & 0x40, 0);
    EXPECT_EQ(M[0xFA04], 0xFF);
}

TEST_F(Z80Fixture, SettingsOfTheZ80Games) {
    Start(kClassicCorvadine);
    const ClassicSettings v =
        ClassicSettingsFor(kFrameworkCorvadine, std::vector<uint8_t>(180, 0).data(), false);
    uint8_t s[10] = {7, 60, 1, 1};
    WriteSettingsToCmos(kClassicCorvadine, 0, 25000, 31000, s, 17);
    EXPECT_EQ(std::vector<uint8_t>(M + 0xF432, M + 0xF437), (std::vector<uint8_t>{7, 2, 5, 3, 1}));
    EXPECT_EQ(M[0xFC03] & 0x03, 0x00);
    EXPECT_EQ(gSoundBoardEnable, 1);
    s[1] = 0, s[2] = 0, s[3] = 0;
    WriteSettingsToCmos(kClassicCorvadine, 0, v.bonus, v.additional, s, 17);
    EXPECT_EQ(M[0xFC03] & 0x03, 0x03);
    EXPECT_EQ(gSoundBoardEnable, 0);
    Start(kClassicThuldra);
    struct Case {
        uint8_t s0, s1, byte;
    };
    for (const Case &c : {Case{1, 0, 0xFE}, Case{3, 0, 0xFD}, Case{0, 0, 0xFF}, Case{2, 1, 0xFB}}) {
        const uint8_t t[10] = {c.s0, c.s1};
        WriteSettingsToCmos(kClassicThuldra, 0, 0, 0, t, 17);
        EXPECT_EQ(M[0xFA03], c.byte);
    }
    gThuldraSwitches = 0xFF;
}

} // namespace
