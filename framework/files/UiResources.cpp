// The "UI.SR" table: menu pictures become hidden layers, sound clips stay as raw samples.
#include "UiResources.h"

#include <cstdlib>

#include "framework/flow/Framework.h"
#include "IaImage.h"
#include "ResourceArchive.h"
#include "host/Log.h"

namespace {

// The order of this table matches the index constants in UiResources.h. Entries 0 and 1 are
// pictures and the rest are sound clips; the loader branches on that split.
sUiResource gUiResources[kUiResourceCount] = {
    {"pausemenu.ia"}, {"pausehighlight.ia"}, {"backbutton.wav"}, {"popup.wav"}, {"selectbutton.wav"}, {"scroll.wav"},
};

// Gives null for any index outside 0..5, so each accessor below returns 0 or null instead of
// reading past the table.
sUiResource *entry(int index) { return index >= 0 && index < kUiResourceCount ? &gUiResources[index] : nullptr; }

} // namespace

void LoadUiResources() {
    srOpenArchive("UI.SR");
    for (int i = 0; i < kUiResourceCount; ++i) {
        sUiResource &resource = gUiResources[i];
        // Layers belong to the framework's list; only the clip data is ours to free.
        std::free(resource.data);
        // Resets every field except the name, so an entry that fails to open or read stays empty
        // (null data and layer, size 0) rather than keeping the last load's values.
        resource = sUiResource{resource.name};
        const int handle = srOpen(resource.name);
        if (handle < 0)
            continue;
        const int got = srReadAll(handle, &resource.data, &resource.size);
        // On a short read the partial buffer is dropped and the entry stays empty, but the loop
        // moves on to the remaining entries.
        if (got != resource.size) {
            host::hostLog("LoadUiResources: %s: read %d of %d bytes\n", resource.name, got, resource.size);
            std::free(resource.data);
            resource.data = nullptr;
            resource.size = 0;
            srClose(handle);
            continue;
        }
        // Pictures: the data is decoded into a hidden layer the size of the picture, whose virtual
        // rectangle covers the whole 480x272 screen.
        if (i <= kUiPauseHighlight) {
            IaHeader h;
            if (gFramework && iaParseHeader(resource.data, resource.size, &h, resource.name) && h.width > 0 &&
                h.height > 0) {
                resource.layer =
                    gFramework->CreateLayer(5, LayerRect(0, 0, int32_t(h.width), int32_t(h.height)), 30000, 1);
                if (resource.layer) {
                    resource.layer->virtualRect = LayerRect(0, 0, 480, 272);
                    resource.layer->visible = 0;
                    iaDecodeToLayer(resource.data, resource.size, resource.layer, 1);
                }
            }
            // The raw picture bytes are freed even when the header check fails. A picture entry
            // therefore never keeps data, and its size reads 0.
            std::free(resource.data);
            resource.data = nullptr;
            resource.size = 0;
        } else {
            // Only the channel count and the rate are kept; the bit depth and the audio kind are
            // discarded.
            int channels = 0, rate = 0, bits = 0, kind = 0;
            srGetSoundInfo(handle, &channels, &rate, &bits, &kind);
            resource.channels = channels;
            resource.samplesPerSecond = rate;
        }
        srClose(handle);
    }
}

int32_t GetUiResourceSize(int index) {
    const sUiResource *r = entry(index);
    return r ? r->size : 0;
}

Layer *GetUiResourceLayer(int index) {
    const sUiResource *r = entry(index);
    return r ? r->layer : nullptr;
}

uint8_t *GetUiResourceData(int index) {
    const sUiResource *r = entry(index);
    return r ? r->data : nullptr;
}

// Each out-pointer may be null and is then skipped; an invalid index writes 0 to each one given.
uint8_t *GetUiSoundClip(int index, int32_t *size, int32_t *samplesPerSecond, int32_t *channels) {
    const sUiResource *r = entry(index);
    if (size)
        *size = r ? r->size : 0;
    if (samplesPerSecond)
        *samplesPerSecond = r ? r->samplesPerSecond : 0;
    if (channels)
        *channels = r ? r->channels : 0;
    return r ? r->data : nullptr;
}
