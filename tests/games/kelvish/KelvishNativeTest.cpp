// The native object-list walk and DMA queue, the first game's blit set-up and the list sort, on object
// records built in game RAM and entered by a CALLA placed away from the hooks.
#include "KelvishHooksFixture.h"

using namespace tms;

namespace {

// The driver is a CALLA of a 16-bit opcode and a 32-bit address followed by a NOP, so the call
// returns to kDriver + 48, where Call stops.
constexpr uint32_t kDriver = 0xFFB00000; // CALLA target; returns to kDriver + 48
// Bit address of the DMA queue. The walk leaves A1 192 bits lower for each blit it queues, which
// is six 32-bit words.
constexpr uint32_t kQueue = 0x010A0000;
// Object records sit 0x1000 bits apart from here, so record i starts at kObjects + i * 0x1000.
constexpr uint32_t kObjects = 0x01080000;

// Packs x into the low 16 bits and y into the high 16 bits. A negative x keeps only its low 16
// bits, so XY(-4, 0) is 0x0000FFFC.
uint32_t XY(int x, int y) {
    return (uint32_t(x) & 0xFFFF) | (uint32_t(y) << 16);
}

// The test's view of one object record. Place writes each field to a fixed bit offset, with
// position and velocity as 16.16 fixed point whose whole part is the high half.
struct Object {
    int x, y;       // whole pixels
    int vx = 0;     // whole pixels a frame
    uint32_t flags; // bit 0: no screen offset; bit 1: not one blit; bit 5: skipped
    uint32_t word0; // OFFSET in X, CONTROL in Y
    uint32_t source;
    int w, h;
    uint32_t paletteColour = 0;
    uint32_t scales = XY(0x100, 0x100);
    uint32_t parts = 0;
};

// One part-list entry. PlaceParts writes each entry 112 bits after the one before it and ends the
// list with a zero source word.
struct Part {
    uint32_t source;
    int w, h;
    uint16_t control;
    int dx, dy;
};

} // namespace

class KelvishNative : public KelvishHooksFixture {
protected:
    // Boots game g with a program that calls `target` from kDriver, and sets the DMA queue and window.
    void Start(int g, uint32_t target) {
        TmsRomImage rom;
        TmsAssembler a(kDriver);
        a.Calla(target);
        a.Word(0x0300); // NOP
        rom.Place(a);
        Install(g, &rom);
        Poke(Var(kAddrBlitEnable), 16, 1);
        // A1 and B14 both start at the queue's base. ThreeObjectListBecomesBlitsInBothGames
        // expects A1 to move down from here.
        A(1) = kQueue;
        B(14) = kQueue;
        B(11) = g == 2 ? 0x01A000C0 : 0x01A800C0; // the third game writes through the mirror block
        B(12) = g == 2 ? 0x00080000 : 0;
        B(13) = 0;
        B(0) = 0;
        // A14 and A13 are the window's near and far corners, (0, 0) and (400, 254), which
        // WindowEdges and FirstGameClipping count on.
        A(14) = XY(0, 0);
        A(13) = XY(400, 254);
        A(4) = XY(8, 4);
        A(5) = XY(2, 1);
        // This holds the same XY(2, 1) as A5. They are the +2 and +1 in the first expected blit of
        // ThreeObjectListBecomesBlitsInBothGames.
        Poke(g == 2 ? 0x0105D7C0 : 0x0105D050, 32, XY(2, 1)); // the offset variable
        // IE is set here so the tests can check it is still set when the code returns.
        em_st |= kStIE;
    }

    // Writes o as record i, linked to next, where 0 ends the list. It returns the record's address
    // so callers can chain records from the last one back to the first.
    uint32_t Place(int i, const Object &o, uint32_t next) {
        const uint32_t at = kObjects + uint32_t(i) * 0x1000;
        Poke(at, 32, next);
        Poke(at + 0x40, 32, uint32_t(o.vx) << 16);
        Poke(at + 0x60, 32, 0);
        Poke(at + 0x80, 32, uint32_t(o.x) << 16);
        Poke(at + 0xA0, 32, uint32_t(o.y) << 16);
        Poke(at + 0xE0, 32, o.word0);
        Poke(at + 0x100, 32, o.source);
        Poke(at + 0x120, 32, XY(o.w, o.h));
        Poke(at + 0x140, 32, o.paletteColour);
        Poke(at + 0x160, 32, o.flags);
        Poke(at + 0x180, 32, o.scales);
        Poke(at + 0x1A0, 32, o.parts);
        return at;
    }

