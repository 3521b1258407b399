// Texture kinds from the first bytes of their data, and the layers made from them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "FrontEndHarness.h"
#include "framework/flow/PSPFramework.h"
#include "frontend/toolkit/FrontEndArchive.h"
#include "frontend/toolkit/Texture.h"
#include "testkit/common/ArchiveWriter.h"
#include "testkit/common/Rl16Writer.h"

namespace {

// Allocates with malloc and at least one byte, so an empty vector still gives a block that free
// can release. The caller owns the copy until SetData returns true.
uint8_t *copyOf(const std::vector<uint8_t> &bytes) {
    auto *p = static_cast<uint8_t *>(std::malloc(std::max<size_t>(1, bytes.size())));
    std::memcpy(p, bytes.data(), bytes.size());
    return p;
}

// Writes the 'ia' magic and three varints: width, height and a 0. No pixel bytes follow, so a 4096
// x 4096 header carries far less data than it announces.
std::vector<uint8_t> iaHeaderOnly(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes = {'i', 'a'};
    testkit::appendIaVarint(bytes, width);
    testkit::appendIaVarint(bytes, height);
    testkit::appendIaVarint(bytes, 0);
    return bytes;
}

// A frame record of W x H pixels, all skipped: a few bytes that stand for a picture of any size.
std::vector<uint8_t> skipsOnly(uint32_t width, uint32_t height) {
    // One span of width x height skipped pixels with no values. For 32768 x 32768 that count is
    // 1,073,741,824, which still fits the uint32_t.
    return testkit::buildRl16Record(testkit::buildRl16Payload(width, height, {{width * height, {}}}));
}

} // namespace

// Each case gives a fresh empty texture a malloc'd copy of its bytes. The resulting kind, size and
// layer type must match, and SetData must return true exactly when the kind is not empty.
TEST(TextureKind, FollowsTheDataAndShortDataKeepNoData) {
    // 84 index bytes are 12 x 7, one per pixel. Dropping the last one gives the "one pixel short"
    // case below (83 < 84).
    const auto ia = testkit::buildIaImage(12, 7, {{1, 2, 3, 255}}, std::vector<uint8_t>(84, 0));
    // One span of 0 skips followed by 15 = 5 x 3 values covers the frame. The 14-value variant
    // below falls one pixel short and is refused.
    const auto rl16 =
        testkit::buildRl16Record(testkit::buildRl16Payload(5, 3, {{0, std::vector<uint16_t>(15, 0x8001)}}));
    struct Case {
        const char *what;
        std::vector<uint8_t> data;
        int kind, width, height, layerType;
    };
    const Case cases[] = {
        {"'ia' picture", ia, cTexture::kKindIa, 12, 7, 5},
        {"PNG data", {0x89, 'P', 'N', 'G', 13, 10, 26, 10}, cTexture::kKindEmpty, 0, 0, -1},
        {"RL16 frame record", rl16, cTexture::kKindRl16, 5, 3, 2},
        {"one byte", {'i'}, cTexture::kKindEmpty, 0, 0, -1},
        {"magic without numbers", {'i', 'a'}, cTexture::kKindEmpty, 0, 0, -1},
        {"magic with an unfinished number", {'i', 'a', 0x81}, cTexture::kKindEmpty, 0, 0, -1},
        {"other bytes that are no frame", {1, 2, 3, 4, 5, 6}, cTexture::kKindEmpty, 0, 0, -1},
        {"'ia' header without its pixels", iaHeaderOnly(4096, 4096), cTexture::kKindEmpty, 0, 0, -1},
        {"'ia' picture one pixel short", std::vector<uint8_t>(ia.begin(), ia.end() - 1), cTexture::kKindEmpty,
         0, 0, -1},
        {"RL16 frame whose spans fall short of it",
         testkit::buildRl16Record(testkit::buildRl16Payload(5, 3, {{0, std::vector<uint16_t>(14, 1)}})),
         cTexture::kKindEmpty, 0, 0, -1},
        {"RL16 frame of skipped pixels only", skipsOnly(32768, 32768), cTexture::kKindRl16, 32768, 32768, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty texture, so a refused case cannot keep the kind or size
        // of an earlier one.
        cTexture texture("T", nullptr, 0, cTexture::kKindEmpty);
        uint8_t *data = copyOf(c.data);
        const bool kept = texture.SetData(data, int32_t(c.data.size()));
        EXPECT_EQ(texture.kind, c.kind);
        EXPECT_EQ(texture.width, c.width);
        EXPECT_EQ(texture.height, c.height);
        EXPECT_EQ(texture.LayerType(), c.layerType);
        // The return value and the resulting kind must agree.
        EXPECT_EQ(kept, c.kind != cTexture::kKindEmpty);
        if (!kept)
            std::free(data); // what the texture does not keep stays the caller's
    }
}

// The stored name is cut so that strlen gives 31. Null data of size 0 leaves the texture empty.
TEST(TextureKind, NameIsCutTo31Characters) {
    cTexture texture("a name that is much longer than thirty-one characters", nullptr, 0,
                     cTexture::kKindEmpty);
    EXPECT_EQ(std::strlen(texture.name), 31u);
    EXPECT_EQ(texture.kind, cTexture::kKindEmpty);
}

// A texture's layer is made at the size its data announce: only within the layer size bound, and only
// when the data draw.
TEST(TextureLayer, MadeOnlyForSizesWithinTheBound) {
    struct Case {
        const char *what;
        std::vector<uint8_t> data;
        bool layer;
    };
    const Case cases[] = {
        {"a picture", testkit::buildIaImage(12, 7, {{1, 2, 3, 255}}, std::vector<uint8_t>(84, 0)), true},
        {"a 1,024 x 1,024 frame (larger than video memory, on the heap)", skipsOnly(1024, 1024), true},
        {"a 2 GiB frame", skipsOnly(32768, 32768), false},
        {"a frame whose byte count would wrap to 0", skipsOnly(65535, 32768), false},
    };
    // Layers need the running framework, so the cases run inside the harness. Each layer made is
    // removed from the framework before it is deleted.
    FrontEndHarness::Run(FrontEndDisc::demo(), [&cases](FrontEndHarness &h) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            cTexture texture;
            uint8_t *data = copyOf(c.data);
            // The first test shows that a 32768 x 32768 frame is kept by SetData. So the null
            // layer for that case comes from the size bound, not from an empty texture.
            if (!texture.SetData(data, int32_t(c.data.size())))
                std::free(data);
            Layer *layer = feCreateTextureLayer(&texture, 10, 2);
            EXPECT_EQ(layer != nullptr, c.layer);
            if (layer) {
                // The layer's source is as wide as the texture, so it is made at the size the data
                // announce.
                EXPECT_EQ(layer->source.Width(), texture.width);
                h.Framework().RemoveLayer(layer);
                delete layer;
            }
        }
    });
}
