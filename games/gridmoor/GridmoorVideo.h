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
    // Puts every line into its band's layer, through a line cache: a line is written again only when its
    // window or its tile row changed, and a line that moves to another layer is moved there (and filled
    // in the old one). The layers must keep their pixels between frames. usedLayers gets a bit per layer
    // that holds a line.
    void RenderPlayfield(MemoryPageTable &m, const GridmoorTarget (&layers)[4]);
    // Set-up: each playfield layer all its fill value (no line in it yet).
    static void FillPlayfieldLayers(const GridmoorTarget (&layers)[4]);
    void RenderSprites(MemoryPageTable &m, const GridmoorTarget (&layers)[2]);

    std::array<int32_t, kGridmoorAlphaColumns * kGridmoorAlphaRows> alphaCache{};
    std::array<uint8_t, kGridmoorHeight> lineLayer{};
    unsigned usedLayers = 0;
    std::vector<uint8_t> bitmap = std::vector<uint8_t>(512 * 512, 0);

private:
    void writeLine(const GridmoorTarget &t, int line, int x, int y) const;
    static void copyLine(const GridmoorTarget &from, const GridmoorTarget &to, int line);
    static void fillLine(const GridmoorTarget &t, int line, uint8_t value);
    void DrawObject(MemoryPageTable &m, int entry, const GridmoorTarget (&layers)[2], bool &stop);

    std::vector<uint8_t> alpha_, playfield_, objects_;
    std::array<int16_t, kGridmoorHeight> lineX_{}, lineY_{};
    bool rowChanged_[64] = {};
    std::array<uint16_t, 64 * 64> cellCache_{};
    bool cellValid_[64 * 64] = {};
    bool continuation_ = false;
    int previousX_ = 0;
};
