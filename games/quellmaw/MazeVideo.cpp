// mazeRenderFrame and its line buffers. Per frame: each line's 40 column pairs choose registers 4-7 (left of
// the split) or 0-3; pixel value v takes register m + v; background pixels are black while effect record 0
// is active, except stars; pixels whose record covers the line shimmer (random brightness, same hue).
#include "MazeVideo.h"

#include <cstring>

#include "MazeBoard.h"

namespace {

uint8_t gLines[kMazeLineBuffers][kMazeLineWidth];
// One byte per pixel of the star lines, and per screen byte (4 pixels) whether any of them is a star.
uint8_t gStarMask[kMazeStarLines][kMazeLineWidth];
uint8_t gStarGroups[kMazeStarLines][kMazeScreenBytesPerLine];

// xorshift32: small, fast, and the same sequence from the same seed on every host.
uint32_t gShimmerState = 0x2545F491;

uint32_t nextRandom() {
    uint32_t x = gShimmerState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    gShimmerState = x;
    return x;
}

struct LineState {
    uint32_t seed;
    uint32_t step;
    bool shimmer[4];  // record k covers this line
    uint32_t mask[4]; // the same as all ones or zero
};

} // namespace

void mazeSeedShimmer(uint32_t seed) {
    gShimmerState = seed ? seed : 0x2545F491;
}

void mazeInitLineBuffers() {
    for (MazeEffectRecord &r : gMazeBoard.effects)
        r = MazeEffectRecord{1, 0, 0};
    std::memset(gLines, 0, sizeof gLines);
    std::memset(gStarMask, 0, sizeof gStarMask);
    std::memset(gStarGroups, 0, sizeof gStarGroups);
    for (const MazeStar &s : kMazeStars) {
        gStarMask[s.line][s.x] = 1;
        gStarGroups[s.line][s.x / 4] = 1;
    }
}

const uint8_t *mazeLine(int y) {
    return gLines[y & (kMazeLineBuffers - 1)];
}

bool mazeIsStar(int x, int y) {
    return y >= 0 && y < kMazeStarLines && x >= 0 && x < kMazeLineWidth && gStarMask[y][x] != 0;
}

void mazeRenderFrame() {
    MazeBoard &b = gMazeBoard;
    const uint32_t r1 = nextRandom(), r2 = nextRandom(), r3 = nextRandom(), r4 = nextRandom();
    LineState st{r1 ^ r2, r3 * r4, {}, {}};
    // The count is one byte written through OUT 0x0A, but keep the buffers safe whatever it holds.
    const int lines = b.lineCount < 0 ? 0 : (b.lineCount > kMazeLineBuffers ? kMazeLineBuffers : b.lineCount);
    const int leftPairs = b.split / 2;
    const bool blackBackground = b.effects[0].active != 0;
    // Local copies: the output stores are bytes, which could alias any board field the loop reads.
    uint8_t colour[8];
    std::memcpy(colour, b.colour, sizeof colour);
    const uint8_t background[2] = {blackBackground ? uint8_t(0) : colour[0],
                                   blackBackground ? uint8_t(0) : colour[4]};

    for (int y = 0; y < lines; ++y) {
        for (int k = 0; k < 4; ++k) {
            st.shimmer[k] = b.effects[k].start < y && y < b.effects[k].end;
            st.mask[k] = st.shimmer[k] ? 0xFFFFFFFFu : 0;
        }
        const bool anyShimmer = st.shimmer[1] || st.shimmer[2] || st.shimmer[3];
        // Lines past the star pattern have no stars.
        const uint8_t *stars = y < kMazeStarLines ? gStarGroups[y] : nullptr;
        const uint8_t *screen = gMazeImage + kMazeScreenBase + y * kMazeScreenBytesPerLine;
        uint8_t *out = gLines[y];
        for (int c = 0; c < 40; ++c) {
            const int m = c < leftPairs ? 4 : 0;
            const uint8_t bg = background[m >> 2];
            for (int half = 0; half < 2; ++half) {
                const int byteIndex = 2 * c + half;
                const uint8_t byte = screen[byteIndex];
                const bool starred = stars && stars[byteIndex];
                uint8_t px[4];
                if (!starred && (byte == 0 || !anyShimmer)) {
                    // No pixel here needs the generator: four lookups, no seed steps.
                    for (int p = 0; p < 4; ++p) {
                        const int v = (byte >> (6 - 2 * p)) & 3;
                        px[p] = v ? colour[m + v] : bg;
                    }
                } else {
                    // Right to left within the byte: the seed advances in that order, and only for pixels
                    // that shimmer (branch-free: the mask is all ones for those, zero otherwise).
                    for (int p = 3; p >= 0; --p) {
                        const int v = (byte >> (6 - 2 * p)) & 3;
                        const bool star = starred && gStarMask[y][4 * byteIndex + p];
                        const bool lit = v != 0 || star;
                        const uint32_t mask = lit ? st.mask[v] : 0;
                        const uint8_t base = lit ? colour[m + v] : bg;
                        st.seed += st.step & mask;
                        px[p] = uint8_t((base & ~(mask & 7)) | (st.seed & mask & 7));
                    }
                }
                std::memcpy(out + 4 * byteIndex, px, 4);
            }
        }
    }

    for (MazeEffectRecord &r : b.effects) {
        if (r.active) {
            r.start = 0;
            r.end = b.lineCount;
        } else {
            r.start = b.lineCount;
        }
    }
}

void mazeCopyToLayer(uint8_t *pixels, int pitch) {
    for (int y = 0; y < kMazeLayerHeight; ++y)
        std::memcpy(pixels + y * pitch, gLines[y], kMazeLineWidth);
}

void mazeBuildPalette(uint8_t *rgba) {
    for (int i = 0; i < 256; ++i) {
        const uint32_t c = kMazePalette[i];
        rgba[4 * i + 0] = uint8_t(c >> 16);
        rgba[4 * i + 1] = uint8_t(c >> 8);
        rgba[4 * i + 2] = uint8_t(c);
        rgba[4 * i + 3] = 255;
    }
}
