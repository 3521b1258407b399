// The 6809 boards: the setup, the store handlers through the 6809 core's store path, and the blitter.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cpu/cpu8/M6800State.h"
#include "cpu/cpu8/M6809State.h"
#include "games/talmor/ClassicState.h"
#include "games/talmor/M6809Board.h"

namespace {

uint8_t *const M = MachineMemory;

// A program image with recognisable bytes: image offset n holds n's low byte XOR its second byte, the
// word at 0xFFFC (image 0x2FFC) points at 0xE123.
std::vector<uint8_t> patternImage() {
    std::vector<uint8_t> image(kMainImageSize);
    for (size_t n = 0; n < image.size(); ++n)
        image[n] = uint8_t(n ^ (n >> 8) ^ (n >> 16));
    image[0x2FFC] = 0xE1;
    image[0x2FFD] = 0x23;
    return image;
}

// Each setup keeps its images alive (the board reads the program for the program versions).
struct Board {
    std::vector<uint8_t> program = patternImage();
    std::vector<uint8_t> sound = std::vector<uint8_t>(kSoundImageSize, 0);
    explicit Board(int game) { m6809MachineSetup(game, program.data(), sound.data()); }
};

// A store as the CPU does it (the core's store path: image below 0xC000, handlers above).
void cpuStore(uint16_t a, uint8_t v) {
    if (a < 0xC000)
        M[a] = v;
    else
        m6809WriteHandlers[a - 0xC000](a, v);
}
uint8_t cpuRead(uint16_t a) {
    return m6809ReadPages[a >> 11][a];
}

TEST(M6809Board, SetupPlacesImagesWiringAndPatchPoints) {
    struct Case {
        int game;
        int cmosSize;
        uint16_t lineCounter, irqA, irqB;
        uint8_t frameEndLine;
        uint16_t patch;
        uint8_t soundCommand;
    };
    const Case cases[] = {
        {kClassicVexaris, 96, 0xC800, 0xCC00, 0xCC02, 0x00, 0xF662, 0x00},
        {kClassicTalmor, 706, 0xCB00, 0xC80C, 0xC80E, 0x40, 0xF05F, 0x3F},
        {kClassicMorvane, 420, 0xCB00, 0xC80C, 0xC80E, 0x00, 0xF05A, 0x3F},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.game);
        Board board(c.game);
        EXPECT_EQ(gCmosSize, c.cmosSize);
        EXPECT_EQ(m6809State.lineCounter, M + c.lineCounter);
        EXPECT_EQ(m6809State.irqControlA, M + c.irqA);
        EXPECT_EQ(m6809State.irqControlB, M + c.irqB);
        EXPECT_EQ(M[c.irqA], 1);
        EXPECT_EQ(M[c.irqA + 0x20], 1);
        for (int line = 0; line < 256; ++line) {
            const int expected = line == c.frameEndLine ? 1 : (line % 0x40 == 0 ? 2 : 0);
            ASSERT_EQ(m6809LineCodes[line], expected) << line;
        }
        // The patch point is armed with its former byte kept; the PC comes from 0xFFFC, not 0xFFFE.
        EXPECT_EQ(M[c.patch], 0x01);
        EXPECT_EQ(m6809State.patchSavedByte, board.program[c.patch - 0xD000]);
        EXPECT_EQ(m6809State.pc, 0xE123);
        EXPECT_EQ(m6809State.cc, 0x50);
        EXPECT_EQ(m6809State.machineType, c.game);
        EXPECT_EQ(m6800Command, c.soundCommand);
        EXPECT_EQ(BlitterSizeXor, 4);
        // Program image offset n at block 0xD000 + n (the patch point and Vexaris' patches excepted).
        EXPECT_EQ(M[0xD000 + 0x1234], board.program[0x1234]);
        EXPECT_EQ(M[0x10000 + 0x5678], board.program[0x3000 + 0x5678]);
        EXPECT_EQ(M[0x453FF], board.program[0x383FF]);
    }
}

