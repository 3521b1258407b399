#include "Rl16.h"

#include <lzo/lzo1x.h>

#include <algorithm>
#include <cstring>

#include "framework/files/IaImage.h"
#include "framework/video/Layer.h"

namespace {

// One preallocated buffer: frames are decoded every drawn frame while the wheel turns.
alignas(16) uint8_t gScratch[kRl16ScratchBytes];

bool lzoReady() {
    static const bool ready = lzo_init() == LZO_E_OK;
    return ready;
}

// Reads U and C and checks that the C payload bytes lie inside the file. Sets `payload` and `next`.
bool readRecordHeader(const uint8_t *record, const uint8_t *end, const uint8_t **payload,
                      uint32_t *compressed) {
    if (!record || !end || record >= end)
        return false;
    uint32_t u = 0, c = 0;
    const uint8_t *p = iaReadVarint(record, end, &u);
    if (!p)
        return false;
    p = iaReadVarint(p, end, &c);
    if (!p || c > uint32_t(end - p))
        return false;
    *payload = p;
    *compressed = c;
    return true;
}

// Decompresses the record into the scratch buffer; returns the payload length or -1.
long decompress(const uint8_t *payload, uint32_t compressed) {
    if (!lzoReady())
        return -1;
    lzo_uint length = kRl16ScratchBytes;
    int r = lzo1x_decompress_safe(payload, lzo_uint(compressed), gScratch, &length, nullptr);
    if (r != LZO_E_OK)
        return -1;
    return long(length);
}

// True when the spans from `spans` to `scratchEnd` cover exactly `total` pixels, each span inside the
// payload: then the frame can be drawn whole.
bool spansCover(const uint8_t *spans, const uint8_t *scratchEnd, uint64_t total) {
    uint64_t remaining = total;
    const uint8_t *p = spans;
    while (remaining > 0) {
        uint32_t skip = 0, count = 0;
        p = iaReadVarint(p, scratchEnd, &skip);
        p = p ? iaReadVarint(p, scratchEnd, &count) : nullptr;
        if (!p || skip > remaining || count > remaining - skip ||
            uint64_t(count) * 2 > uint64_t(scratchEnd - p))
            return false;
        remaining -= uint64_t(skip) + count;
        p += size_t(count) * 2;
    }
    return true;
}

} // namespace

bool rl16FrameSize(const uint8_t *record, const uint8_t *end, int32_t *width, int32_t *height) {
    const uint8_t *payload = nullptr;
    uint32_t compressed = 0;
    if (!readRecordHeader(record, end, &payload, &compressed))
        return false;
    long length = decompress(payload, compressed);
    if (length < 0)
        return false;
    const uint8_t *scratchEnd = gScratch + length;
    uint32_t w = 0, h = 0;
    const uint8_t *p = iaReadVarint(gScratch, scratchEnd, &w);
    p = p ? iaReadVarint(p, scratchEnd, &h) : nullptr;
    if (!p || w > 65535 || h > 65535 || !spansCover(p, scratchEnd, uint64_t(w) * h))
        return false;
    *width = int32_t(w);
    *height = int32_t(h);
    return true;
}

const uint8_t *rl16DecodeFrame(const uint8_t *record, const uint8_t *end, Layer *layer) {
    const uint8_t *payload = nullptr;
    uint32_t compressed = 0;
    if (!layer || !readRecordHeader(record, end, &payload, &compressed))
        return nullptr;
    const uint8_t *next = payload + compressed;
    uint8_t *pixels = layer->GetPixelsForWrite();
    const int32_t pitch = layer->format.bytesPerRow;
    if (!pixels || layer->format.indexed || layer->format.bitsPerStoredPixel != 16)
        return nullptr;
    long length = decompress(payload, compressed);
    if (length < 0)
        return nullptr;
    const uint8_t *scratchEnd = gScratch + length;
    uint32_t w = 0, h = 0;
    const uint8_t *spans = iaReadVarint(gScratch, scratchEnd, &w);
    spans = spans ? iaReadVarint(spans, scratchEnd, &h) : nullptr;
    if (!spans)
        return nullptr;
    const int32_t layerWidth = layer->source.Width(), layerHeight = layer->source.Height();
    uint32_t rowsInBuffer = layerHeight > 0 ? uint32_t(layerHeight) : 0;
    if (auto *psp = dynamic_cast<PSPLayer *>(layer); psp && pitch > 0)
        rowsInBuffer = std::min<uint32_t>(rowsInBuffer, psp->pixelBytes / uint32_t(pitch));
    if (w > uint32_t(layerWidth) || h > rowsInBuffer || int64_t(w) * 2 > pitch)
        return nullptr;
    const uint64_t total = uint64_t(w) * h;

    // First pass: every span must stay inside the payload and W x H, or the frame is not drawn at all.
    if (!spansCover(spans, scratchEnd, total))
        return nullptr;
    const uint8_t *p = spans;

    // Second pass: the spans are known to fit; copy them in pieces that end at row ends.
    uint64_t position = 0;
    p = spans;
    while (position < total) {
        uint32_t skip = 0, count = 0;
        p = iaReadVarint(p, scratchEnd, &skip);
        p = iaReadVarint(p, scratchEnd, &count);
        position += skip;
        uint32_t row = uint32_t(position / w), column = uint32_t(position - uint64_t(row) * w);
        while (count > 0) {
            const uint32_t piece = std::min(w - column, count);
            std::memcpy(pixels + size_t(row) * size_t(pitch) + size_t(column) * 2, p, size_t(piece) * 2);
            p += size_t(piece) * 2;
            position += piece;
            count -= piece;
            column += piece;
            if (column == w) {
                column = 0;
                ++row;
            }
        }
    }
    return next;
}

int rl16IndexFrames(const uint8_t *data, int32_t size, const uint8_t **frames, int n) {
    if (!data || size <= 0 || !frames)
        return 0;
    const uint8_t *end = data + size;
    const uint8_t *p = data;
    int found = 0;
    while (found < n && p < end) {
        const uint8_t *payload = nullptr;
        uint32_t compressed = 0;
        if (!readRecordHeader(p, end, &payload, &compressed))
            break;
        frames[found++] = p;
        p = payload + compressed;
    }
    return found;
}
