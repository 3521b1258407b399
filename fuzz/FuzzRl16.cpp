// ".rl16" animations: frame index, frame sizes and decoding into 16-bit layers.
#include "FuzzSupport.h"
#include "framework/flow/PSPFramework.h"
#include "frontend/toolkit/Rl16.h"
#include "testkit/common/FrontEndFixtures.h"
#include "testkit/common/Rl16Writer.h"

// Three seeds: a 3-frame 24×16 animation, one 7×5 frame where every third pixel is 0 and the rest
// are 0x7C00 + i, and a record wrapping a 4×2 payload.
std::vector<FuzzBytes> qvlFuzzSeeds() {
    std::vector<uint16_t> picture(7 * 5);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = uint16_t(i % 3 ? 0x7C00 + i : 0);
    return {testkit::makeFrameCountAnimation(3, 24, 16, 1), testkit::buildRl16Frame(7, 5, picture),
            testkit::buildRl16Record(testkit::buildRl16Payload(4, 2, {{2, {1, 2, 3}}, {3, {}}}))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    PSPFramework &fw = fuzz::framework();
    // The size is capped at 2^30 so it fits the int32 the reader takes.
    const int32_t n = int32_t(std::min<size_t>(size, 1u << 30));
    const uint8_t *frames[8] = {};
    // At most 8 frame starts are indexed, each inside the input.
    const int count = rl16IndexFrames(data, n, frames, 8);
    FUZZ_CHECK(count >= 0 && count <= 8);
    // A fixed 24×16 layer takes every frame, whatever the frame's own size.
    Layer *fixed = fw.CreateLayer(2, LayerRect(0, 0, 24, 16), 0, 0);
    for (int i = 0; i < count; ++i) {
        FUZZ_CHECK(frames[i] >= data && frames[i] < data + n);
        const uint8_t *next = rl16DecodeFrame(frames[i], data + n, fixed);
        // A decode gives back null or a position past the frame's start that stays within the
        // input.
        FUZZ_CHECK(!next || (next > frames[i] && next <= data + n));
        int32_t w = 0, h = 0;
        // Frames with no readable size, a side of 0 or less, or more than 65536 pixels are
        // skipped; 256×256 is exactly at the limit.
        if (!rl16FrameSize(frames[i], data + n, &w, &h) || w <= 0 || h <= 0 || uint64_t(w) * h > 65536)
            continue;
        // A layer of the frame's own size takes the frame whole.
        Layer *own = fw.CreateLayer(2, LayerRect(0, 0, w, h), 0, 0);
        // Into a layer of its own size, a frame must decode without failing.
        FUZZ_CHECK(rl16DecodeFrame(frames[i], data + n, own) != nullptr);
        fw.RemoveLayer(own);
        delete own;
    }
    fw.RemoveLayer(fixed);
    delete fixed;
    return 0;
}
