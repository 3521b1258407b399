// Drawing a frame's blit records: the second and third game's records with their floor and shadows, the
// first game's own path, and the whole-screen images.
#pragma once

#include "games/kelvish/BlitRenderer.h"

void blitDrawList(BlitRenderer &r);
void blitDrawScreenImages(BlitRenderer &r);
