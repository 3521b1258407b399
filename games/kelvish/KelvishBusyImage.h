// The picture shown while image banks load and the game cannot run: a 64 x 16 image of our own, drawn
// alone on a cleared screen.
#pragma once

#include <cstdint>

constexpr int kBusyImageWidth = 64, kBusyImageHeight = 16;
constexpr int kBusyImageX = 208, kBusyImageY = 128;

// 5-5-5-1 pixels, row after row.
const uint16_t *kelvishBusyImage();
// Clears the screen and draws the busy image at (208, 128) with the graphics engine.
void kelvishDrawBusyImage();
