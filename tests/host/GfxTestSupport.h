// Shared by the graphics-engine tests: scene set-up as the framework's video start-up leaves the engine,
// captures, PNG reading and golden comparison.
//
// Goldens live in tests/host/golden/<name>.png. To remake them after a deliberate change to the
// rasteriser, run the suite with QVL_UPDATE_GOLDENS=1 (e.g. `QVL_UPDATE_GOLDENS=1
// build/tests/test_host_gfx`), look at every changed PNG, and commit them with the reason.
#pragma once

#include "host/GraphicsEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gfxtest {

using Picture = std::vector<uint32_t>;

// Engine reset, then the state the framework's video set-up gives the ordinary modules: 8-8-8-8 buffers at
// 0 and 0x88000, scissor on over the screen, blend and alpha test on, texturing on (modulate, linear
// minification, nearest magnification, repeat), T8 with an 8-8-8-8 colour table; white colour; the draw
// buffer cleared to `background`.
void resetScene(uint32_t background = 0xFF303030);
// Swaps and reads the displayed picture.
Picture present();
bool readPng(const std::string &path, Picture &out, int &width, int &height);
// Compares with the golden (or rewrites it under QVL_UPDATE_GOLDENS=1). On a mismatch the picture is
// written to <build>/golden-failures/<name>.png and the message says where and how many pixels differ.
::testing::AssertionResult matchesGolden(const std::string &name, const Picture &picture);
// Equal pictures; otherwise says how many pixels differ and where the first is.
::testing::AssertionResult samePicture(const Picture &a, const Picture &b);

inline host::GeVertex vertex(int u, int v, int x, int y) {
    return host::GeVertex{static_cast<uint16_t>(u), static_cast<uint16_t>(v), static_cast<int16_t>(x),
                          static_cast<int16_t>(y), 0};
}
inline void sprite(int u0, int v0, int x0, int y0, int u1, int v1, int x1, int y1) {
    const host::GeVertex v[2] = {vertex(u0, v0, x0, y0), vertex(u1, v1, x1, y1)};
    host::geDrawSprites(v, 2);
}

// Byte offset of byte x of row y in the swizzled layout of a texture whose rows are `pitch` bytes.
inline std::size_t swizzledOffset(std::size_t x, std::size_t y, std::size_t pitch) {
    return (y / 8) * 8 * pitch + (x / 16) * 128 + (y % 8) * 16 + (x % 16);
}
std::vector<uint8_t> swizzle(const std::vector<uint8_t> &linear, std::size_t pitch, std::size_t rows);

} // namespace gfxtest
