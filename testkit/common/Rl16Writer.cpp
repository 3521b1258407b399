/*
 * Builds ".rl16" frame records in three stages. rl16SpansOf turns a picture into skip and pixel
 * spans, buildRl16Payload writes those spans after the width and height, and buildRl16Record
 * compresses the payload with LZO1X-1 and puts the uncompressed and compressed sizes in front.
 * buildRl16Frame chains all three, while buildRl16RawRecord writes whatever sizes it is given
 * without checking them.
 */
#include "Rl16Writer.h"

#include <lzo/lzo1x.h>

#include <stdexcept>

#include "ArchiveWriter.h"

namespace testkit {

std::vector<Rl16Span> rl16SpansOf(int width, int height, const std::vector<uint16_t> &pixels,
                                  uint16_t transparent) {
    std::vector<Rl16Span> spans;
    const size_t total = size_t(width) * size_t(height);
    size_t i = 0;
    // Spans run over the picture as one flat row-major sequence and cross row ends. Each span is a
    // run of transparent pixels followed by a run of other pixels: {0,0,5,7,0,9} with transparent
    // 0 gives {2,[5,7]} and {1,[9]}. A picture that ends in transparent pixels ends with a span of
    // zero pixels.
    while (i < total) {
        Rl16Span span;
        while (i < total && pixels[i] == transparent) {
            ++span.skip;
            ++i;
        }
        while (i < total && pixels[i] != transparent)
            span.pixels.push_back(pixels[i++]);
        spans.push_back(std::move(span));
    }
    return spans;
}

std::vector<uint8_t> buildRl16Payload(uint32_t width, uint32_t height, const std::vector<Rl16Span> &spans) {
    std::vector<uint8_t> out;
    appendIaVarint(out, width);
    appendIaVarint(out, height);
    for (const Rl16Span &span : spans) {
        appendIaVarint(out, span.skip);
        appendIaVarint(out, uint32_t(span.pixels.size()));
        for (uint16_t p : span.pixels) {
            // Pixels are written low byte first.
            out.push_back(uint8_t(p & 0xFF));
            out.push_back(uint8_t(p >> 8));
        }
    }
    return out;
}

std::vector<uint8_t> compressLzo1x(const std::vector<uint8_t> &payload) {
    // lzo_init runs once per process; a failure is remembered, and every later call throws.
    static const bool ready = lzo_init() == LZO_E_OK;
    if (!ready)
        throw std::runtime_error("lzo_init failed");
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    // The output buffer is larger than the input because incompressible data grows when
    // compressed. length goes in as the buffer's capacity and comes back as the number of bytes
    // written.
    std::vector<uint8_t> out(payload.size() + payload.size() / 16 + 64 + 3);
    lzo_uint length = out.size();
    if (lzo1x_1_compress(payload.data(), payload.size(), out.data(), &length, work.data()) != LZO_E_OK)
        throw std::runtime_error("lzo1x_1_compress failed");
    out.resize(length);
    return out;
}

std::vector<uint8_t> buildRl16RawRecord(uint32_t uncompressedSize, uint32_t compressedSize,
                                        const std::vector<uint8_t> &compressed) {
    std::vector<uint8_t> out;
    appendIaVarint(out, uncompressedSize);
    appendIaVarint(out, compressedSize);
    out.insert(out.end(), compressed.begin(), compressed.end());
    return out;
}

std::vector<uint8_t> buildRl16Record(const std::vector<uint8_t> &payload) {
    std::vector<uint8_t> compressed = compressLzo1x(payload);
    return buildRl16RawRecord(uint32_t(payload.size()), uint32_t(compressed.size()), compressed);
}

std::vector<uint8_t> buildRl16Frame(int width, int height, const std::vector<uint16_t> &pixels,
                                    uint16_t transparent) {
    return buildRl16Record(
        buildRl16Payload(uint32_t(width), uint32_t(height), rl16SpansOf(width, height, pixels, transparent)));
}

} // namespace testkit
