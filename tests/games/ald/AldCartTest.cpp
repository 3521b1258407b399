// ALD's cartridge: decoder D, the ROM set with the motion objects' swapped halves, the alphanumeric plane
// that redraws changed cells and fills the layer, and a missing playfield ROM.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "games/ald/AldAlphaPlane.h"
#include "games/ald/AldCart.h"
#include "games/ald/AldTables.h"
#include "tools/DiscT11Cart.h"
#include "tools/T11GfxEncoder.h"

namespace {

std::vector<uint8_t> PatternTiles(int count) {
    std::vector<uint8_t> t(static_cast<size_t>(count) * 64);
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = static_cast<uint8_t>((i * 7 + i / 64) % 16);
    return t;
}

struct CartFixture {
    std::map<std::string, std::vector<uint8_t>> members;
    T11HiscoreTable store{kAldHiscoreDefaults, kAldHiscoreEntries};
    AldCart cart{t11BoardAld, t11CartAld, &store};
    CartFixture() {
        cart.readMember = [this](const char *name, std::vector<uint8_t> &bytes) {
            auto it = members.find(name);
            if (it == members.end())
                return false;
            bytes = it->second;
            return true;
        };
        members["fixedcpu.ALD"] = t11DemoFixedImage(kT11DemoAld);
        members["descrmmu.ALD"] = t11DemoPagedImage(64);
    }
};

} // namespace

TEST(AldCart, DecoderDRoundTripsAndDiffersFromCOnlyInByteOrder) {
    const std::vector<uint8_t> tiles = PatternTiles(300);
    const std::vector<uint8_t> rom = t11EncodeInterleavedLowFirst(tiles);
    ASSERT_EQ(rom.size(), 300u * 32);
    std::vector<uint8_t> out(tiles.size());
    EXPECT_EQ(t11DecodeInterleavedLowFirst(rom, out), 300);
    EXPECT_EQ(out, tiles);
    std::vector<uint8_t> swapped = rom;
    for (size_t i = 0; i + 1 < swapped.size(); i += 2)
        std::swap(swapped[i], swapped[i + 1]);
    std::vector<uint8_t> viaC(tiles.size());
    t11DecodeInterleaved(swapped, viaC);
    EXPECT_EQ(viaC, tiles);
    EXPECT_NE(rom, t11EncodeInterleaved(tiles));
    // The first byte of a pair carries the low planes: a = 0x80 makes pixel 0 value 2, b = 0x08 value 4.
    std::vector<uint8_t> one(32, 0);
    one[0] = 0x80;
    one[1] = 0x08;
    std::vector<uint8_t> tile(64);
    t11DecodeInterleavedLowFirst(one, tile);
    EXPECT_EQ(tile[0], 6);
    EXPECT_EQ(tile[1], 0);
}

TEST(AldCart, TheRomSetDecodesIntoItsBuffers) {
    CartFixture f;
    const std::vector<uint8_t> alpha = t11DemoAlphaTiles(1024);
    const std::vector<uint8_t> playfield = PatternTiles(16384);
    const std::vector<uint8_t> images = t11DemoImages(2048);
    f.members["alpha.ALD"] = t11EncodeTwoPlane(alpha);
    f.members["pfrom.ALD"] = t11EncodeInterleavedLowFirst(playfield);
    const std::vector<uint8_t> streams = t11EncodeTwoStream(images);
    std::vector<uint8_t> mobrom(streams.begin() + long(streams.size() / 2), streams.end());
    mobrom.insert(mobrom.end(), streams.begin(), streams.begin() + long(streams.size() / 2));
    f.members["mobrom.ALD"] = mobrom;
    f.cart.LoadCart();
    EXPECT_TRUE(f.cart.LoadFailure().empty());
    EXPECT_EQ(f.store.TableCount(), 1);
    EXPECT_EQ(f.store.EntryCount(), 30);
    ASSERT_EQ(f.cart.AlphaTiles().size(), alpha.size());
    EXPECT_TRUE(std::equal(alpha.begin(), alpha.end(), f.cart.AlphaTiles().begin()));
    EXPECT_TRUE(std::equal(playfield.begin(), playfield.end(), f.cart.PlayfieldTiles().begin()));
    // 8,192 images of room; the file fills the first 2,048 in order and the rest stays 0.
    ASSERT_EQ(f.cart.MotionImages().size(), 8192u * 256);
    EXPECT_TRUE(std::equal(images.begin(), images.end(), f.cart.MotionImages().begin()));
    EXPECT_TRUE(std::all_of(f.cart.MotionImages().begin() + long(images.size()), f.cart.MotionImages().end(),
                            [](uint8_t b) { return b == 0; }));
}

