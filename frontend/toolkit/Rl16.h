// ".rl16" animations: frame records back to back, each a variable-length U (payload size) and C
// (compressed size) followed by C bytes of LZO1X. The payload holds W, H and spans {skip, count, count
// 16-bit pixels} that cover W x H pixels row by row; skipped pixels keep what the layer held.
//
// Every number comes from outside: a record is decoded only when its payload decompresses within the
// scratch buffer and the record, its spans stay inside the payload and W x H, and the frame fits the layer.
#pragma once

#include <cstdint>

class Layer;

constexpr int32_t kRl16ScratchBytes = 131072;

// Decodes the record at `record` (the file ends at `end`) into a 16-bit layer. Returns the position after
// the record, or null when nothing was decoded (null record, bad record, frame larger than the layer, or a
// layer that is not 16-bit); a bad frame writes no pixel.
const uint8_t *rl16DecodeFrame(const uint8_t *record, const uint8_t *end, Layer *layer);
// Stores the start of up to n frame records; stops at the end of the data or at a record that runs past
// it. Returns the number of frames found (0 for null data).
int rl16IndexFrames(const uint8_t *data, int32_t size, const uint8_t **frames, int n);
// Width and height of a well-formed record whose spans cover its frame (false otherwise).
bool rl16FrameSize(const uint8_t *record, const uint8_t *end, int32_t *width, int32_t *height);
