// Seeded mutations of good archives, images and font blocks: every reader must refuse or accept them
// without reading or writing out of bounds (the test command runs this under AddressSanitizer too).
#include <random>

#include "FilesFixture.h"
#include "framework/text/Font.h"
#include "framework/files/IaImage.h"
#include "testkit/common/FontBlock.h"
#include "testkit/common/UiFixtures.h"

namespace {

// Overwrites a few bytes (mostly digits, separators and high values, which reach the interesting
// branches), and sometimes cuts the tail.
std::vector<uint8_t> mutate(std::vector<uint8_t> bytes, std::mt19937 &random, size_t hotBytes) {
    // Digits, separators and high or zero bytes tend to reach number parsing and range checks more
    // often than uniformly random bytes do.
    static const uint8_t kValues[] = {'0', '9', ' ', '\n', 0, 0x80, 0xFF, 0x7F, '.', 'x'};
    const int edits = 1 + int(random() % 4);
    for (int i = 0; i < edits && !bytes.empty(); ++i) {
        // Edits land only in the first hotBytes bytes, which hold the headers and tables.
        const size_t at = random() % std::min(bytes.size(), hotBytes);
        bytes[at] = (random() % 2) ? kValues[random() % sizeof kValues] : uint8_t(random());
    }
    // One round in five also truncates to a random length from 0 to the full size.
    if (random() % 5 == 0)
        bytes.resize(random() % (bytes.size() + 1));
    return bytes;
}

} // namespace

using MalformedInput = FrameworkFilesFixture;

TEST_F(MalformedInput, MutatedArchivesOpenOrAreRefusedSafely) {
    const auto good = testkit::buildSrArchive(testkit::makeUiArchiveEntries());
    // A fixed seed makes every run see the same mutations.
    std::mt19937 random(20261213);
    int refused = 0;
    testing::internal::CaptureStdout();
    for (int round = 0; round < 300; ++round) {
        testkit::writeFile(discFile("FUZZ.SR"), mutate(good, random, 600));
        // The previous round's archive is closed first, so each open starts clean.
        srCloseArchive();
        const int count = srOpenArchive("FUZZ.SR");
        refused += count < 0;
        for (const char *name : {"pausemenu.ia", "loadingicon.ia", "scroll.wav", "missing.bin"}) {
            // A refused archive has nothing to read, but an accepted one must survive lookups of
            // present and absent names.
            if (count < 0)
                break;
            const int h = srOpen(name);
            uint8_t *data = nullptr;
            int32_t size = 0;
            srReadAll(h, &data, &size);
            // srReadAll hands back a heap buffer that the caller frees with std::free.
            std::free(data);
            srClose(h);
        }
    }
    testing::internal::GetCapturedStdout();
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 300) << "some mutations keep the archive well-formed";
    // The reads must close their handles, so at most the archive itself stays open.
    EXPECT_LE(host::hostIoOpenCount(), 1);
}

TEST_F(MalformedInput, MutatedImagesDecodeOrAreRefusedSafely) {
    const auto entries = testkit::makeUiArchiveEntries();
    std::mt19937 random(7);
    testing::internal::CaptureStdout();
    for (int round = 0; round < 400; ++round) {
        const auto &good = entries[round % 3].data; // the three pictures
        // Only the first 16 bytes change: the header and the start of the palette.
        auto bytes = mutate(good, random, 16);
        Layer *layer = framework->CreateLayer(5, LayerRect(0, 0, 64, 32), 0, 0);
        int32_t w = 0, h = 0;
        iaGetSize(bytes.data(), int32_t(bytes.size()), &w, &h);
        // Alternating the clamp flag covers both decode paths.
        iaDecodeToLayer(bytes.data(), int32_t(bytes.size()), layer, round & 1);
        framework->RemoveLayer(layer);
        delete layer;
    }
    testing::internal::GetCapturedStdout();
}

TEST_F(MalformedInput, MutatedFontBlocksAttachOrAreRefusedSafely) {
    const auto good = testkit::buildFontBlock(testkit::makeProjectFont(), true);
    std::mt19937 random(99);
    Layer *layer = framework->CreateLayer(7, LayerRect(0, 0, 480, 272), 0, 0);
    layer->AllocTextItems(256);
    testing::internal::CaptureStdout();
    for (int round = 0; round < 300; ++round) {
        auto block = mutate(good, random, 12 + 4 * 226 + 2048 + 4);
        Font font;
        // Only an accepted block is used. Printing and measuring then run glyph lookups for high
        // character codes, the tab and line wrapping against the mutated tables.
        if (Font::Attach(&font, block.data(), uint32_t(block.size()))) {
            framework->font = &font;
            layer->ClearText();
            layer->PrintText("Press \x80 To Continue.\tWrapped words at the edge of the layer.");
            layer->TextWidth("\x81\x82\x83\x84\x85\x86\x87\xFF");
        }
        // The Font is local to this round, so the framework must not keep its address.
        framework->font = nullptr;
    }
    testing::internal::GetCapturedStdout();
}
