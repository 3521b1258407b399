// Tiles for the demo cartridges: 8 x 8 letters and digits for their alphanumeric layers (one byte a row,
// the most significant bit leftmost; the last row is blank) and a checkered playfield tile.
#pragma once

#include <cstdint>
#include <vector>

// The rows of character c, or null when the table has no glyph for it.
const uint8_t *discGlyph8(char c);
// Byte-per-pixel 8 x 8 tiles at the characters' codes (tiles 0-127): `pen` where a glyph bit is set.
std::vector<uint8_t> discGlyphTiles(uint8_t pen);
// Byte-per-pixel 8 x 8 tiles: tile 0 blank, tile 1 a checker of pens 1 and 2 in 4-pixel squares.
std::vector<uint8_t> discCheckerTiles();
