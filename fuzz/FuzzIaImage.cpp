// ".ia" pictures: header, palette and pixels into a fixed layer and into a layer of the picture's size.
#include "FuzzSupport.h"
#include "framework/files/IaImage.h"
#include "framework/flow/PSPFramework.h"
#include "testkit/common/ArchiveWriter.h"
#include "testkit/common/FrontEndFixtures.h"
#include "testkit/common/UiFixtures.h"

namespace {

// Takes ownership of the layer: it decodes into it, removes it from the framework and deletes it.
// A null layer (a failed CreateLayer) is skipped.
void decodeInto(Layer *layer, const uint8_t *data, int32_t size, int clamp) {
    if (!layer)
        return;
    iaDecodeToLayer(data, size, layer, clamp);
    fuzz::framework().RemoveLayer(layer);
    delete layer;
}

} // namespace

// Every ".ia" entry of the UI archive, plus a named 17×9 picture, a 1×1 picture and an empty 0×0
// one.
std::vector<FuzzBytes> qvlFuzzSeeds() {
    std::vector<FuzzBytes> seeds;
    for (const auto &entry : testkit::makeUiArchiveEntries())
        if (entry.name.size() > 3 && entry.name.compare(entry.name.size() - 3, 3, ".ia") == 0)
            seeds.push_back(entry.data);
    seeds.push_back(testkit::makeNamedPicture("seed", 17, 9, false));
    seeds.push_back(testkit::buildIaImage(1, 1, {{1, 2, 3, 4}}, {0}));
    seeds.push_back(testkit::buildIaImage(0, 0, {}, {}));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    PSPFramework &fw = fuzz::framework();
    // The size is capped at 2^30 so it fits the int32 the decoders take.
    const int32_t n = int32_t(std::min<size_t>(size, 1u << 30));
    decodeInto(fw.CreateLayer(5, LayerRect(0, 0, 64, 32), 0, 0), data, n, 0);
    int32_t w = -1, h = -1;
    iaGetSize(data, n, &w, &h);
    // Either both sides stay -1 (no size found) or both lie between 0 and kIaMaxSide.
    FUZZ_CHECK((w == -1 && h == -1) ||
               (w >= 0 && h >= 0 && uint32_t(w) <= kIaMaxSide && uint32_t(h) <= kIaMaxSide));
    // A second layer matches the picture's size and is decoded with clamp 1; pictures with a zero
    // side skip it.
    if (w > 0 && h > 0)
        decodeInto(fw.CreateLayer(5, LayerRect(0, 0, w, h), 0, 2), data, n, 1);
    return 0;
}