TEST(M6809Board, SetupCopiesCmosDefaultsSoundImageAndVexarisPatches) {
    Board vexaris(kClassicVexaris);
    EXPECT_EQ(0, std::memcmp(M + 0xC400, vexaris.program.data() + 0x3000, 0x400));
    EXPECT_EQ(M[0xE7C5], 0x27);
    EXPECT_EQ(M[0xE7C6], 0xFC);
    EXPECT_EQ(M[0x134DE], 0xAF);
    EXPECT_EQ(M[0x134DF], 0xB4);
    Board talmor(kClassicTalmor);
    EXPECT_EQ(0, std::memcmp(M + 0xCC00, talmor.program.data() + 0xC000, 0x400));
    // Stores to the CMOS keep all 8 bits.
    cpuStore(0xCD40, 0xA7);
    EXPECT_EQ(M[0xCD40], 0xA7);

    // Sound images: 4 KB at 0xF000 (0xB000-0xEFFF cleared), or Morvane's 20 KB at 0xB000.
    std::vector<uint8_t> program = patternImage(), sound(kSoundImageSize);
    for (size_t i = 0; i < sound.size(); ++i)
        sound[i] = uint8_t(i * 7 + 1);
    std::memset(m6800Image + 0xB000, 0xEE, 0x5000);
    m6809MachineSetup(kClassicTalmor, program.data(), sound.data());
    EXPECT_EQ(m6800Image[0xC000], 0);
    EXPECT_EQ(0, std::memcmp(m6800Image + 0xF000, sound.data(), 0x1000));
    m6809MachineSetup(kClassicMorvane, program.data(), sound.data());
    EXPECT_EQ(0, std::memcmp(m6800Image + 0xB000, sound.data(), 0x5000));
}

TEST(M6809Board, PaletteStores) {
    Board board(kClassicTalmor);
    struct Case {
        uint16_t address;
        uint8_t value;
        int entry;
        uint8_t r, g, b;
    };
    const Case cases[] = {
        {0xC000, 0x07, 0, 255, 0, 0},      {0xC000, 0xC0, 0, 0, 0, 218},  {0xC000, 0x38, 0, 0, 255, 0},
        {0xC00F, 0xFF, 15, 255, 255, 218}, {0xC005, 0x49, 5, 36, 36, 72}, {0xC10F, 0x00, 15, 0, 0, 0},
    };
    for (const Case &c : cases) {
        cpuStore(c.address, c.value);
        EXPECT_EQ(M[c.address], c.value);
        EXPECT_EQ(PaletteRed[c.entry], c.r) << std::hex << c.address;
        EXPECT_EQ(PaletteGreen[c.entry], c.g) << std::hex << c.address;
        EXPECT_EQ(PaletteBlue[c.entry], c.b) << std::hex << c.address;
    }
    // Bytes 16-255 of a mirror are plain bytes.
    cpuStore(0xC020, 0x3F);
    EXPECT_EQ(M[0xC020], 0x3F);
}

TEST(M6809Board, PiaSelectorsAndTalmorPlayerChoice) {
    Board board(kClassicTalmor);
    M[0xC824] = 0x11; // player 1's input copy
    M[0xC834] = 0x22; // player 2's
    M[0xC814] = 0x33;
    struct Step {
        uint16_t address;
        uint8_t value;
        uint8_t shown;    // what 0xC804 then reads
        uint8_t selector; // 0xC8F4
    };
    const Step steps[] = {
        {0xC805, 0x00, 0x33, 0x10}, // direction register selected: the direction copy shows
        {0xC804, 0x44, 0x44, 0x10}, // a data store with direction selected goes to D and D + 0x10
        {0xC807, 0x0C, 0x44, 0x10}, // 0xC805 bit 2 clear: no choice of player yet
        {0xC805, 0x04, 0x11, 0x20}, // bit 3 of 0xC807 set: player 1 stays
        {0xC807, 0x34, 0x22, 0x30}, // bit 3 clear: player 2
        {0xC807, 0x3C, 0x11, 0x20}, // bit 3 set: player 1
        {0xC804, 0x99, 0x11, 0x20}, // an input port ignores data stores
    };
    for (const Step &s : steps) {
        cpuStore(s.address, s.value);
        EXPECT_EQ(M[0xC804], s.shown) << std::hex << s.address << " " << int(s.value);
        EXPECT_EQ(M[0xC8F4], s.selector) << std::hex << s.address << " " << int(s.value);
    }
    EXPECT_EQ(M[0xC814], 0x44);
    // With 0xC807 clear of bit 3, selecting 0xC804's data register shows player 2.
    cpuStore(0xC807, 0x04);
    cpuStore(0xC805, 0x04);
    EXPECT_EQ(M[0xC8F4], 0x30);
    EXPECT_EQ(M[0xC804], 0x22);
}

