// Placing a motion object of the banded boards in the 336 x 240 window: X wraps at 512 (an object at
// X 500 shows its right part from column 0), Y wraps at 256, and the object is cut to its band of rows.
#pragma once

// Where an object lands and which part of its image (w pixels a row) shows: cols x rows pixels at
// (x, y), starting skip bytes into the image. Flipped, target column x + i takes image[skip + cols - 1 - i].
struct ObjectPlacement {
    int x, y, cols, rows, skip;
};

// x: 9-bit X; y: top row (may be negative); w, h: size in pixels; band: rows [bandFirst, bandEnd).
// False when nothing of the object is visible.
bool ClipBandedObject(int x, int y, int w, int h, bool flip, int bandFirst, int bandEnd,
                      ObjectPlacement &out);
