// Gridmoor's video, framework-free: the alphanumerics with their cell cache, the 512 x 512 playfield
// bitmap split line by line between four layers by the band registers, and the motion-object chains
// drawn into two layers that together span 672 pixels. Targets are 8-bit indexed buffers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machines/m68k/MemoryPageTable.h"

struct GridmoorTarget {
    uint8_t *pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

constexpr int kGridmoorWidth = 336;
constexpr int kGridmoorHeight = 240;
constexpr int kGridmoorAlphaColumns = 42;
constexpr int kGridmoorAlphaRows = 30;
constexpr int kGridmoorSprite0Width = 352;
constexpr uint8_t kGridmoorPlayfieldFill[4] = {7, 255, 255, 255};
// No line of the playfield in this layer: bands naming layers 4-7 draw nothing.
constexpr int kGridmoorNoLayer = 7;

class GridmoorVideo {
public:
    // Graphics images as read from the archive; each buffer is made large enough for every tile code
    // the renderer can form (zero-filled past the entry), and the playfield's tile patch applied.
    void SetGraphics(std::vector<uint8_t> alpha, std::vector<uint8_t> playfield,
                     std::vector<uint8_t> objects);
    void Reset();

    void RenderAlpha(MemoryPageTable &m, const GridmoorTarget &t);
    void UpdatePlayfield(MemoryPageTable &m);
    // Writes every line into its band's layer and fills it in the other three; usedLayers gets a bit
    // per layer that holds a line.
    void RenderPlayfield(MemoryPageTable &m, const GridmoorTarget (&layers)[4]);
    void RenderSprites(MemoryPageTable &m, const GridmoorTarget (&layers)[2]);

    std::array<int32_t, kGridmoorAlphaColumns * kGridmoorAlphaRows> alphaCache{};
    std::array<uint8_t, kGridmoorHeight> lineLayer{};
    unsigned usedLayers = 0;
    std::vector<uint8_t> bitmap = std::vector<uint8_t>(512 * 512, 0);

private:
    void DrawObject(MemoryPageTable &m, int entry, const GridmoorTarget (&layers)[2], bool &stop);

    std::vector<uint8_t> alpha_, playfield_, objects_;
    std::array<uint16_t, 64 * 64> cellCache_{};
    bool cellValid_[64 * 64] = {};
    bool continuation_ = false;
    int previousX_ = 0;
};