TEST(M6809Board, SoundPortTakesCommandsOnChangesFromIdle) {
    struct Step {
        uint8_t value;
        uint8_t command, next;
    };
    Board board(kClassicTalmor);
    cpuStore(0xC80F, 0x04);
    const Step steps[] = {
        {0xFF, 0x3F, 0x3F}, // the previous value was not idle: no command
        {0x0A, 0x0A, 0x3F}, // a change from idle: taken
        {0x0B, 0x0A, 0x3F}, // no idle in between: nothing
    };
    m6800Command = 0x3F;
    m6800NextCommand = 0x3F;
    for (const Step &s : steps) {
        cpuStore(0xC80E, s.value);
        EXPECT_EQ(M[0xC80E], s.value);
        EXPECT_EQ(M[0xC82E], s.value);
        EXPECT_EQ(m6800Command, s.command) << int(s.value);
        EXPECT_EQ(m6800NextCommand, s.next) << int(s.value);
    }
    // 0x3F then 0x0B while 0x0A is still waiting: the second slot.
    m6800Command = 0x0A;
    cpuStore(0xC80E, 0x3F);
    cpuStore(0xC80E, 0x0B);
    EXPECT_EQ(m6800Command, 0x0A);
    EXPECT_EQ(m6800NextCommand, 0x0B);

    // With the direction register selected the same stores set only the direction value.
    Board again(kClassicTalmor);
    cpuStore(0xC80F, 0x00);
    m6800Command = 0x3F;
    cpuStore(0xC80E, 0xFF);
    cpuStore(0xC80E, 0x0A);
    EXPECT_EQ(m6800Command, 0x3F);
    EXPECT_EQ(M[0xC81E], 0x0A);
    EXPECT_EQ(M[0xC80E], 0x0A);
}

TEST(M6809Board, RomBanks) {
    Board talmor(kClassicTalmor);
    cpuStore(0x0000, 0x5C);
    cpuStore(0xC9FF, 0x01); // any address of the window sets the register at 0xC900
    EXPECT_EQ(M[0xC900], 0x01);
    EXPECT_EQ(cpuRead(0x0000), M[0x10000]);
    EXPECT_EQ(cpuRead(0x8FFF), M[0x18FFF]);
    EXPECT_EQ(cpuRead(0x9000), M[0x9000]);
    cpuStore(0x0000, 0x6D); // stores still reach the RAM
    EXPECT_EQ(cpuRead(0x0000), M[0x10000]);
    cpuStore(0xC900, 0x00);
    EXPECT_EQ(cpuRead(0x0000), 0x6D);

    Board vexaris(kClassicVexaris);
    struct Case {
        uint8_t value;
        uint32_t shown; // block offset that 0xC000 reads
    };
    const Case cases[] = {{0x09, 0x10400}, {0x02, 0x11400}, {0x03, 0x12400},
                          {0x06, 0x13400}, {0x04, 0x13400}, {0x00, 0xC000}};
    M[0xC000] = 0x77;
    for (const Case &c : cases) {
        cpuStore(0xD000, c.value);
        EXPECT_EQ(cpuRead(0xC000), M[c.shown]) << int(c.value);
        EXPECT_EQ(cpuRead(0xCFFF), M[c.shown + 0xFFF]) << int(c.value);
    }
    EXPECT_EQ(M[0xD000], vexaris.program[0]) << "the bank value is not kept in the block";
}

TEST(M6809Board, StoreMapsPerGame) {
    struct Case {
        int game;
        uint16_t address;
        bool kept; // the store reaches the block
    };
    const Case cases[] = {
        {kClassicVexaris, 0xC400, true},  {kClassicVexaris, 0xCA00, false}, {kClassicVexaris, 0xD001, false},
        {kClassicVexaris, 0xE000, false}, {kClassicTalmor, 0xC400, false},  {kClassicTalmor, 0xCD00, true},
        {kClassicTalmor, 0xD000, false},  {kClassicTalmor, 0xCB10, false},  {kClassicMorvane, 0xD000, true},
        {kClassicMorvane, 0xDFFF, true},  {kClassicMorvane, 0xE000, false}, {kClassicMorvane, 0xFFFF, false},
    };
    for (const Case &c : cases) {
        Board board(c.game);
        const uint8_t before = M[c.address];
        const uint8_t value = uint8_t(before ^ 0x5A);
        cpuStore(c.address, value);
        EXPECT_EQ(M[c.address], c.kept ? value : before) << c.game << " " << std::hex << c.address;
    }
}

