// ".ia" images, the "UI.SR" resources and the loading icon.
#include <cstring>

#include "FilesFixture.h"
#include "framework/files/IaImage.h"
#include "framework/files/UiResources.h"
#include "testkit/common/UiFixtures.h"

namespace {

// Fills a layer's palette and pixels with a sentinel so that tests see what a decode wrote.
void poison(Layer *layer) {
    // Every palette entry becomes {1, 2, 3, 4}, so a later check of palette[0].r == 1 or
    // palette[3].a == 4 proves that a decode left that entry alone.
    for (int i = 0; i < 256; ++i)
        layer->palette[i] = {1, 2, 3, 4};
    // pixelBytes covers the whole allocated texture, including the power-of-two rows below the
    // source rectangle, so those rows carry 0x5A as well.
    std::memset(layer->pixels, 0x5A, static_cast<PSPLayer *>(layer)->pixelBytes);
}

} // namespace

// Groups run most significant first, and a set top bit means another byte follows. For example
// {0x82, 0x58} gives 2 * 128 + 0x58 = 344 and stops after two bytes, leaving 0x77 unread. Five
// bytes reach 0xFFFFFFFF, a sixth group is refused as over-long, and a cut or empty input is
// refused too.
TEST(IaVarint, ReadsSevenBitGroupsAndRefusesOverlongOrCutNumbers) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool ok;
        uint32_t value;
        size_t used;
    } cases[] = {
        {{0x05}, true, 5, 1},
        {{0x81, 0x00}, true, 128, 2},
        {{0x82, 0x58, 0x77}, true, 344, 2},
        {{0x8F, 0xFF, 0xFF, 0xFF, 0x7F}, true, 0xFFFFFFFF, 5},
        {{0x81, 0x81, 0x81, 0x81, 0x81, 0x01}, false, 0, 0},
        {{0x81}, false, 0, 0},
        {{}, false, 0, 0},
    };
    for (const Case &c : cases) {
        // 99 is not an expected value in any case, so the expectation below shows that the reader
        // writes 0 to the output even when it refuses.
        uint32_t value = 99;
        const uint8_t *end = c.bytes.data() + c.bytes.size();
        const uint8_t *after = iaReadVarint(c.bytes.data(), end, &value);
        EXPECT_EQ(after != nullptr, c.ok) << c.bytes.size();
        EXPECT_EQ(value, c.value);
        if (c.ok) {
            // The returned pointer is one past the last byte consumed, so the difference is the
            // encoded length.
            EXPECT_EQ(size_t(after - c.bytes.data()), c.used);
        }
    }
    // The test writer must produce exactly the bytes that the reader decodes back to 344.
    std::vector<uint8_t> written;
    testkit::appendIaVarint(written, 344);
    EXPECT_EQ(written, (std::vector<uint8_t>{0x82, 0x58}));
}

using Images = FrameworkFilesFixture;

TEST_F(Images, RoundTripThroughTheWriterAndTheDecoderWithAndWithoutClamping) {
    const std::vector<testkit::Rgba> palette = {{250, 10, 128, 0}, {0, 255, 7, 255}, {100, 100, 100, 100}};
    // Three colours and a 2 x 2 image whose indices are row-major: 0 1 on the top row and 2 1 on
    // the second.
    const auto image = testkit::buildIaImage(2, 2, palette, {0, 1, 2, 1});
    // Layout: the magic 'i' 'a', then width, height and colour count as varints, then four bytes
    // per colour, then one palette index per pixel.
    const std::vector<uint8_t> expected = {'i', 'a', 2, 2, 3, 250, 10, 128, 0, 0, 255, 7, 255,
                                           100, 100, 100, 100, 0, 1, 2, 1};
    EXPECT_EQ(image, expected);
    int32_t w = -1, h = -1;
    iaGetSize(image.data(), int32_t(image.size()), &w, &h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);

    struct Case {
        int clamp;
        PaletteEntry first, second;
    } cases[] = {{1, {235, 15, 128, 0}, {15, 235, 15, 255}}, {0, {250, 10, 128, 0}, {0, 255, 7, 255}}};
    for (const Case &c : cases) {
        // A fresh layer on each pass, so the second case cannot see the first case's writes.
        Layer *layer = framework->CreateLayer(5, LayerRect(0, 0, 2, 2), 0, 0);
        poison(layer);
        iaDecodeToLayer(image.data(), int32_t(image.size()), layer, c.clamp);
        EXPECT_EQ(std::memcmp(&layer->palette[0], &c.first, 4), 0) << c.clamp;
        EXPECT_EQ(std::memcmp(&layer->palette[1], &c.second, 4), 0) << c.clamp;
        EXPECT_EQ(layer->palette[3].a, 4) << "entries past the image's colours stay";
        // Rows are bytesPerRow apart, so pixel (x, y) sits at y * pitch + x rather than at y * 2 +
        // x.
        const int pitch = layer->format.bytesPerRow;
        EXPECT_EQ(layer->pixels[0], 0);
        EXPECT_EQ(layer->pixels[1], 1);
        EXPECT_EQ(layer->pixels[pitch], 2);
        EXPECT_EQ(layer->pixels[pitch + 1], 1);
    }
}

