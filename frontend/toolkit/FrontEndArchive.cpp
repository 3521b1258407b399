/*
 * Loads whole entries of the opened resource archive into std::malloc'ed buffers, and turns ".ia"
 * pictures and textures into hidden framework layers. Every load goes through feLoadArchiveEntry.
 * Each failed step (open, read, parse, upload) is reported in the debug print, and the open, read
 * and parse failures also record the entry's name. Only the first such name is kept, until
 * feForgetDamagedEntries clears it at a new start.
 */
#include "FrontEndArchive.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/flow/Framework.h"
#include "framework/files/IaImage.h"
#include "framework/files/ResourceArchive.h"
#include "Texture.h"

namespace {

// Printing needs the framework, but loading does not, so a load without a framework still works;
// it just says nothing.
void debugPrint(const char *format, const char *name) {
    if (gFramework)
        gFramework->DebugPrintf(format, name);
}

// Empty means "nothing damaged yet"; later failures never replace the first name.
std::string gFirstDamagedEntry;

} // namespace

void feNoteDamagedEntry(const char *name) {
    // A null or empty name is stored as "(no name)", so that a failure without a name still reads
    // as damaged.
    if (gFirstDamagedEntry.empty())
        gFirstDamagedEntry = name && *name ? name : "(no name)";
}

void feForgetDamagedEntries() {
    gFirstDamagedEntry.clear();
}

const char *feFirstDamagedEntry() {
    return gFirstDamagedEntry.empty() ? nullptr : gFirstDamagedEntry.c_str();
}

uint8_t *feLoadArchiveEntry(const char *name, int32_t *size) {
    // The size is zeroed first, so every failure leaves the caller with 0.
    if (size)
        *size = 0;
    // A null name counts as an entry that cannot be opened; srOpen is not called.
    int handle = name ? srOpen(name) : -1;
    if (handle < 0) {
        debugPrint("FE SR does not have '%s'\n", name ? name : "");
        feNoteDamagedEntry(name);
        return nullptr;
    }
    uint8_t *buffer = nullptr;
    int32_t entrySize = 0;
    int got = srReadAll(handle, &buffer, &entrySize);
    srClose(handle);
    // A read succeeds only if there is a buffer, the byte count matches the entry's size and the
    // size is positive, so an empty entry counts as damaged too.
    if (!buffer || got != entrySize || entrySize <= 0) {
        std::free(buffer);
        debugPrint("FE SR could not read '%s'\n", name);
        feNoteDamagedEntry(name);
        return nullptr;
    }
    if (size)
        *size = entrySize;
    return buffer;
}

uint8_t *feLoadImage(const char *name, int32_t *size) {
    char entry[80];
    // Names of up to 76 characters fit with ".ia" and the terminator in the 80-byte buffer.
    std::snprintf(entry, sizeof entry, "%s.ia", name ? name : "");
    return feLoadArchiveEntry(entry, size);
}

uint8_t *feLoadArchiveEntryLogged(const char *name, int32_t *size) {
    debugPrint("%s\n", name ? name : "");
    return feLoadArchiveEntry(name, size);
}

Layer *feCreateImageLayer(const char *name, int depth, unsigned flags) {
    debugPrint("%s\n", name ? name : "");
    int32_t size = 0;
    uint8_t *data = feLoadArchiveEntry(name, &size);
    IaHeader header;
    if (!data || !gFramework || !iaParseHeader(data, size, &header, name)) {
        // A missing or unreadable entry was already recorded by the loader; here only data that
        // were read but did not parse are recorded.
        if (data)
            feNoteDamagedEntry(name);
        std::free(data);
        return nullptr;
    }
    // Layer type 5 covering the whole 480 x 272 screen.
    Layer *layer = gFramework->CreateLayer(5, LayerRect(0, 0, 480, 272), depth, flags);
    if (layer) {
        // The pixels are decoded into the layer, so the buffer is freed below on success as well.
        iaDecodeToLayer(data, size, layer, 0);
        layer->visible = 0;
        layer->stripDrawing = 1;
    }
    std::free(data);
    return layer;
}

Layer *feCreateTextureLayer(const cTexture *texture, int depth, unsigned flags) {
    if (!texture || !gFramework)
        return nullptr;
    int type = texture->LayerType();
    if (type < 0 || texture->width <= 0 || texture->height <= 0)
        return nullptr;
    LayerRect rect(0, 0, texture->width, texture->height);
    // Flag 0x10 is always added to the caller's flags.
    Layer *layer = gFramework->CreateLayer(unsigned(type), rect, depth, flags | 0x10);
    if (!layer)
        return nullptr;
    // Placed in screen pixels: the layer's rectangle is a part of the 480 x 272 screen.
    layer->virtualRect = LayerRect(0, 0, 480, 272);
    // A layer whose size was refused, or data that do not draw, make no layer at all. (A texture whose
    // data were given up after the build keeps its size and gets an empty layer.)
    if (!layer->GetPixelsForWrite() || (texture->data && !texture->Upload(layer))) {
        debugPrint("FE texture '%s' makes no layer\n", texture->name);
        // The layer is taken out of the framework before it is deleted.
        gFramework->RemoveLayer(layer);
        delete layer;
        return nullptr;
    }
    layer->visible = 0;
    return layer;
}

Layer *feCreateDataLayer(uint8_t *data, int32_t size, int depth, unsigned flags) {
    cTexture temporary;
    // If the data cannot be set on the temporary texture, they are freed here and no layer is
    // made.
    if (!temporary.SetData(data, size)) {
        std::free(data);
        return nullptr;
    }
    return feCreateTextureLayer(&temporary, depth, flags);
}
