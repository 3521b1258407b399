// Test textures, 32 x 32, in every format the engine samples. Each has transparent, half-transparent and
// opaque parts and is asymmetric, so that rotation and mirroring show.
#pragma once

#include "host/GraphicsEngine.h"

#include <cstdint>
#include <vector>

namespace gfxtest {

constexpr int kTexSize = 32;

struct TestTexture {
    host::GePixelFormat format;
    host::GePixelFormat clutFormat; // for T4/T8
    std::vector<uint8_t> texels;    // linear rows of kTexSize texels
    std::vector<uint8_t> clut;      // raw entries, 256 for T8 and 16 for T4
    int clutBlocks = 0;
    std::size_t pitch = 0; // bytes per row
};

// 8-8-8-8 colour of T8 index i (red lowest): red across, green down, alpha 0 in the first column of
// indices and 128 in the last two rows.
uint32_t t8Colour(int i);
uint32_t t4Colour(int i);
int t8Index(int x, int y);
int t4Index(int x, int y);
uint32_t direct5551(int x, int y);
uint32_t direct8888(int x, int y);

TestTexture makeTexture(host::GePixelFormat format, host::GePixelFormat clutFormat = host::kGeFormat8888);
// Binds the texture (and loads its colour table) as the framework would; `swizzled` stores it swizzled.
// The returned bytes must outlive the draws.
std::vector<uint8_t> bindTexture(const TestTexture &t, bool swizzled);

} // namespace gfxtest