TEST_F(Images, ALargerImageIsCutToTheLayersSourceRectangle) {
    std::vector<uint8_t> pixels(40 * 20);
    // Each source pixel holds y * 8 + x, at most 19 * 8 + 39 = 191, so it fits a byte and any
    // misplaced row or column shows up.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            pixels[y * 40 + x] = uint8_t(y * 8 + x);
    const auto image = testkit::buildIaImage(40, 20, {{0, 0, 0, 0}}, pixels);
    Layer *layer = framework->CreateLayer(5, LayerRect(0, 0, 16, 6), 0, 0); // 8 rows allocated
    poison(layer);
    iaDecodeToLayer(image.data(), int32_t(image.size()), layer, 0);
    const int pitch = layer->format.bytesPerRow;
    // A 16-wide layer already has a power-of-two width, so its rows are exactly 16 bytes.
    ASSERT_EQ(pitch, 16);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(layer->pixels[y * pitch + x], uint8_t(y * 8 + x)) << x << "," << y;
    // Row 6 is the first of the two padding rows in the 8-row buffer. The decoder stops at the
    // source rectangle's six rows even though the image has 20.
    EXPECT_EQ(layer->pixels[6 * pitch], 0x5A) << "rows below the source rectangle stay";
}

TEST_F(Images, MalformedImagesChangeNothing) {
    // Builds the magic followed by the given numbers as varints, so each case controls the width,
    // height and colour count.
    auto header = [](std::initializer_list<uint32_t> numbers) {
        std::vector<uint8_t> out = {'i', 'a'};
        for (uint32_t n : numbers)
            testkit::appendIaVarint(out, n);
        return out;
    };
    // Pads the input with 1 bytes, so a case fails for its stated reason and not merely for being
    // short.
    auto withBytes = [](std::vector<uint8_t> v, size_t extra) {
        v.resize(v.size() + extra, 1);
        return v;
    };
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"no magic", withBytes({'x', 'a', 2, 2, 1}, 8)},
        {"257 colours", withBytes(header({1, 1, 257}), 4 * 257 + 1)},
        {"over-long number", withBytes({'i', 'a', 0x81, 0x81, 0x81, 0x81, 0x81, 0x01, 1, 0}, 20)},
        {"header cut short", {'i', 'a', 2}},
        {"too few pixel bytes", withBytes(header({4, 4, 1}), 4 + 15)},
        {"too few palette bytes", withBytes(header({1, 1, 3}), 8)},
        {"side beyond the limit", withBytes(header({5000, 1, 0}), 5000)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Layer *layer = framework->CreateLayer(5, LayerRect(0, 0, 4, 4), 0, 0);
        poison(layer);
        int32_t w = -1, h = -1;
        iaGetSize(c.bytes.data(), int32_t(c.bytes.size()), &w, &h);
        // On refusal the size query leaves both outputs at -1 rather than writing 0.
        EXPECT_EQ(w, -1);
        EXPECT_EQ(h, -1);
        // Clamp is on here, so even the clamping path must leave the poisoned palette and pixels
        // alone.
        iaDecodeToLayer(c.bytes.data(), int32_t(c.bytes.size()), layer, 1);
        EXPECT_EQ(layer->palette[0].r, 1);
        EXPECT_EQ(layer->pixels[0], 0x5A);
    }
}

TEST_F(Images, LoadLayerFromTheArchiveAndTheUiResources) {
    testkit::writeSrArchive(discFile("UI.SR"), testkit::makeUiArchiveEntries());
    // A positive result means that the archive opened.
    ASSERT_GT(srOpenArchive("UI.SR"), 0);
    // The layer takes the image's 256 x 32 as its source, a 640 x 480 virtual rectangle and type
    // 5, and it starts hidden.
    Layer *layer = iaLoadLayer("loadingicon.ia");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->source.Width(), 256);
    EXPECT_EQ(layer->source.Height(), 32);
    EXPECT_EQ(layer->virtualRect.Width(), 640);
    EXPECT_EQ(layer->virtualRect.Height(), 480);
    EXPECT_EQ(layer->visible, 0);
    EXPECT_EQ(layer->type, 5u);
    // A missing name is reported on standard output; the capture lets the test look for the
    // message.
    testing::internal::CaptureStdout();
    const Layer *absent = iaLoadLayer("absent.ia");
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(absent, nullptr);
    EXPECT_NE(log.find("Looking for 'absent.ia'"), std::string::npos) << log;

    LoadUiResources();
    for (int i : {kUiPauseMenu, kUiPauseHighlight}) {
        Layer *ui = GetUiResourceLayer(i);
        ASSERT_NE(ui, nullptr) << i;
        // Both pictures are placed at depth 30000 and start hidden.
        EXPECT_EQ(ui->depth, 30000);
        EXPECT_EQ(ui->visible, 0);
        EXPECT_EQ(ui->virtualRect.Width(), 480);
        // For a picture only the layer is kept, so its raw data pointer is null.
        EXPECT_EQ(GetUiResourceData(i), nullptr) << "a picture keeps only its layer";
    }
    EXPECT_EQ(GetUiResourceLayer(kUiPauseMenu)->source.Width(), 240);
    // Every index from the back button clip through the scroll clip must yield a mono clip at the
    // fixture's rate, whose size matches GetUiResourceSize.
    for (int i = kUiBackButtonClip; i <= kUiScrollClip; ++i) {
        int32_t size = 0, rate = 0, channels = 0;
        EXPECT_NE(GetUiSoundClip(i, &size, &rate, &channels), nullptr) << i;
        EXPECT_GT(size, 0);
        EXPECT_EQ(size, GetUiResourceSize(i));
        EXPECT_EQ(rate, testkit::kUiClipRate);
        EXPECT_EQ(channels, 1);
    }
    // The outputs start at 5, so the expectation on size shows that a failed lookup writes 0 back.
    int32_t size = 5, rate = 5, channels = 5;
    EXPECT_EQ(GetUiSoundClip(6, &size, &rate, &channels), nullptr);
    EXPECT_EQ(size, 0);
    // A negative index gives null instead of reading before the table.
    EXPECT_EQ(GetUiResourceLayer(-1), nullptr);
}

