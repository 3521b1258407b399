// ".ia" images: an "ia" magic, width, height and colour count as variable-length numbers, an RGBA palette
// and one palette index per pixel, turned into hidden indexed layers.
#pragma once

#include <cstdint>

class Layer;

constexpr uint32_t kIaMaxSide = 4096; // wider or taller images are refused (no screen needs them)

// Reads one variable-length number (7-bit groups, most significant first); returns the position after it.
// Reads at most five bytes and never past `end`; a number that does not end by then reads as 0 and the
// result is null.
const uint8_t *iaReadVarint(const uint8_t *position, const uint8_t *end, uint32_t *value);
// Width and height of a well-formed image of `size` bytes; the outputs are untouched otherwise.
void iaGetSize(const uint8_t *image, int32_t size, int32_t *width, int32_t *height);
// Palette (clamped to 15..235 per component when clamp is 1) and pixels into an indexed layer, cut to the
// layer's source rectangle. Nothing happens for a malformed image (with a log line).
void iaDecodeToLayer(const uint8_t *image, int32_t size, Layer *layer, int clamp);
// Loads an entry of the open archive into a new hidden indexed layer; null when absent or malformed.
Layer *iaLoadLayer(const char *entryName);

// The parsed header of a well-formed image.
struct IaHeader {
    uint32_t width = 0, height = 0, colours = 0;
    const uint8_t *palette = nullptr;
    const uint8_t *pixels = nullptr;
};
// False (and the reason in a log line naming `what`) unless the image is complete and within limits.
bool iaParseHeader(const uint8_t *image, int32_t size, IaHeader *header, const char *what);