TEST(AldCart, AMissingPlayfieldRomLeavesZeroedTilesAndTheGameRuns) {
    CartFixture f;
    f.cart.Start();
    EXPECT_TRUE(f.cart.LoadFailure().empty());
    ASSERT_EQ(f.cart.PlayfieldTiles().size(), 16384u * 64);
    EXPECT_TRUE(std::all_of(f.cart.PlayfieldTiles().begin(), f.cart.PlayfieldTiles().end(),
                            [](uint8_t b) { return b == 0; }));
    for (int i = 0; i < 12; ++i) // its playfield fill takes some frames
        f.cart.board.RunFrame();
    // The program ran its self-test (it fails here: this board has no sound board to answer the probe).
    EXPECT_EQ(f.cart.board.RamWord(kT11DemoStatus), 0xFA11);
}

namespace {

// The alphanumeric plane over its own cell memory, with tiles whose every pixel is its tile number & 3
// (tile 176 as well, so that its fill shows).
struct AlphaFixture {
    std::vector<uint8_t> cells = std::vector<uint8_t>(64 * 48 * 2, 0);
    std::vector<uint8_t> tiles = std::vector<uint8_t>(1024 * 64, 0);
    std::vector<uint8_t> paletteRam = std::vector<uint8_t>(64, 0);
    T11Colour colours[256] = {};
    std::unique_ptr<AldAlphaPlane> plane;
    std::vector<uint8_t> layer;
    int pitch;

    explicit AlphaFixture(int layerPitch = 512) : pitch(layerPitch) {
        for (int n = 0; n < 1024; ++n)
            for (int i = 0; i < 64; ++i)
                tiles[size_t(n * 64 + i)] = static_cast<uint8_t>((n & 3) ? (n & 3) : 1);
        plane =
            std::make_unique<AldAlphaPlane>(cells.data(), T11Graphics{tiles.data(), 1024},
                                            std::make_unique<metaPal8>(paletteRam.data(), colours, 8, 4, 0));
        layer.assign(size_t(pitch) * 384 + 64, 0xEE); // 64 guard bytes after the last row
        plane->SetTarget(layer.data(), pitch, 384);
    }
    void SetCell(int row, int column, uint16_t value) {
        cells[size_t(2 * (row * 64 + column))] = uint8_t(value);
        cells[size_t(2 * (row * 64 + column) + 1)] = uint8_t(value >> 8);
    }
    uint8_t Pixel(int x, int y) const { return layer[size_t(y * pitch + x)]; }
    bool CellIs(int row, int column, uint8_t v) const {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (Pixel(column * 8 + x, row * 8 + y) != v)
                    return false;
        return true;
    }
};

} // namespace

