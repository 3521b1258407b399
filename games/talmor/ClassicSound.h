// The classics module's sound: the 6809 games run their board's 6800-family sound processor once per
// output sample; the Z80 games' sound boards are not built yet and play silence.
#pragma once

#include <cstdint>

// count samples into left and (when given) right, advancing both by step after each.
void MixClassicAudio(int gameId, int16_t *left, int16_t *right, int count, int step);