TEST_F(Images, AbsentUiEntriesStayEmpty) {
    auto entries = testkit::makeUiArchiveEntries();
    // The first fixture entry is the pause menu picture.
    entries.erase(entries.begin()); // no pause menu picture
    testkit::writeSrArchive(discFile("UI.SR"), entries);
    LoadUiResources();
    // A missing entry leaves its slot empty with size 0, and the entries after it still load.
    EXPECT_EQ(GetUiResourceLayer(kUiPauseMenu), nullptr);
    EXPECT_EQ(GetUiResourceSize(kUiPauseMenu), 0);
    EXPECT_NE(GetUiResourceLayer(kUiPauseHighlight), nullptr);
}

TEST_F(Images, TheLoadingIconShowsEachFrameForThreeTicksAndTheLastForTwo) {
    testkit::writeSrArchive(discFile("UI.SR"), testkit::makeUiArchiveEntries());
    ASSERT_GT(srOpenArchive("UI.SR"), 0);
    LoadingIcon icon;
    icon.Start();
    // Start creates both the sheet and the 32-wide icon layer, and the icon starts hidden.
    ASSERT_NE(icon.icon, nullptr);
    ASSERT_NE(icon.sheet, nullptr);
    EXPECT_EQ(icon.icon->visible, 0);
    EXPECT_EQ(icon.icon->display.left, 346);
    EXPECT_EQ(icon.icon->display.bottom, 250);
    EXPECT_EQ(icon.icon->source.Width(), 32);
    // The icon must show the sheet's colours, so Start copies the whole 256-entry palette.
    EXPECT_EQ(std::memcmp(icon.icon->palette, icon.sheet->palette, 256 * sizeof(PaletteEntry)), 0);
    icon.Show();
    EXPECT_EQ(icon.icon->visible, 1);
    // After Show the counter is -1; the first Advance makes it 1.
    EXPECT_EQ(icon.counter, -1);

    // The fixture sheet lights dot f with palette index f + 1 in frame f, so the frame shows in the pixels.
    auto shownFrame = [&] {
        const int pitch = icon.icon->format.bytesPerRow;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const uint8_t p = icon.icon->pixels[y * pitch + x];
                if (p >= 1 && p <= 8)
                    return p - 1;
            }
        return -1;
    };
    std::vector<int> counters, frames;
    for (int tick = 0; tick < 25; ++tick) {
        icon.Advance();
        counters.push_back(icon.counter);
        frames.push_back(shownFrame());
    }
    std::vector<int> expectedCounters, expectedFrames;
    for (int tick = 1; tick <= 25; ++tick) {
        // The counter runs 1 … 22 and then wraps to 0. Frame = counter / 3, so frames 0 to 6 each
        // last three ticks, while frame 7 gets only counters 21 and 22, which is two ticks.
        expectedCounters.push_back(tick % 23);
        expectedFrames.push_back((tick % 23) / 3);
    }
    EXPECT_EQ(counters, expectedCounters);
    EXPECT_EQ(frames, expectedFrames);
    icon.Hide();
    EXPECT_EQ(icon.counter, 0);
    EXPECT_EQ(icon.icon->visible, 0);
    // The pointer is kept because Stop nulls icon.icon, and the loop below has to look for the old
    // layer in the list.
    Layer *iconLayer = icon.icon;
    // Stop removes the icon layer from the framework's list and clears both pointers.
    icon.Stop();
    EXPECT_EQ(icon.icon, nullptr);
    EXPECT_EQ(icon.sheet, nullptr);
    for (Layer *l = framework->GetLayerList(); l; l = l->next)
        EXPECT_NE(l, iconLayer);
}