TEST(M6809Board, ProgramVersions) {
    Board board(kClassicTalmor);
    std::vector<uint8_t> top(M + 0xF000, M + 0x10000);
    EXPECT_EQ(m6809LoadProgramVersion(1), 1);
    EXPECT_EQ(M[0xD000], board.program[0xC400]);
    EXPECT_EQ(M[0xEFFF], board.program[0xC400 + 0x1FFF]);
    EXPECT_EQ(M[0x10000], board.program[0xF400]);
    EXPECT_EQ(M[0x18FFF], board.program[0x183FF]);
    EXPECT_EQ(0, std::memcmp(top.data(), M + 0xF000, top.size()))
        << "0xF000-0xFFFF and the armed points stay";
    EXPECT_EQ(M[0xF05F], 0x01);
    EXPECT_EQ(m6809LoadProgramVersion(0), 1);
    EXPECT_EQ(M[0xD000], board.program[0]);
    EXPECT_EQ(M[0x10000], board.program[0x3000]);
}

// ---- blitter ----

struct BlitCase {
    const char *name;
    uint8_t control;
    uint8_t solid;
    std::vector<uint8_t> source; // at 0xA000 (block), stride 1
    std::vector<uint8_t> before; // destination bytes at 0x2000, stride 1
    std::vector<uint8_t> after;
};

void runBlit(uint8_t control, uint16_t source, uint16_t destination, int width, int height,
             uint8_t solid = 0) {
    cpuStore(0xCA01, solid);
    cpuStore(0xCA02, uint8_t(source >> 8));
    cpuStore(0xCA03, uint8_t(source));
    cpuStore(0xCA04, uint8_t(destination >> 8));
    cpuStore(0xCA05, uint8_t(destination));
    cpuStore(0xCA06, uint8_t(width ^ 4));
    cpuStore(0xCA07, uint8_t(height ^ 4));
    cpuStore(0xCA00, control);
}

TEST(M6809Blitter, EightModesOnOneRow) {
    const BlitCase cases[] = {
        {"copy", 0x00, 0, {0x30, 0x05, 0x00}, {0x57, 0x57, 0x57}, {0x30, 0x05, 0x00}},
        {"transparent copy", 0x08, 0, {0x30, 0x05, 0x00}, {0x57, 0x57, 0x57}, {0x37, 0x55, 0x57}},
        {"solid fill", 0x10, 0x9A, {0x30, 0x05, 0x00}, {0x57, 0x57, 0x57}, {0x9A, 0x9A, 0x9A}},
        {"transparent solid", 0x18, 0x9A, {0x30, 0x05, 0x00}, {0x57, 0x57, 0x57}, {0x97, 0x5A, 0x57}},
        {"shifted copy", 0x20, 0, {0x12, 0x34, 0x56}, {0xFF, 0xFF, 0xFF}, {0x01, 0x23, 0x45}},
        {"shifted transparent copy", 0x28, 0, {0x10, 0x04, 0x00}, {0x77, 0x77, 0x77}, {0x71, 0x77, 0x47}},
        {"shifted solid fill", 0x30, 0x9A, {0x12, 0x34, 0x56}, {0xFF, 0xFF, 0xFF}, {0x0A, 0x9A, 0x9A}},
        {"shifted transparent solid", 0x38, 0x9A, {0x10, 0x04, 0x00}, {0x77, 0x77, 0x77}, {0x7A, 0x77, 0x97}},
    };
    for (const BlitCase &c : cases) {
        SCOPED_TRACE(c.name);
        Board board(kClassicTalmor);
        std::memcpy(M + 0xA000, c.source.data(), c.source.size());
        std::memcpy(M + 0x2000, c.before.data(), c.before.size());
        m6809State.cycles = 1000;
        runBlit(c.control, 0xA000, 0x2000, int(c.before.size()), 1, c.solid);
        EXPECT_EQ(std::vector<uint8_t>(M + 0x2000, M + 0x2000 + c.after.size()), c.after);
        EXPECT_EQ(m6809State.cycles, 1000 - int(c.before.size()));
    }
}

