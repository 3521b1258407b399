// RL16 frames: the span rules against a plain model, writer round trips, frame indexing, and malformed
// records that must decode nothing and write nothing outside the layer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "framework/video/Layer.h"
#include "frontend/toolkit/Rl16.h"
#include "testkit/common/ArchiveWriter.h"
#include "testkit/common/Rl16Writer.h"

namespace {

// Every 16-bit word of each test layer starts as this value, so untouched() and the expected
// pictures can tell a pixel the decoder wrote from one it left alone.
constexpr uint16_t kSentinel = 0x5A5A;

// Fills the whole pixel buffer with kSentinel, including any bytes between the end of one row and
// the start of the next; pixelBytes / 2 is the count of 16-bit words.
std::unique_ptr<PSPLayer> makeLayer(int w, int h) {
    auto layer = std::make_unique<PSPLayer>(2, LayerRect(0, 0, w, h), 0, 0);
    auto *p = reinterpret_cast<uint16_t *>(layer->pixels);
    for (uint32_t i = 0; i < layer->pixelBytes / 2; ++i)
        p[i] = kSentinel;
    return layer;
}

// The pixel is addressed through the layer's bytesPerRow rather than the frame width, so layers
// wider than the frame are read at the right place; memcpy avoids an unaligned 16-bit load.
uint16_t pixelAt(const PSPLayer &layer, int x, int y) {
    uint16_t v;
    std::memcpy(&v, layer.pixels + size_t(y) * layer.format.bytesPerRow + size_t(x) * 2, 2);
    return v;
}

// What the spans mean: W x H pixels row by row, skipped pixels untouched.
std::vector<uint16_t> model(uint32_t w, uint32_t h, const std::vector<testkit::Rl16Span> &spans) {
    // Each span advances pos by its skip, then writes its pixels one after another, carrying
    // across row ends; with w = 8, the span {5, 10 pixels} fills indices 5 to 14, that is 3 pixels
    // on row 0 and 7 on row 1.
    std::vector<uint16_t> out(size_t(w) * h, kSentinel);
    size_t pos = 0;
    for (const auto &s : spans) {
        pos += s.skip;
        for (uint16_t p : s.pixels)
            out[pos++] = p;
    }
    return out;
}

// Consecutive values from first, wrapping at 16 bits: run(0x8100, 3) gives 0x8100, 0x8101, 0x8102.
std::vector<uint16_t> run(uint16_t first, size_t n) {
    std::vector<uint16_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint16_t(first + i);
    return v;
}

// True only when every word of the buffer, row padding included, still holds kSentinel.
bool untouched(const PSPLayer &layer) {
    auto *p = reinterpret_cast<const uint16_t *>(layer.pixels);
    for (uint32_t i = 0; i < layer.pixelBytes / 2; ++i)
        if (p[i] != kSentinel)
            return false;
    return true;
}

} // namespace