    // An empty vector writes only the zero terminator at `at`, which makes an empty part list.
    static void PlaceParts(uint32_t at, const std::vector<Part> &parts) {
        for (const Part &p : parts) {
            Poke(at, 32, p.source);
            Poke(at + 32, 32, XY(p.w, p.h));
            Poke(at + 64, 16, p.control);
            Poke(at + 80, 32, XY(p.dx, p.dy));
            at += 112;
        }
        Poke(at, 32, 0);
    }

    // Runs from the driver's CALLA until it returns; false when it never does.
    static bool Call() {
        em_jump_to(kDriver);
        // The 100000-step cap turns a loop that never returns into a false result instead of a
        // hang.
        for (int n = 0; n < 100000; ++n) {
            if (Pc() == kDriver + 48)
                return true;
            EmSlot *s = em_slot++;
            s->exec(s->op1, s->op2);
        }
        return false;
    }
};

TEST_F(KelvishNative, ThreeObjectListBecomesBlitsInBothGames) {
    for (int g : {1, 2}) {
        SCOPED_TRACE(g);
        Start(g, 0xFF804000);
        // Flags 0x22 set bit 5, so the walk skips this object. That leaves three blits: the plain
        // object and the two parts of the second object.
        const uint32_t third = Place(2, {0, 0, 0, 0x22, 0x80000000, 0x02000400, 8, 8}, 0);
        Object multi{100, 50, 0, 0x3, 0, 0, 0, 0};
        multi.parts = 0x01090000;
        const uint32_t second = Place(1, multi, third);
        PlaceParts(0x01090000, {{0x02000200, 4, 4, 0x8000, 10, 5}, {0x02000300, 4, 6, 0x8020, 0, 0}});
        Object plain{32, 20, 1, 0, 0x80100000, 0x02000100, 16, 8};
        plain.paletteColour = XY(3, 5);
        // A0 carries the head of the list into the walk.
        A(0) = Place(0, plain, second);
        ASSERT_TRUE(Call());

        ASSERT_EQ(record.blits.size(), 3u);
        struct Want {
            uint32_t source;
            int x, y, w, h;
            uint16_t control;
        };
        // For the first blit, x 42 is 25 plus 16 - 1 for the mirror plus the offset's 2, and y 17
        // is 16 plus the offset's 1. Each expected control is the record's control with bit 15
        // clear, so 0x8010 becomes 0x0010.
        const Want want[3] = {
            {0x02000100, 25 + 15 + 2, 16 + 1, 16, 8, 0x0010}, // moved, offset, mirrored right by width - 1
            {0x02000200, 92, 46, 4, 4, 0x0000},
            {0x02000300, 102, 50 + 5 + 1, 4, 6, 0x0020}, // mirrored down by height - 1
        };
        for (int i = 0; i < 3; ++i) {
            const sTmsBlit &b = record.blits[size_t(i)];
            EXPECT_EQ(b.source, want[i].source) << i;
            EXPECT_EQ(b.x, want[i].x) << i;
            EXPECT_EQ(b.y, want[i].y) << i;
            EXPECT_EQ(b.width, want[i].w) << i;
            EXPECT_EQ(b.height, want[i].h) << i;
            EXPECT_EQ(b.control, want[i].control) << i;
            EXPECT_EQ(b.offset, 0) << i;
            EXPECT_EQ(b.xScale, 0x100) << i;
        }
        // paletteColour XY(3, 5) comes out as palette index 3 << 8 = 0x300 and colour 5.
        EXPECT_EQ(record.blits[0].paletteIndex, 0x300u);
        EXPECT_EQ(record.blits[0].colour, 5);
        EXPECT_EQ(tmsReadBits(kObjects + 0x80, 32), 33u << 16) << "the position moved by its velocity";
        EXPECT_EQ(B(13), 0u);
        EXPECT_EQ(B(10), 0u);
        // Three blits of 192 bits each leave A1 576 bits below the queue base.
        EXPECT_EQ(A(1), kQueue - 3 * 192);
        EXPECT_EQ(tmsIoRead(kIoINTENB) & 2, 0) << "the DMA interrupt is off once the queue is empty";
        EXPECT_NE(em_st & kStIE, 0u);
    }
}

