// Drawing a frame's blit records: the second and third game's records with their floor and shadows, the
// first game's own path, and the whole-screen images.
#pragma once

#include "games/kelvish/BlitRenderer.h"

void blitDrawList(BlitRenderer &r);
void blitDrawScreenImages(BlitRenderer &r);
// A 16-bit word of the board's memory (0 where nothing is mapped).
uint16_t blitReadWord(uint32_t bitAddress);