TEST(M6809Blitter, MasksStridesSourceAreaAndCharge) {
    Board board(kClassicTalmor);
    // Both strides 0x100 from the ROM area: block bytes 0x11000 and 0x11100 to D and D + 0x100.
    M[0x11000] = 0xAB;
    M[0x11100] = 0xCD;
    M[0x1000] = 0x11; // RAM under the bank: not the source
    m6809State.cycles = 100;
    runBlit(0x03, 0x1000, 0x3010, 2, 1);
    EXPECT_EQ(M[0x3010], 0xAB);
    EXPECT_EQ(M[0x3110], 0xCD);
    EXPECT_EQ(m6809State.cycles, 98);

    // A rectangle 2 bytes wide and 2 lines high: rows move one line down.
    for (int i = 0; i < 4; ++i)
        M[0xA000 + (i / 2) + 0x100 * (i % 2)] = uint8_t(0x10 + i);
    runBlit(0x03, 0xA000, 0x4020, 2, 2);
    EXPECT_EQ(M[0x4020], 0x10);
    EXPECT_EQ(M[0x4120], 0x11);
    EXPECT_EQ(M[0x4021], 0x12);
    EXPECT_EQ(M[0x4121], 0x13);

    // Stride 1: consecutive bytes, rows following on.
    M[0xA100] = 1, M[0xA101] = 2, M[0xA102] = 3, M[0xA103] = 4;
    runBlit(0x00, 0xA100, 0x5000, 2, 2);
    EXPECT_EQ(std::vector<uint8_t>(M + 0x5000, M + 0x5004), (std::vector<uint8_t>{1, 2, 3, 4}));

    // Pixel masks: bit 7 keeps the high pixel, bit 6 the low one, both keep everything but still charge.
    struct Mask {
        uint8_t control;
        uint8_t after;
    };
    for (const Mask &m : {Mask{0x80, 0x5E}, Mask{0x40, 0xE5}, Mask{0xC0, 0x55}, Mask{0xC4, 0x55}}) {
        M[0xA200] = 0xEE;
        M[0x6000] = 0x55;
        m6809State.cycles = 50;
        runBlit(m.control, 0xA200, 0x6000, 1, 1);
        EXPECT_EQ(M[0x6000], m.after) << std::hex << int(m.control);
        EXPECT_EQ(m6809State.cycles, (m.control & 0x04) ? 48 : 49);
    }

    // Size 0 (a register holding 4): nothing written, nothing charged.
    M[0x7000] = 0x42;
    m6809State.cycles = 10;
    runBlit(0x10, 0xA000, 0x7000, 0, 5, 0xFF);
    runBlit(0x10, 0xA000, 0x7000, 5, 0, 0xFF);
    EXPECT_EQ(M[0x7000], 0x42);
    EXPECT_EQ(m6809State.cycles, 10);

    // Stores to 0xCA01-0xCAFF never start a blit.
    cpuStore(0xCA05, 0x00);
    cpuStore(0xCAFF, 0x10);
    EXPECT_EQ(M[0x7000], 0x42);
}

TEST(M6809Blitter, LargestSlowBlitChargesTheWideCounter) {
    Board board(kClassicTalmor);
    m6809State.cycles = 200;
    runBlit(0x14, 0xA000, 0x0000, 255, 255, 0x11);
    EXPECT_EQ(m6809State.cycles, 200 - 2 * 255 * 255) << "no wrap into free cycles";
}

TEST(M6809Blitter, ClipLimits) {
    {
        Board talmor(kClassicTalmor);
        M[0x97FF] = 0;
        M[0x9800] = 0;
        M[0x9801] = 0;
        runBlit(0x10, 0xA000, 0x97FF, 3, 1, 0x77);
        EXPECT_EQ(M[0x97FF], 0x77);
        EXPECT_EQ(M[0x9800], 0);
        EXPECT_EQ(M[0x9801], 0);
    }
    {
        Board morvane(kClassicMorvane);
        M[0xC900] = 0x04;
        M[0x73FF] = 0, M[0x7400] = 0;
        runBlit(0x10, 0xA000, 0x73FF, 2, 1, 0x66);
        EXPECT_EQ(M[0x73FF], 0x66);
        EXPECT_EQ(M[0x7400], 0);
        M[0xC900] = 0x00;
        // Up to 0xDFFF straight into the block, device bytes included, without their handlers.
        const uint8_t palette = M[0xC000];
        runBlit(0x10, 0xA000, 0xC000, 1, 1, 0x3F);
        EXPECT_EQ(M[0xC000], 0x3F);
        EXPECT_EQ(PaletteRed[0], m6809Red(palette));
        const uint8_t rom = M[0xE000];
        runBlit(0x10, 0xA000, 0xDFFF, 2, 1, 0x12);
        EXPECT_EQ(M[0xDFFF], 0x12);
        EXPECT_EQ(M[0xE000], rom);
    }
}

TEST(M6809Blitter, ShiftedBlitOverItsOwnOutput) {
    Board board(kClassicTalmor);
    // Source and destination are the same bytes: prev is read again after each store.
    M[0x9100] = 0x12;
    M[0x9101] = 0x34;
    runBlit(0x20, 0x9100, 0x9100, 2, 1);
    EXPECT_EQ(M[0x9100], 0x01);
    EXPECT_EQ(M[0x9101], 0x13) << "prev is the stored 0x01, not the original 0x12";
}

} // namespace