TEST_F(KelvishNative, WindowEdges) {
    struct Case {
        const char *name;
        int x, y;
        bool queued;
    };
    // Window (0, 0) to (400, 254); a 16 x 8 object with no screen offset.
    const Case cases[] = {
        {"near edge on the far corner x", 400, 10, false}, {"near edge on the far corner y", 10, 254, false},
        {"just inside the far corner", 399, 253, true},    {"ends on the near corner", -16, -8, true},
        {"ends before the near corner", -17, 0, false},
    };
    // The object is 16 x 8. At x = -16 it ends exactly at 0 and is queued; at -17 it ends at -1
    // and is not. A position of 400 or 254 is already on the far corner, while 399, 253 is inside.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Start(1, 0xFF804000);
        B(0) = 1;
        A(5) = 0;
        // Flag bit 0 keeps the screen offset out, and A5 is 0, so the position alone decides.
        A(0) = Place(0, {c.x, c.y, 0, 0x1, 0x80000000, 0x02000100, 16, 8}, 0);
        ASSERT_TRUE(Call());
        EXPECT_EQ(record.blits.size(), c.queued ? 1u : 0u);
    }
}

TEST_F(KelvishNative, PartListStartingWithZeroGoesOnWithTheNextObject) {
    Start(1, 0xFF804000);
    const uint32_t plain = Place(1, {10, 10, 0, 0x1, 0x80000000, 0x02000500, 8, 8}, 0);
    Object multi{50, 50, 0, 0x3, 0, 0, 0, 0};
    multi.parts = 0x01090000;
    A(0) = Place(0, multi, plain);
    // An empty part list is just the zero word, so the walk must go on to the plain object, which
    // makes the only blit.
    PlaceParts(0x01090000, {});
    ASSERT_TRUE(Call());
    ASSERT_EQ(record.blits.size(), 1u);
    EXPECT_EQ(record.blits[0].source, 0x02000500u);
}

TEST_F(KelvishNative, DmaDoneHandlerWithTheLastFrame) {
    Install(1);
    Poke(Var(kAddrBlitEnable), 16, 1);
    // One queued frame of six 32-bit words. Its third word, XY(5, 6), gives the blit's x of 5.
    const uint32_t frame[6] = {0x80000000, 0x02000100, XY(5, 6), XY(8, 8), 0, XY(0x100, 0x100)};
    for (int k = 0; k < 6; ++k)
        Poke(kQueue + 32 * uint32_t(k), 32, frame[k]);
    // B14 points just past that frame, 192 bits above the base. After the handler it must be back
    // at kQueue and B13 must be 0.
    B(14) = kQueue + 192;
    B(11) = 0x01A800C0;
    B(13) = 1;
    tmsWrite(0xC0000111, 1, 1);
    Run(0xFF8045D0);
    // The handler has to end on the RETI at 0xFF8045E0.
    EXPECT_EQ(Pc(), 0xFF8045E0u);
    EXPECT_EQ(em_slot_of(0xFF8045E0)->exec, em_op_reti);
    ASSERT_EQ(record.blits.size(), 1u);
    EXPECT_EQ(record.blits[0].x, 5);
    EXPECT_EQ(B(13), 0u);
    EXPECT_EQ(B(10), 0u);
    EXPECT_EQ(B(14), kQueue);
    EXPECT_EQ(tmsIoRead(kIoINTENB) & 2, 0);
}

TEST_F(KelvishNative, ListSortPasses) {
    struct Case {
        const char *name;
        std::vector<std::pair<int, int>> keys; // first and second key of each node, in list order
        std::vector<int> after;                // node order after one pass
    };
    // One pass swaps neighbours that are out of order. For 3, 2, 1 it gives 2, 3, 1 and then 2, 1,
    // 3, which is node order 1, 2, 0.
    const Case cases[] = {
        {"equal keys stay", {{1, 1}, {1, 1}, {1, 1}}, {0, 1, 2}},
        {"sorted stays", {{1, 0}, {2, 0}, {3, 0}}, {0, 1, 2}},
        {"one place forward a pass", {{3, 0}, {2, 0}, {1, 0}}, {1, 2, 0}},
        {"second key orders equal first keys", {{1, 5}, {1, 4}}, {1, 0}},
        {"negative keys are signed", {{1, 0}, {-1, 0}}, {1, 0}},
    };
    // kHead holds the address of the first node. The sort is given this address, not the node.
    constexpr uint32_t kHead = 0x01070000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Start(1, 0xFF807E70);
        std::vector<uint32_t> nodes;
        for (size_t i = 0; i < c.keys.size(); ++i)
            nodes.push_back(kObjects + uint32_t(i) * 0x1000);
        Poke(kHead, 32, nodes[0]);
        for (size_t i = 0; i < nodes.size(); ++i) {
            Poke(nodes[i], 32, i + 1 < nodes.size() ? nodes[i + 1] : 0);
            // The two keys are at +0xC0 and +0xA0 as 32-bit words, so a negative key is stored in
            // two's complement and is compared as signed.
            Poke(nodes[i] + 0xC0, 32, uint32_t(c.keys[i].first));
            Poke(nodes[i] + 0xA0, 32, uint32_t(c.keys[i].second));
        }
        A(0) = kHead;
        ASSERT_TRUE(Call());
        std::vector<int> order;
        // The read-back stops at 10 nodes, so a list left cyclic fails the comparison instead of
        // looping forever.
        for (uint32_t n = tmsReadBits(kHead, 32); n != 0 && order.size() < 10; n = tmsReadBits(n, 32))
            order.push_back(int((n - kObjects) / 0x1000));
        EXPECT_EQ(order, c.after);
        EXPECT_NE(em_st & kStIE, 0u) << "interrupts enabled again as they were";
    }
}

