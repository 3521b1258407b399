// The ".ia" reader. Images come from archives: the header numbers are checked (at most 256 colours, sides
// up to kIaMaxSide, numbers of at most five bytes) and the image must hold every palette and pixel byte it
// announces before a single byte is copied.
#include "IaImage.h"

#include <algorithm>
#include <cstdlib>

#include "framework/flow/Framework.h"
#include "framework/video/Layer.h"
#include "ResourceArchive.h"
#include "host/Log.h"

// Each byte adds its low seven bits below those already read, and a clear top bit ends the number.
// For example, bytes 0x81 0x00 give (1 << 7) | 0 = 128, and the returned position is two bytes on.
// A null position skips the loop and yields a null result, so a chain of calls needs only its last
// result checked.
const uint8_t *iaReadVarint(const uint8_t *position, const uint8_t *end, uint32_t *value) {
    uint32_t v = 0;
    for (int i = 0; i < 5 && position && position < end; ++i) {
        const uint8_t byte = *position++;
        v = (v << 7) | (byte & 0x7F);
        if (!(byte & 0x80)) {
            if (value)
                *value = v;
            return position;
        }
    }
    if (value)
        *value = 0;
    return nullptr;
}

bool iaParseHeader(const uint8_t *image, int32_t size, IaHeader *header, const char *what) {
    if (!image || size < 2 || image[0] != 'i' || image[1] != 'a')
        return false; // not an image: callers leave everything as it was
    const uint8_t *end = image + size;
    IaHeader h;
    // The three numbers are chained from just after the two magic bytes, so the single null test
    // below covers a header that ends early anywhere in it.
    const uint8_t *p = iaReadVarint(image + 2, end, &h.width);
    p = iaReadVarint(p, end, &h.height);
    p = iaReadVarint(p, end, &h.colours);
    if (!p) {
        host::hostLog("ia: %s: the header ends early or holds an over-long number\n", what);
        return false;
    }
    if (h.colours > 256 || h.width > kIaMaxSide || h.height > kIaMaxSide) {
        host::hostLog("ia: %s: %u x %u pixels with %u colours is beyond the limits (%u, 256)\n", what, h.width,
                      h.height, h.colours, kIaMaxSide);
        return false;
    }
    // This is computed in 64 bits so that the largest allowed sides and palette cannot wrap the
    // sum. For example, a 5-byte header, 2 colours and 3 x 2 pixels need 5 + 8 + 6 = 19 bytes.
    const uint64_t needed = uint64_t(p - image) + 4ull * h.colours + uint64_t(h.width) * h.height;
    if (needed > uint64_t(size)) {
        host::hostLog("ia: %s: %d bytes hold less than the %llu the header announces\n", what, size,
                      static_cast<unsigned long long>(needed));
        return false;
    }
    // Both pointers point into the caller's buffer, so the header can be used only while that
    // buffer is kept.
    h.palette = p;
    h.pixels = p + 4 * h.colours;
    if (header)
        *header = h;
    return true;
}

void iaGetSize(const uint8_t *image, int32_t size, int32_t *width, int32_t *height) {
    IaHeader h;
    if (!iaParseHeader(image, size, &h, "image"))
        return;
    if (width)
        *width = static_cast<int32_t>(h.width);
    if (height)
        *height = static_cast<int32_t>(h.height);
}

void iaDecodeToLayer(const uint8_t *image, int32_t size, Layer *layer, int clamp) {
    IaHeader h;
    if (!layer || !iaParseHeader(image, size, &h, layer->name && *layer->name ? layer->name : "image"))
        return;
    // Palette indices mean nothing to a layer without an indexed format and palette storage, so
    // such a layer is left untouched.
    if (!layer->palette || !layer->format.indexed) {
        host::hostLog("ia: layer '%s' is not indexed; the image is not decoded\n", layer->name ? layer->name : "");
        return;
    }
    for (uint32_t i = 0; i < h.colours; ++i) {
        PaletteEntry e{h.palette[4 * i], h.palette[4 * i + 1], h.palette[4 * i + 2], h.palette[4 * i + 3]};
        // With clamp 1, each colour component is kept within 15..235 (250 becomes 235, 3 becomes
        // 15), and alpha is copied as it is.
        if (clamp == 1)
            for (uint8_t *c : {&e.r, &e.g, &e.b})
                *c = *c > 235 ? 235 : (*c < 15 ? 15 : *c);
        layer->palette[i] = e;
    }
    uint8_t *pixels = layer->GetPixelsForWrite();
    if (!pixels)
        return;
    // Only the overlap of image and layer source is copied. For example, a 100-wide image in a
    // 64-wide source copies 64 bytes of each row, stepping through the image by its own width and
    // through the layer by its pitch.
    const int rows = std::min<int>(static_cast<int>(h.height), layer->source.Height());
    const int columns = std::min<int>(static_cast<int>(h.width), layer->source.Width());
    const int pitch = layer->format.bytesPerRow;
    // If the pitch were narrower than the copied columns, each row would run into the next, so
    // nothing is drawn then.
    if (rows <= 0 || columns <= 0 || pitch < columns)
        return;
    for (int r = 0; r < rows; ++r)
        std::copy_n(h.pixels + size_t(r) * h.width, columns, pixels + size_t(r) * size_t(pitch));
}

Layer *iaLoadLayer(const char *entryName) {
    const int handle = srOpen(entryName);
    if (handle < 0) {
        host::hostLog("Looking for '%s'\n", entryName ? entryName : "(null)");
        return nullptr;
    }
    uint8_t *data = nullptr;
    int32_t size = 0;
    const int got = srReadAll(handle, &data, &size);
    srClose(handle);
    IaHeader h;
    Layer *layer = nullptr;
    // A layer is made only when the whole entry arrived and its header describes a non-empty
    // image. A bad header has already logged its reason, so only a short read is logged here.
    if (got == size && iaParseHeader(data, size, &h, entryName) && h.width > 0 && h.height > 0 && gFramework) {
        layer = gFramework->CreateLayer(5, LayerRect(0, 0, int32_t(h.width), int32_t(h.height)), 0, 2);
        if (layer) {
            // Laid out on a 640 x 480 screen: shown at 0.75 x 0.567 of its pixel size on the display.
            layer->virtualRect = LayerRect(0, 0, 640, 480);
            // The new layer starts hidden, and the palette is clamped while it is decoded.
            layer->visible = 0;
            iaDecodeToLayer(data, size, layer, 1);
        }
    } else if (got != size) {
        host::hostLog("ia: %s: read %d of %d bytes\n", entryName, got, size);
    }
    // The entry's bytes are released on every path: the decode has already copied what it needs
    // into the layer.
    std::free(data);
    return layer;
}
