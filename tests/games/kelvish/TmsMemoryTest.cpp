// The board's memory: pools and pages per board, which family each page writes through, the field readers
// and writers against an independent bit array, and accesses at page and pool ends.
#include <random>

#include "KelvishBoardFixture.h"

using TmsMemory = KelvishBoardFixture;

TEST_F(TmsMemory, PoolsAndPagesPerBoard) {
    struct Case {
        int game;
        size_t mainPages, videoPages;
        uint32_t paletteStart;
    };
    // Program 17 pages (the end page included), RAM 3 or 9 (type 2 and 3 RAM claims the CMOS page), CMOS,
    // I/O, DMA, input and the filler page; video RAM 0-8 and two palette pages.
    const Case cases[] = {{0, 25, 11, 0x01800000}, {1, 30, 11, 0x01800000}, {2, 30, 11, 0x01880000}};
    for (const Case &c : cases) {
        Boot(c.game);
        const TmsBoard &b = gTmsBoard;
        EXPECT_EQ(b.mainPoolBytes / kTmsPageBytes, c.mainPages) << "game " << c.game;
        EXPECT_EQ(b.videoPoolBytes / kTmsPageBytes, c.videoPages) << "game " << c.game;
        for (uint32_t p = 0; p <= 8; ++p)
            EXPECT_EQ(b.pageTable[p], b.videoRam + p * kTmsPageBytes) << "video page " << p;
        EXPECT_EQ(b.pageTable[c.paletteStart >> 19], b.videoRam + 9 * kTmsPageBytes);
        EXPECT_EQ(b.pageTable[0x08000000 >> 19], b.filler);
        EXPECT_EQ(b.writePages[0x08000000 >> 19], b.discard) << "direct writes never reach the filler";
        EXPECT_EQ(b.writePages[0xFF800000 >> 19], b.discard) << "nor the program ROM";
        EXPECT_EQ(Read(0x08000000, 32), 0xFFFFFFFFu);
        EXPECT_EQ(b.pageTable[0x01400000 >> 19], b.pageTable[kTmsCmosPage]);
        EXPECT_EQ(record.logs.size(), 3u) << "two pool lines and the missing program";
    }
}

TEST_F(TmsMemory, WriteFamiliesPerBoard) {
    enum Expect { Stored, Ignored, LandsAt };
    struct Case {
        int game;
        uint32_t addr, size, value;
        Expect expect;
        uint32_t at; // where the value is read back (LandsAt)
    };
    const Case cases[] = {
        {0, 0x01000040, 16, 0x1234, Stored, 0},
        {1, 0x013FFFF0, 16, 0x1234, Stored, 0},
        {0, 0x01400100, 32, 0xCAFEF00D, Stored, 0}, // CMOS window
        {0, 0x01000040, 6, 0x3F, Ignored, 0},       // plain pages ignore 6 and 7 bits
        {0, 0x01000040, 7, 0x7F, Ignored, 0},
        {0, 0x08000000, 16, 0x1234, Ignored, 0}, // unmapped
        {0, 0xFF800100, 16, 0x1234, Ignored, 0}, // program ROM
        {1, 0xFF800100, 16, 0x1234, Ignored, 0},
        {1, 0x01480000, 16, 0x1234, Ignored, 0},     // protected on type 2
        {1, 0x01600000, 32, 0x12345678, Ignored, 0}, // input words
        {2, 0x0187FF80, 32, 0x12345678, Ignored, 0},
        {0, 0x01C00000, 16, 0x1234, Ignored, 0},
        {0, 0x01810020, 16, 0x7C1F, LandsAt, 0x01800020}, // type 1 palette is mirrored
        {1, 0x01810020, 16, 0x7C1F, LandsAt, 0x01810020},
        {2, 0x01880020, 16, 0x03E0, LandsAt, 0x01880020},
        {2, 0x01A00040, 16, 0x0123, LandsAt, 0x01A80040}, // type 3 DMA mirror
        {1, 0x01A80040, 16, 0x0123, LandsAt, 0x01A80040},
        {0, 0x01A80040, 8, 0x5A, LandsAt, 0x01A80040},
        {0, 0x01A80044, 4, 0x7, LandsAt, 0x01A80044},
        {0, 0x01A80040, 2, 0x3, Ignored, 0},              // DMA pages take nibbles and up only
        {0, 0xC0000070, 16, 290, LandsAt, 0xC0000070},    // VTOTAL through the dispatcher
        {1, 0x00200000, 16, 0xBEEF, LandsAt, 0x00200000}, // plain upper view of video RAM
        {0, 0x00200000, 16, 0xBEEF, Ignored, 0},
    };
    for (const Case &c : cases) {
        Boot(c.game);
        const uint32_t read = c.expect == LandsAt ? c.at : c.addr;
        const uint32_t before = Read(read, c.size);
        Write(c.addr, c.size, c.value);
        const uint32_t after = Read(read, c.size);
        const std::string what = "game " + std::to_string(c.game) + " address " + std::to_string(c.addr);
        if (c.expect == Ignored) {
            EXPECT_EQ(after, before) << what;
        } else {
            EXPECT_EQ(after, c.value) << what;
        }
        if (c.expect == LandsAt && c.at != c.addr && c.game == 0) {
            EXPECT_EQ(Read(c.addr, c.size), 0u) << what << ": the mirror holds nothing of its own";
        }
    }
    Boot(0);
    EXPECT_EQ(Read(0x08000000, 32), 0xFFFFFFFFu) << "the filler stays 0xFF";
}