TEST(Rl16Decode, SpansLandWhereTheModelSaysAndNowhereElse) {
    struct Case {
        const char *what;
        uint32_t w, h;
        int layerW, layerH;
        std::vector<testkit::Rl16Span> spans;
    };
    // In each case the skips and pixel counts add up to exactly W x H, for example 5 + 10 + 9 = 24
    // = 8 x 3, and in the second case a trailing span with no pixels supplies the final skip.
    const Case cases[] = {
        {"one full span", 6, 4, 6, 4, {{0, run(0x8001, 24)}}},
        // 3 pixels before a row end, 10 pixels: 3 on that row and 7 on the next, over the layer's row gap
        // (layer 20 wide: a pitch of 64 bytes, wider than 2 W).
        {"span over a row end", 8, 3, 20, 3, {{5, run(0x8100, 10)}, {9, {}}}},
        {"skipped row", 5, 3, 5, 3, {{0, run(0x8200, 5)}, {5, run(0x8300, 5)}}},
        {"skips and spans mixed",
         7,
         5,
         9,
         6,
         {{2, run(0x8400, 3)}, {11, run(0x8500, 9)}, {4, run(0x8600, 6)}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto layer = makeLayer(c.layerW, c.layerH);
        auto record = testkit::buildRl16Record(testkit::buildRl16Payload(c.w, c.h, c.spans));
        // On success the decoder returns the first byte after the record, which here must be the
        // end of the buffer.
        const uint8_t *next = rl16DecodeFrame(record.data(), record.data() + record.size(), layer.get());
        ASSERT_EQ(next, record.data() + record.size());
        auto expected = model(c.w, c.h, c.spans);
        for (int y = 0; y < c.layerH; ++y)
            for (int x = 0; x < c.layerW; ++x) {
                // Inside the frame the expected value comes from the model, indexed by the frame
                // width; pixels of the layer beyond W or H must keep kSentinel.
                uint16_t want =
                    (uint32_t(x) < c.w && uint32_t(y) < c.h) ? expected[size_t(y) * c.w + x] : kSentinel;
                ASSERT_EQ(pixelAt(*layer, x, y), want) << "pixel " << x << "," << y;
            }
    }
}

TEST(Rl16Decode, WriterRoundTripsEqualTheSource) {
    // The fixed seed makes the eight rounds repeatable.
    std::mt19937 random(12);
    for (int round = 0; round < 8; ++round) {
        const int w = 1 + int(random() % 120), h = 1 + int(random() % 70);
        std::vector<uint16_t> picture(size_t(w) * h);
        for (auto &p : picture)
            p = (random() % 3 == 0) ? 0 : uint16_t(0x8000 | (random() & 0x7FFF));
        auto record = testkit::buildRl16Frame(w, h, picture, 0);
        // The layer is up to 8 pixels wider and 4 taller than the frame, so its row pitch usually
        // differs from 2 x w.
        auto layer = makeLayer(w + int(random() % 9), h + int(random() % 5));
        ASSERT_NE(rl16DecodeFrame(record.data(), record.data() + record.size(), layer.get()), nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint16_t src = picture[size_t(y) * w + x];
                ASSERT_EQ(pixelAt(*layer, x, y), src ? src : kSentinel) << "round " << round;
            }
    }
}

TEST(Rl16Decode, MalformedRecordsDecodeNothing) {
    const auto good = testkit::buildRl16Payload(8, 4, {{0, run(0x8001, 32)}});
    const auto goodCompressed = testkit::compressLzo1x(good);
    // Keeps at most keep bytes; a keep larger than the size leaves the vector unchanged.
    auto cut = [](std::vector<uint8_t> v, size_t keep) {
        v.resize(std::min(keep, v.size()));
        return v;
    };
    // A payload of 300 x 300 pixels does not fit the 131,072-byte buffer.
    const auto big = testkit::buildRl16Payload(300, 300, {{0, run(0x8000, 300 * 300)}});
    struct Case {
        const char *what;
        std::vector<uint8_t> record;
        int layerW, layerH;
    };
    // The truncated stream declares its shortened length, so its sizes agree and only the data
    // ends early; 30 + 5 = 35 and 33 both exceed 8 x 4 = 32; the 512 x 512 layer leaves the
    // 180,000-byte payload the buffer limit as the only reason to fail.
    const Case cases[] = {
        {"truncated LZO stream",
         testkit::buildRl16RawRecord(uint32_t(good.size()), uint32_t(goodCompressed.size() - 4),
                                     cut(goodCompressed, goodCompressed.size() - 4)),
         8, 4},
        {"compressed size past the end of the file",
         cut(testkit::buildRl16Record(good), testkit::buildRl16Record(good).size() - 3), 8, 4},
        {"payload over 131,072 bytes", testkit::buildRl16Record(big), 512, 512},
        {"spans past W x H",
         testkit::buildRl16Record(testkit::buildRl16Payload(8, 4, {{30, run(0x8001, 5)}})), 8, 4},
        {"count past W x H",
         testkit::buildRl16Record(testkit::buildRl16Payload(8, 4, {{0, run(0x8001, 33)}})), 8, 4},
        {"count past the payload",
         testkit::buildRl16Record(cut(testkit::buildRl16Payload(8, 4, {{0, run(0x8001, 32)}}), 40)), 8, 4},
        {"frame wider than the layer", testkit::buildRl16Record(good), 7, 4},
        {"frame taller than the layer", testkit::buildRl16Record(good), 8, 3},
        {"missing numbers", testkit::buildRl16Record({0x80, 0x80}), 8, 4},
        {"garbage instead of LZO", testkit::buildRl16RawRecord(40, 6, {0xFF, 0xFE, 0x00, 0x11, 0x22, 0x33}),
         8, 4},
        {"empty file", {}, 8, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto layer = makeLayer(c.layerW, c.layerH);
        // A copy of exactly the record's size, so a read past its end is caught by AddressSanitizer.
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[std::max<size_t>(1, c.record.size())]);
        if (!c.record.empty())
            std::memcpy(bytes.get(), c.record.data(), c.record.size());
        EXPECT_EQ(rl16DecodeFrame(bytes.get(), bytes.get() + c.record.size(), layer.get()), nullptr);
        // A rejected record must leave no partial frame behind.
        EXPECT_TRUE(untouched(*layer));
    }
    auto layer = makeLayer(8, 4);
    EXPECT_EQ(rl16DecodeFrame(nullptr, nullptr, layer.get()), nullptr);
    auto record = testkit::buildRl16Record(good);
    // The same good record is used, so only the layer's first constructor argument can cause the
    // rejection.
    auto indexed = std::make_unique<PSPLayer>(5, LayerRect(0, 0, 8, 4), 0, 0);
    EXPECT_EQ(rl16DecodeFrame(record.data(), record.data() + record.size(), indexed.get()), nullptr)
        << "an indexed layer has no 16-bit pixels";
}

TEST(Rl16Index, StopsAtTheEndOfTheFileAndSaysHowManyFrames) {
    std::vector<uint8_t> file;
    // Frame f skips f pixels and then writes 8 - f, so each of the five records fills exactly 4 x
    // 2 pixels.
    for (int f = 0; f < 5; ++f) {
        auto r =
            testkit::buildRl16Record(testkit::buildRl16Payload(4, 2, {{uint32_t(f), run(0x8000, 8 - f)}}));
        file.insert(file.end(), r.begin(), r.end());
    }
    const uint8_t *frames[10] = {};
    struct Case {
        const char *what;
        size_t size;
        int asked, found;
    };
    const Case cases[] = {
        {"whole file, more asked than there are", file.size(), 10, 5},
        {"whole file, fewer asked", file.size(), 3, 3},
        {"last record cut short", file.size() - 2, 10, 4},
        {"nothing", 0, 10, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[std::max<size_t>(1, c.size)]);
        if (c.size)
            std::memcpy(bytes.get(), file.data(), c.size);
        // The buffer holds exactly size bytes, so a read past the given size is caught.
        EXPECT_EQ(rl16IndexFrames(bytes.get(), int32_t(c.size), frames, c.asked), c.found);
    }
    EXPECT_EQ(rl16IndexFrames(nullptr, 100, frames, 10), 0);
    ASSERT_EQ(rl16IndexFrames(file.data(), int32_t(file.size()), frames, 10), 5);
    auto layer = makeLayer(4, 2);
    // The returned pointer equals the index entry for frame 4, so records lie back to back and
    // each index entry marks a record's first byte.
    EXPECT_EQ(rl16DecodeFrame(frames[3], file.data() + file.size(), layer.get()), frames[4]);
    // Frame 3 skips x = 0 to 2 and then writes run(0x8000, 5), so x = 3 gets the first value.
    EXPECT_EQ(pixelAt(*layer, 3, 0), 0x8000) << "frame 3 skips 3 pixels";
}