TEST(AldAlphaPlane, TheFirstFrameDrawsEveryCellThenOnlyChangedOnes) {
    AlphaFixture f;
    f.SetCell(1, 2, 0x2001); // bank 1 (base 4), tile 1
    ASSERT_EQ(f.plane->Draw(), 1);
    EXPECT_TRUE(f.CellIs(0, 0, 0)); // tile 0 is blank
    EXPECT_TRUE(f.CellIs(1, 2, 5));
    EXPECT_TRUE(f.CellIs(47, 63, 0));
    // Nothing else writes the layer: a pixel changed behind the plane's back stays until its cell changes.
    f.layer[0] = 99;
    f.plane->Draw();
    EXPECT_EQ(f.Pixel(0, 0), 99);
    f.SetCell(0, 0, 0x0002);
    f.plane->Draw();
    EXPECT_TRUE(f.CellIs(0, 0, 2));
    // A cell changing to tile 0 or 176 clears its area.
    f.SetCell(1, 2, 176);
    f.plane->Draw();
    EXPECT_TRUE(f.CellIs(1, 2, 0));
    f.SetCell(1, 2, 0x2001);
    f.plane->Draw();
    f.SetCell(1, 2, 0x4000);
    f.plane->Draw();
    EXPECT_TRUE(f.CellIs(1, 2, 0));
    EXPECT_EQ(f.layer[size_t(512 * 384)], 0xEE);
}

TEST(AldAlphaPlane, FullScreenFillAndItsClear) {
    AlphaFixture f;
    f.SetCell(0, 0, 0xC0C3); // bank 6 (base 24), tile 0xC3: value 3
    f.SetCell(5, 5, 0x2001);
    f.plane->Draw();
    for (int r : {0, 5, 47})
        for (int c : {0, 5, 63})
            EXPECT_TRUE(f.CellIs(r, c, 27)) << r << "," << c;
    EXPECT_EQ(f.plane->fillFlag, 1);
    // 0xC0B0 fills once with tile 176 while the flag is set, then clears the flag.
    f.SetCell(0, 0, 0xC0B0);
    f.plane->Draw();
    EXPECT_TRUE(f.CellIs(5, 5, 24 + 1)) << "tile 176's pixels: value 176 & 3 = 0 -> 1 in this fixture";
    EXPECT_EQ(f.plane->fillFlag, 0);
    // Then the incremental path: only cells other than 0xC0B0 are redrawn.
    f.layer[size_t(8 * 512 + 8)] = 99; // inside cell (1, 1), which holds 0 but whose mirror says 0xC0B0
    f.plane->Draw();
    EXPECT_TRUE(f.CellIs(5, 5, 5));
    EXPECT_TRUE(f.CellIs(1, 1, 0));
    EXPECT_TRUE(f.CellIs(0, 0, 25)); // cell 0 equals its mirror: untouched since the fill
    EXPECT_EQ(f.layer[size_t(512 * 384)], 0xEE);
}

TEST(AldAlphaPlane, C0B0WithTheFlagClearTakesTheIncrementalPath) {
    AlphaFixture f;
    f.SetCell(0, 0, 0xC0B0);
    f.SetCell(3, 3, 0x0001);
    f.plane->Draw();
    EXPECT_TRUE(f.CellIs(0, 0, 0)); // tile 176 is blank on the incremental path
    EXPECT_TRUE(f.CellIs(3, 3, 1));
    EXPECT_TRUE(f.CellIs(3, 4, 0));
}

TEST(AldAlphaPlane, OtherPitchesStayInsideTheTarget) {
    for (int pitch : {640, 1024}) {
        SCOPED_TRACE(pitch);
        AlphaFixture f(pitch);
        f.SetCell(0, 0, 0xC0C1);
        EXPECT_EQ(f.plane->Draw(), 1);
        EXPECT_EQ(f.Pixel(511, 383), 25); // bank 6 + value 1
        EXPECT_EQ(f.Pixel(512, 0), 0xEE); // right of the screen: not written
        EXPECT_EQ(f.layer[size_t(pitch * 384)], 0xEE);
    }
    AlphaFixture narrow(256);
    narrow.SetCell(0, 0, 0xC0C1);
    EXPECT_EQ(narrow.plane->Draw(), 0); // a row of 512 does not fit: nothing is drawn
    EXPECT_TRUE(std::all_of(narrow.layer.begin(), narrow.layer.end(), [](uint8_t b) { return b == 0xEE; }));
}