TEST_F(TmsMemory, PaletteNibblesKeepTheirNeighbour) {
    // A nibble written through the first board's palette mirror keeps the other nibble of the byte it lands
    // on; the other boards have no mirror.
    struct Case {
        int game;
        uint32_t byteAddr; // where the byte lives
        uint8_t before;
        uint32_t writeAddr, nibble;
        uint8_t after;
    };
    const Case cases[] = {
        {0, 0x01801600, 0x60, 0x01811600, 0x3, 0x63}, // low nibble through the mirror
        {0, 0x01801600, 0x05, 0x01811604, 0xA, 0xA5}, // high nibble through the mirror
        {0, 0x01801600, 0x60, 0x01801600, 0x3, 0x63}, // no mirror
        {1, 0x01811600, 0x60, 0x01811600, 0x3, 0x63}, // the second board has no mirror
    };
    for (const Case &c : cases) {
        Boot(c.game);
        Poke(c.byteAddr, 8, c.before);
        Write(c.writeAddr, 4, c.nibble);
        EXPECT_EQ(Read(c.byteAddr, 8), c.after)
            << "game " << c.game << " write at " << std::hex << c.writeAddr;
    }
}

TEST_F(TmsMemory, ReaderAndWriterEdges) {
    Boot(1);
    const uint32_t ram = 0x01000000;
    Poke(ram, 8, 0x40);
    EXPECT_EQ(tmsRead(ram, 7, true), uint32_t(-64));
    Poke(ram, 8, 0x02);
    EXPECT_EQ(tmsRead(ram, 2, true), uint32_t(-2));
    Poke(ram, 32, 0x00ABCDEF);
    EXPECT_EQ(tmsRead(ram + 3, 16, false), (0x00ABCDEFu >> 3) & 0xFFFF);
    EXPECT_EQ(tmsRead(ram + 3, 16, true), uint32_t(int32_t(int16_t((0x00ABCDEFu >> 3) & 0xFFFF))));
    Poke(ram, 32, 0xFFFFFFFF);
    Write(ram + 5, 16, 0);
    EXPECT_EQ(Read(ram, 8), 0x1Fu) << "bits 0-4 of the first byte kept";
    EXPECT_EQ(Read(ram + 16, 8), 0xE0u) << "bits 5-7 of the third byte kept";
    Poke(ram, 8, 0xFF);
    Write(ram + 3, 8, 0x12);
    EXPECT_EQ(Read(ram, 8), 0x12u) << "an 8-bit write at a bit offset stores the containing byte";
    Poke(ram, 8, 0xA5);
    Write(ram + 4, 4, 0x3);
    EXPECT_EQ(Read(ram, 8), 0x35u);

    // Video RAM: doubled layout, colour bytes from the colour register unless colour hold is on.
    uint8_t *video = gTmsBoard.videoRam;
    Write(0x01A80080, 16, 0x1C2D); // DMA PALETTE: the colour register
    Write(0x40, 8, 0x77);
    EXPECT_EQ(video[16], 0x77);
    EXPECT_EQ(video[17], 0x2D);
    Write(0x80, 16, 0xBBAA);
    EXPECT_EQ(video[32], 0xAA);
    EXPECT_EQ(video[33], 0x2D);
    EXPECT_EQ(video[34], 0xBB);
    EXPECT_EQ(video[35], 0x1C);
    EXPECT_EQ(tmsRead(0x80, 16, true), 0xFFFFBBAAu) << "sign-extending reads see the pixel bytes";
    tmsWriteLatch(0x20);
    tmsWriteLatch(0x00); // bit 5 cleared: colour hold
    Write(0x01A80080, 16, 0x0101);
    Write(0x40, 8, 0x66);
    EXPECT_EQ(video[16], 0x66);
    EXPECT_EQ(video[17], 0x2D) << "colour hold keeps the colour byte";

    // Field sizes without handlers keep the previous table and reader.
    tmsSetFieldSize0(8);
    const TmsWriteFn *table8 = em_field[0].writeTable;
    const TmsReadFn read8 = em_field[0].read;
    tmsSetFieldSize0(5);
    EXPECT_EQ(em_field[0].writeTable, table8);
    EXPECT_EQ(em_field[0].read, read8);
    EXPECT_EQ(em_field[0].size, 5u);
}

