// Writer of ".rl16" animations: frame records {U, C, LZO1X-1 payload} back to back, the payload W, H and
// spans {skip, count, count 16-bit pixels} over W x H. Used by tests and the demo-disc generator.
#pragma once

#include <cstdint>
#include <vector>

namespace testkit {

struct Rl16Span {
    uint32_t skip = 0;
    std::vector<uint16_t> pixels;
};

// Spans of a W x H picture: pixels equal to `transparent` become skips.
std::vector<Rl16Span> rl16SpansOf(int width, int height, const std::vector<uint16_t> &pixels,
                                  uint16_t transparent = 0);
// The payload for W, H and the given spans (written as given, also when they do not add up to W x H).
std::vector<uint8_t> buildRl16Payload(uint32_t width, uint32_t height, const std::vector<Rl16Span> &spans);
// LZO1X-1 compression (throws std::runtime_error on failure).
std::vector<uint8_t> compressLzo1x(const std::vector<uint8_t> &payload);
// A record from an uncompressed payload.
std::vector<uint8_t> buildRl16Record(const std::vector<uint8_t> &payload);
// A record with the given numbers and compressed bytes, as written (for malformed records).
std::vector<uint8_t> buildRl16RawRecord(uint32_t uncompressedSize, uint32_t compressedSize,
                                        const std::vector<uint8_t> &compressed);
// A W x H frame record of the picture (transparent pixels skipped).
std::vector<uint8_t> buildRl16Frame(int width, int height, const std::vector<uint16_t> &pixels,
                                    uint16_t transparent = 0);

} // namespace testkit
