/*
 * Exercises the framework's geometry and layer memory: pixel format codes, LayerRect zoom, move
 * and centring, and, through a fresh PSPFramework per test, texture sizing, buffer limits, depth
 * sorting, clone ownership, the scaling modes, the video-memory bump allocator, conditional clears
 * and strip drawing. FrameworkFixture points gFramework at its object and sets all three display
 * rectangle globals to 480 x 272, which the centring and scaling expectations depend on. Tests
 * that submit drawing open a display list first and finish it at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/flow/PSPFramework.h"
#include "host/GraphicsEngine.h"

// For a positive code the hex digits give the red, green, blue and alpha widths, and shifts are
// packed from the top, so 0x5551 puts red at bit 11 and alpha at bit 0. A negative code lists the
// widths from its last digit to its first and packs them upwards from bit 0. The colour size is
// the packed width in whole bytes, so 0x5550, which uses 15 bits, still reports 16.
TEST(PixelFormat, DecodeTable) {
    struct Case {
        int32_t code;
        int bits[4];
        int shift[4];
        int bitsPerColour;
    } cases[] = {
        {0x5551, {5, 5, 5, 1}, {11, 6, 1, 0}, 16},
        {-0x1555, {5, 5, 5, 1}, {0, 5, 10, 15}, 16},
        {0x5550, {5, 5, 5, 0}, {10, 5, 0, 0}, 16},
        {-0x888, {8, 8, 8, 0}, {0, 8, 16, 24}, 24},
        {-0x8888, {8, 8, 8, 8}, {0, 8, 16, 24}, 32},
    };
    for (const Case &c : cases) {
        PixelFormat f;
        f.Decode(c.code);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(f.bits[i], c.bits[i]) << std::hex << c.code << " channel " << i;
            // A zero-width channel has no meaningful shift, so its shift is not checked.
            if (c.bits[i]) {
                EXPECT_EQ(f.shift[i], c.shift[i]) << std::hex << c.code << " channel " << i;
            }
        }
        EXPECT_EQ(f.bitsPerColour, c.bitsPerColour) << std::hex << c.code;
    }
    PixelFormat f;
    f.Decode(0x5551);
    // For 5551: red 31 << 11 = 0xF800, green 0, blue 31 << 1 = 0x3E and alpha 1 together make
    // 0xF83F.
    EXPECT_EQ(f.PackRgba(255, 0, 255, 255), 0xF83Fu);
}

TEST(LayerRect, ZoomAndMove) {
    LayerRect r(0, 0, 640, 480);
    // ZoomClamped keeps the scale within 0.25 to 2, so 10 becomes 2 and the 640-wide rectangle
    // becomes 1280 wide.
    r.ZoomClamped(10);
    EXPECT_DOUBLE_EQ(r.scaleX, 2.0);
    EXPECT_EQ(r.Width(), 1280);
    LayerRect small(0, 0, 640, 480);
    small.ZoomClamped(0.1);
    EXPECT_DOUBLE_EQ(small.scaleX, 0.25);

    LayerRect unchanged(0, 0, 640, 480);
    // ZoomAboutScreenCentre refuses a zoom that would give a width of 4480 or 192, leaving the
    // rectangle untouched instead of clamping it.
    unchanged.ZoomAboutScreenCentre(7.0, 1.0); // 4,480 wide: refused
    EXPECT_EQ(unchanged.Width(), 640);
    unchanged.ZoomAboutScreenCentre(0.3, 1.0); // 192 wide: refused
    EXPECT_EQ(unchanged.Width(), 640);

    LayerRect clamped(0, 0, 100, 100);
    clamped.clamp = 1;
    clamped.Move(1000, 0);
    EXPECT_EQ(clamped.left, 520);
    LayerRect centred(0, 0, 320, 240);
    // (480 - 320) / 2 = 80 and (272 - 240) / 2 = 16.
    centred.CentreOn(LayerRect(0, 0, 480, 272));
    EXPECT_EQ(centred.left, 80);
    EXPECT_EQ(centred.top, 16);
}

class FrameworkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        framework = std::make_unique<PSPFramework>();
        gFramework = framework.get();
        // The centring and scaling code reads these globals, so each test starts from a 480 x 272
        // screen.
        gDisplayRect = gDisplayRectMax = gDisplayRectMin = LayerRect(0, 0, 480, 272);
    }
    // Clears the global so that no later code reaches the destroyed framework.
    void TearDown() override { gFramework = nullptr; }
    std::unique_ptr<PSPFramework> framework;
};

TEST_F(FrameworkFixture, TextureSizesAndBuffersCoverThePowerOfTwoRows) {
    struct Case {
        int width, height;
        int textureWidth, widthExponent, heightExponent;
    } cases[] = {{1, 1, 1, 0, 0}, {320, 224, 512, 9, 8}, {64, 65, 64, 6, 7}};
    for (const Case &c : cases) {
        auto *layer = static_cast<PSPLayer *>(framework->CreateLayer(5, LayerRect(0, 0, c.width, c.height), 0, 0));
        EXPECT_EQ(layer->textureWidth, c.textureWidth);
        EXPECT_EQ(layer->textureWidthExponent, c.widthExponent);
        EXPECT_EQ(layer->textureHeightExponent, c.heightExponent);
        EXPECT_EQ(layer->textureRows, c.height);
        // Type 5 uses one byte per texel, so 320 x 224 gives 512 << 8 = 131072 bytes.
        EXPECT_EQ(layer->pixelBytes, uint32_t(c.textureWidth) << c.heightExponent);
    }
    auto *direct = static_cast<PSPLayer *>(framework->CreateLayer(2, LayerRect(0, 0, 100, 10), 0, 0));
    // 100 columns round up to 128, at two bytes per 5551 texel, giving 256 bytes per row.
    EXPECT_EQ(direct->format.bytesPerRow, 256);
    EXPECT_EQ(direct->engineFormat, host::kGeFormat5551);
}

TEST_F(FrameworkFixture, LayerBuffersAreBoundedAndHeapFallbacksFreed) {
    struct Case {
        unsigned type;
        int width, height;
        uint32_t bytes;
        bool refused;
    } cases[] = {
        {5, 4096, 4096, 16u << 20, false}, // the largest picture
        {4, 2048, 2048, 16u << 20, false}, // 32-bit texels up to the bound
        {4, 2049, 2048, 0, true},          // rounded up to 4,096 columns: 32 MiB
        {2, 32768, 32768, 0, true},        // 2 GiB
        {2, 65535, 32768, 0, true},        // the 32-bit byte count would wrap to 0
        {5, 40000, 1, 0, true},            // a side past the largest texture
        {7, 100000, 100000, 0, false},     // text layers draw from the font's sheet
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << ": " << c.width << " x " << c.height);
        // Video memory is long used up by the first cases: the others fall back to the heap and are freed
        // with the layer (AddressSanitizer's leak check sees any that is not).
        auto *layer = static_cast<PSPLayer *>(
            framework->CreateLayer(c.type, LayerRect(0, 0, c.width, c.height), 0, 16));
        EXPECT_EQ(layer->pixelBytes, c.bytes);
        EXPECT_EQ(layer->sizeRefused, c.refused);
        EXPECT_EQ(layer->pixels != nullptr, c.bytes != 0);
        // The layer is unlinked before it is deleted so that the list never holds a freed pointer.
        framework->RemoveLayer(layer);
        delete layer;
    }
}

TEST_F(FrameworkFixture, SortedLayersAreByDepthNewestFirstAndGrow) {
    Layer *a = framework->CreateLayer(5, LayerRect(0, 0, 8, 8), 10, 0);
    Layer *b = framework->CreateLayer(5, LayerRect(0, 0, 8, 8), 10, 0);
    Layer *c = framework->CreateLayer(5, LayerRect(0, 0, 8, 8), 5, 0);
    Layer *hidden = framework->CreateLayer(5, LayerRect(0, 0, 8, 8), 1, 0);
    hidden->visible = 0;
    Layer **sorted = framework->GetSortedLayers();
    // Lower depth sorts first, and among equal depths the newer layer comes first. The hidden
    // layer is left out, and a null ends the array.
    EXPECT_EQ(sorted[0], c);
    EXPECT_EQ(sorted[1], b);
    EXPECT_EQ(sorted[2], a);
    EXPECT_EQ(sorted[3], nullptr);
    for (int i = 0; i < 100; ++i)
        framework->CreateLayer(6, LayerRect(0, 0, 1, 1), i, 0);
    sorted = framework->GetSortedLayers();
    int n = 0;
    while (sorted[n])
        ++n;
    // 3 visible layers + 100 new ones; the sorted array has to grow past its earlier size.
    EXPECT_EQ(n, 103);
    framework->RemoveLayer(b);
    framework->RemoveLayer(b); // not in the list any more: no change
    delete b;
    sorted = framework->GetSortedLayers();
    for (int i = 0; sorted[i]; ++i)
        EXPECT_NE(sorted[i], b);
}

TEST_F(FrameworkFixture, ClonesShareBuffersAndFreeNothing) {
    Layer *layer = framework->CreateLayer(5, LayerRect(0, 0, 16, 16), 0, 0);
    Layer *clone = framework->CloneLayer(layer);
    EXPECT_EQ(clone->pixels, layer->pixels);
    EXPECT_EQ(clone->palette, layer->palette);
    // A clone takes the default name instead of the source layer's name.
    EXPECT_STREQ(clone->name, "no-name");
    // Deleting the clone must not free the buffers it shares. The writes below would touch freed
    // memory under AddressSanitizer if it did.
    framework->RemoveLayer(clone);
    delete clone; // must not free the shared buffers
    layer->pixels[0] = 7;
    layer->palette[0].r = 9;
    EXPECT_EQ(layer->pixels[0], 7);
}

TEST_F(FrameworkFixture, LayerScalingCycle) {
    struct Case {
        int width, height, mode;
        LayerRect display;
    } cases[] = {
        {320, 240, 0, LayerRect(80, 16, 400, 256)},
        {512, 256, 0, LayerRect(0, 0, 512, 256)},
        {320, 240, 1, LayerRect(59, 0, 421, 272)},
        {320, 240, 2, LayerRect(0, 0, 320, 240)},
        {320, 240, 3, LayerRect(80, 16, 400, 256)},
    };
    for (const Case &c : cases) {
        // Only one marked layer exists per case, so no earlier layer sways the result.
        framework->DestroyAllLayers();
        Layer *layer = framework->CreateLayer(5, LayerRect(0, 0, c.width, c.height), 0, 0);
        // Only layers with this mark are repositioned by CycleLayerScaling.
        layer->gameScreenMark = 1;
        framework->CycleLayerScaling(c.mode);
        EXPECT_EQ(layer->display.left, c.display.left) << c.width << "x" << c.height << " mode " << c.mode;
        EXPECT_EQ(layer->display.top, c.display.top) << c.width << "x" << c.height << " mode " << c.mode;
        EXPECT_EQ(layer->display.right, c.display.right) << c.width << "x" << c.height << " mode " << c.mode;
        EXPECT_EQ(layer->display.bottom, c.display.bottom) << c.width << "x" << c.height << " mode " << c.mode;
    }
}

TEST_F(FrameworkFixture, VideoMemoryBumpAllocatorFallsBackToTheHeap) {
    framework->vramNext = framework->vramUsed = 0x110000;
    uint8_t *base = host::geVideoMemory();
    // Returns the bump pointer itself. The next one-byte request gets heap memory, so this request
    // left no room in video memory.
    void *first = framework->AllocVram(983040);
    EXPECT_EQ(first, base + 0x110000);
    void *heap = framework->AllocVram(1);
    EXPECT_TRUE(heap < base || heap >= base + host::kVideoMemorySize);
    // Fallback blocks are released with std::free, so they come from the C heap.
    std::free(heap);

    framework->vramNext = framework->vramUsed = 0x110000 + 16;
    uint8_t *p = static_cast<uint8_t *>(framework->AllocVramAligned(64, 100));
    // 0x110010 rounded up to 64 is 0x110040. The bump advances by the 48 padding bytes plus the
    // 100 requested, which is 148 in all.
    EXPECT_EQ(p, base + 0x110040);
    EXPECT_EQ(framework->vramUsed, 0x110000u + 16 + 148);

    // Near the end of video memory an aligned request falls back to an aligned heap block.
    framework->vramNext = framework->vramUsed = uint32_t(host::kVideoMemorySize) - 8;
    // Only 8 bytes remain, so the request goes to the heap and must still honour the 64-byte
    // alignment.
    void *aligned = framework->AllocVramAligned(64, 100);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
    EXPECT_TRUE(static_cast<uint8_t *>(aligned) < base || static_cast<uint8_t *>(aligned) >= base + host::kVideoMemorySize);
    std::free(aligned);
}

TEST_F(FrameworkFixture, FightingGamesAreNeverClearedByTheConditionalClear) {
    // Clears are recorded into a display list, so one is opened before counting and finished at
    // the end.
    framework->OpenDisplayList();
    struct Case {
        uint8_t fightingGame;
        uint32_t clears;
    } cases[] = {{0, 1}, {1, 0}};
    for (const Case &c : cases) {
        gFightingGame = c.fightingGame;
        host::geResetCounters();
        framework->ClearScreenIfAllowed(0);
        EXPECT_EQ(host::geCounters().clears, c.clears) << "fighting game " << int(c.fightingGame);
        host::geResetCounters();
        framework->ClearScreen(0);
        EXPECT_EQ(host::geCounters().clears, 1u) << "fighting game " << int(c.fightingGame);
    }
    // gFightingGame is global, so it is reset to keep later tests unaffected.
    gFightingGame = 0;
    host::geFinishList();
}

TEST_F(FrameworkFixture, StripDrawingCutsSixtyFourTexelStrips) {
    struct Case {
        int width;
        uint32_t sprites;
    } cases[] = {{320, 5}, {336, 6}, {40, 1}};
    framework->OpenDisplayList();
    for (const Case &c : cases) {
        framework->DestroyAllLayers();
        Layer *layer = framework->CreateLayer(5, LayerRect(0, 0, c.width, 32), 0, 0);
        layer->stripDrawing = 1;
        host::geResetCounters();
        framework->DrawLayers();
        EXPECT_EQ(host::geCounters().sprites, c.sprites) << "width " << c.width;
    }
    host::geFinishList();
}
