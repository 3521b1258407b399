// The banded motion-object placement and the 256-record draw list.
#include <gtest/gtest.h>

#include "machines/m68k/ObjectClip.h"
#include "machines/m68k/ObjectList.h"

namespace {

// Expected skip is rows cut times width plus columns cut: X 500 wraps to -12 at a width of 512,
// leaving columns 12-15 at x 0 (skip 12, or 0 when flipped); y -4 with width 16 cuts 4 rows, so
// skip is 64.
TEST(ObjectClip, PlacementTable) {
    struct Case {
        const char *what;
        int x, y, w, h;
        bool flip;
        int first, end;
        bool visible;
        ObjectPlacement p;
    } cases[] = {
        {"inside", 100, 10, 16, 16, false, 0, 64, true, {100, 10, 16, 16, 0}},
        {"X 500 shows its last 4 columns from 0", 500, 10, 16, 8, false, 0, 64, true, {0, 10, 4, 8, 12}},
        {"X 500 flipped", 500, 10, 16, 8, true, 0, 64, true, {0, 10, 4, 8, 0}},
        {"right edge cut", 330, 10, 16, 8, false, 0, 64, true, {330, 10, 6, 8, 0}},
        {"right edge cut flipped", 330, 10, 16, 8, true, 0, 64, true, {330, 10, 6, 8, 10}},
        {"just off the right", 336, 10, 16, 8, false, 0, 64, false, {}},
        {"off the right wrapping short", 400, 10, 16, 8, false, 0, 64, false, {}},
        {"cut at the band end", 0, 56, 8, 16, false, 0, 64, true, {0, 56, 8, 8, 0}},
        {"below the band", 0, 64, 8, 16, false, 0, 64, false, {}},
        {"above the band's first row", 0, 60, 8, 16, false, 64, 128, true, {0, 64, 8, 12, 8 * 4}},
        {"top cut at row 0", 10, -4, 16, 16, false, 0, 64, true, {10, 0, 16, 12, 16 * 4}},
        {"last band ends at 240", 0, 232, 8, 16, false, 192, 240, true, {0, 232, 8, 8, 0}},
        {"wrapped Y is cut by its band", 0, 250, 8, 16, false, 0, 64, false, {}},
        {"wrapped Y is cut before it wraps", 0, 250, 8, 16, false, 0, 256, false, {}},
        {"both cuts", 505, -3, 16, 16, true, 0, 64, true, {0, 0, 9, 13, 16 * 3}},
    };
    for (const Case &c : cases) {
        // Every field starts at -1, so a field the call leaves unset fails the comparison.
        ObjectPlacement p{-1, -1, -1, -1, -1};
        EXPECT_EQ(ClipBandedObject(c.x, c.y, c.w, c.h, c.flip, c.first, c.end, p), c.visible) << c.what;
        // The placement is compared only when the call actually returns true.
        if (c.visible && ClipBandedObject(c.x, c.y, c.w, c.h, c.flip, c.first, c.end, p)) {
            EXPECT_EQ((std::vector<int>{p.x, p.y, p.cols, p.rows, p.skip}),
                      (std::vector<int>{c.p.x, c.p.y, c.p.cols, c.p.rows, c.p.skip}))
                << c.what;
            // The visible part never leaves the image or the window.
            EXPECT_LE(p.skip % c.w + p.cols, c.w) << c.what;
            EXPECT_LE(p.skip / c.w + p.rows, c.h) << c.what;
            EXPECT_LE(p.x + p.cols, 336) << c.what;
        }
    }
}

TEST(ObjectList, FillsDownwardAndKeepsTheFirst256) {
    ObjectList list;
    list.Clear();
    EXPECT_EQ(list.Size(), 0);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(list.Add(uint16_t(i), 0, 64), i < 256) << i;
    EXPECT_TRUE(list.Full());
    int expected = 0;
    // Records are visited in the order they were added, 0 to 255, and the dropped ones never
    // appear.
    list.ForEachInDrawOrder([&](const ObjectRecord &r) { EXPECT_EQ(r.entry, expected++); });
    EXPECT_EQ(expected, 256);
    list.Clear();
    list.Add(7, 64, 128);
    std::vector<int> seen;
    // Clear empties the list, so the only record visited is 7, with its band rows 64 and 128 kept
    // as added.
    list.ForEachInDrawOrder([&](const ObjectRecord &r) { seen = {r.entry, r.firstRow, r.endRow}; });
    EXPECT_EQ(seen, (std::vector<int>{7, 64, 128}));
}

} // namespace