TEST_F(KelvishNative, CyclicListsStopAtTheCap) {
    Start(1, 0xFF807E70);
    Poke(0x01070000, 32, kObjects);
    Poke(kObjects, 32, kObjects + 0x1000);
    Poke(kObjects + 0x1000, 32, kObjects); // a cycle of two equal nodes
    A(0) = 0x01070000;
    // Both nodes point at each other. The sort must end through its cap and still return to the
    // driver.
    EXPECT_TRUE(Call()) << "the sort returns to its caller";
    EXPECT_TRUE(Logged("list sort: stopped after its cap"));

    Start(1, 0xFF804000);
    // Flags 0x23 set bit 5, so the object is skipped, and its next pointer is its own address.
    A(0) = Place(0, {10, 10, 0, 0x23, 0, 0, 8, 8}, kObjects); // a skipped object linked to itself
    EXPECT_TRUE(Call());
    EXPECT_TRUE(Logged("object list: stopped after its cap"));
}

TEST_F(KelvishNative, FirstGameClipping) {
    struct Case {
        const char *name;
        int x, y, pitch;
        uint32_t control; // bit 4 mirror x, bit 5 mirror y, bit 14 no screen offset
        bool drawn;
        int dstX, dstY, w, h;
        uint32_t sourceAdd, offsetAdd;
    };
    // Window (0, 0) to (400, 254); a 16 x 8 object at source 0x02000000; no screen offset (A4 = 0).
    const Case cases[] = {
        {"inside", 20, 30, 0, 0, true, 20, 30, 16, 8, 0, 0},
        {"left edge cut", -4, 30, 0, 0, true, 0, 30, 12, 8, 4 * 8, 4u << 16},
        {"left edge cut mirrored", -4, 30, 0, 0x10, true, 0, 30, 12, 8, uint32_t(-4 * 8),
         uint32_t(-(4 << 16))},
        {"top cut with a row pitch", 20, -2, 3, 0, true, 20, 0, 16, 6, 2 * (3 + 16) * 8, 0},
        {"right edge cut", 390, 30, 0, 0, true, 390, 30, 10, 8, 0, 6u << 16},
        {"wholly left", -40, 30, 0, 0, false, 0, 0, 0, 0, 0, 0},
    };
    // At x = -4, four columns are cut: the destination starts at 0 with width 12, the source moves
    // 4 * 8 = 32 bits, and the first word gains 4 << 16; mirrored, both moves are negative. At y =
    // -2 with pitch 3, two rows of (3 + 16) * 8 bits are skipped. At x = 390, 400 - 390 = 10
    // columns remain and the 6 cut ones go into the high half.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Start(0, 0xFFC79400);
        B(0) = 1;
        A(4) = 0;
        A(5) = 0;
        A(0) = Place(0, {c.x, c.y, 0, 0, c.control, 0x02000000, 16, 8}, 0);
        // The row pitch is a 16-bit field at +0x1B0 of the record.
        Poke(A(0) + 0x1B0, 16, uint32_t(c.pitch));
        // Only the CALLA is stepped by hand before Run. The test then expects PC 0xFFC79860 with
        // the blit registers loaded for a drawn object, and 0xFFC79900 for one that is not drawn.
        em_jump_to(kDriver);
        EmSlot *s = em_slot++;
        s->exec(s->op1, s->op2); // the CALLA
        Run(0xFFC79400);
        if (!c.drawn) {
            EXPECT_EQ(Pc(), 0xFFC79900u);
            continue;
        }
        EXPECT_EQ(Pc(), 0xFFC79860u);
        EXPECT_EQ(A(10), XY(c.dstX, c.dstY));
        EXPECT_EQ(A(9), XY(c.w, c.h));
        EXPECT_EQ(A(11), 0x02000000u + c.sourceAdd);
        EXPECT_EQ(A(12), c.control + c.offsetAdd);
        EXPECT_EQ(A(7), 0x01A800A0u);
    }
}