TEST_F(TmsMemory, FieldsAgreeWithABitArrayAcrossAPageEnd) {
    Boot(1);
    // 256 bytes of RAM around the end of the first RAM page, modelled as an LSB-first bit array.
    const uint32_t base = 0x01080000 - 128 * 8;
    std::vector<uint8_t> model(256, 0);
    auto modelRead = [&](uint32_t bit, uint32_t size) {
        uint32_t v = 0;
        for (uint32_t i = 0; i < size; ++i)
            v |= uint32_t((model[(bit + i) / 8] >> ((bit + i) % 8)) & 1) << i;
        return v;
    };
    auto modelWrite = [&](uint32_t bit, uint32_t size, uint32_t value) {
        for (uint32_t i = 0; i < size; ++i) {
            uint8_t &byte = model[(bit + i) / 8];
            const uint8_t m = uint8_t(1u << ((bit + i) % 8));
            byte = uint8_t((value >> i) & 1 ? byte | m : byte & ~m);
        }
    };
    std::mt19937 rng(1234);
    const uint32_t writable[] = {1, 2, 4, 8, 16, 32};
    for (int step = 0; step < 20000; ++step) {
        const uint32_t size = writable[rng() % 6];
        uint32_t bit = rng() % (256 * 8 - 40);
        if (size == 4)
            bit &= ~3u;
        if (size == 8)
            bit &= ~7u;
        const uint32_t value = uint32_t(rng()) & (size == 32 ? 0xFFFFFFFFu : (1u << size) - 1);
        Write(base + bit, size, value);
        modelWrite(bit, size, value);
        for (uint32_t rsize = 1; rsize <= 32; ++rsize) {
            const uint32_t at = rng() % (256 * 8 - 40);
            const uint32_t want = modelRead(at, rsize);
            ASSERT_EQ(tmsRead(base + at, rsize, false), want) << "size " << rsize << " at bit " << at;
            if (tmsFieldSizeIndex(rsize) >= 0 && rsize != 32 && rsize >= 6) {
                const uint32_t sign = 1u << (rsize - 1);
                const uint32_t extended = (want & sign) ? want | ~((sign << 1) - 1) : want;
                ASSERT_EQ(tmsRead(base + at, rsize, true), extended) << "signed size " << rsize;
            }
        }
    }
}

TEST_F(TmsMemory, AccessesAtPageAndPoolEndsStayInside) {
    for (int g = 0; g < 3; ++g) {
        Boot(g);
        const sTmsBoardConfig &c = gTmsBoard.config;
        // The last bits of the filler page, of the palette (the video pool's end) and of video RAM.
        const uint32_t ends[] = {kTmsFillerAddress + 0x7FFFF8, c.paletteEnd - 8, kTmsVideoRamEnd - 8,
                                 c.ramEnd - 8, 0xFFFFFFF0};
        for (uint32_t a : ends) {
            for (uint32_t size : {8u, 16u, 32u}) {
                (void)tmsRead(a, size, false);
                (void)tmsRead(a + 3, size, true);
                Write(a + 3, size, 0x5A5A5A5A);
                tmsDirectWrite32(a, 0x12345678);
                (void)tmsDirectRead32(a);
            }
        }
        EXPECT_EQ(Read(0x08000000, 32), 0xFFFFFFFFu) << "game " << g;
        EXPECT_EQ(Read(kTmsFillerAddress + 0x7FFFE0, 32), 0xFFFFFFFFu) << "game " << g;
    }
}
