// Front-end textures: an archive entry attached to a texture (".ia" or one RL16 frame) and the layer made
// for it. A layer is made only for data that hold its pixels, within the layer size bound, and every
// byte of it is given back when it is deleted (also when it did not fit video memory).
#include <cstdlib>
#include <cstring>
#include <malloc.h>

#include "FuzzSupport.h"
#include "framework/files/IaImage.h"
#include "framework/flow/PSPFramework.h"
#include "frontend/toolkit/FrontEndArchive.h"
#include "frontend/toolkit/Rl16.h"
#include "frontend/toolkit/Texture.h"
#include "testkit/common/FrontEndFixtures.h"
#include "testkit/common/Rl16Writer.h"

namespace {

size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

} // namespace

std::vector<FuzzBytes> qvlFuzzSeeds() {
    std::vector<uint16_t> picture(40 * 30, 0x7FFF);
    return {testkit::makeNamedPicture("pressstartbutton", 200, 24, false),
            testkit::makeNamedPicture("big", 520, 300, true), testkit::buildRl16Frame(40, 30, picture),
            testkit::makeFrameCountAnimation(2, 96, 96, 3),
            // A frame of skipped pixels only: a 2 MiB layer that cannot fit video memory.
            testkit::buildRl16Record(testkit::buildRl16Payload(1024, 1024, {{1024 * 1024, {}}}))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    PSPFramework &fw = fuzz::framework();
    const size_t before = heapInUse();
    {
        const int32_t n = int32_t(std::min<size_t>(size, 1u << 30));
        auto *copy = static_cast<uint8_t *>(std::malloc(size ? size : 1));
        std::memcpy(copy, data, size);
        cTexture texture;
        if (!texture.SetData(copy, n))
            std::free(copy);
        Layer *layer = feCreateTextureLayer(&texture, 10, 2);
        if (layer) {
            auto *psp = static_cast<PSPLayer *>(layer);
            const uint64_t needed = uint64_t(texture.width) * uint64_t(texture.height) *
                                    uint64_t(psp->format.bitsPerStoredPixel / 8);
            FUZZ_CHECK(psp->pixels && psp->pixelBytes >= needed && psp->pixelBytes <= kLayerMaxBufferBytes);
            if (texture.kind == cTexture::kKindIa)
                FUZZ_CHECK(iaParseHeader(texture.data, texture.dataSize, nullptr, "check"));
            else
                FUZZ_CHECK(rl16DecodeFrame(texture.data, texture.data + texture.dataSize, layer) != nullptr);
            fw.RemoveLayer(layer);
            delete layer;
        }
    }
    // Everything the texture and its layer took from the heap is back (video-memory layers stay, as on
    // the console; a layer that fell back to the heap is freed).
    FUZZ_CHECK(heapInUse() <= before + 256 * 1024);
    return 0;
}
