/*
 * Builds the busy picture once as 64 x 16 pixels in 5-5-5-1 form and draws it as one textured
 * sprite on a screen cleared to black. The first request makes the image and keeps it for the
 * program's life. Drawing selects 5-5-5-1 nearest-filtered texturing and ends in T8 texture mode.
 */
#include "games/kelvish/KelvishBusyImage.h"

#include <array>
#include <cstdlib>

#include "host/GraphicsEngine.h"

using namespace host;

namespace {

// A rounded white frame around four dots that brighten from left to right.
std::array<uint16_t, kBusyImageWidth * kBusyImageHeight> MakeImage() {
    std::array<uint16_t, kBusyImageWidth * kBusyImageHeight> p{};
    // Sets bit 15 and puts the same 5-bit level in all three fields, so level 31 is white.
    auto grey = [](int level) { return uint16_t(0x8000 | level << 10 | level << 5 | level); };
    for (int y = 0; y < kBusyImageHeight; ++y)
        for (int x = 0; x < kBusyImageWidth; ++x) {
            const bool corner = (x == 0 || x == kBusyImageWidth - 1) && (y == 0 || y == kBusyImageHeight - 1);
            const bool edge = x == 0 || y == 0 || x == kBusyImageWidth - 1 || y == kBusyImageHeight - 1;
            uint16_t c = 0;
            if (edge && !corner)
                c = grey(31);
            for (int dot = 0; dot < 4; ++dot) {
                // Dot centres are x = 11, 25, 39 and 53 on row 7. Each dot is a 5 x 5 square with
                // its corners cut, at levels 10, 17, 24 and 31.
                const int cx = 11 + 14 * dot;
                if (std::abs(x - cx) <= 2 && std::abs(y - 7) <= 2 &&
                    !(std::abs(x - cx) == 2 && std::abs(y - 7) == 2))
                    c = grey(10 + 7 * dot);
            }
            p[size_t(y * kBusyImageWidth + x)] = c;
        }
    return p;
}

} // namespace

const uint16_t *kelvishBusyImage() {
    static const auto image = MakeImage();
    return image.data();
}

void kelvishDrawBusyImage() {
    geClearColor(0xFF000000u);
    geClear(kGeClearColour);
    geEnable(kGeTexture2D);
    geTexMode(kGeFormat5551, false);
    geTexFilter(kGeFilterNearest, kGeFilterNearest);
    geTexImage(kBusyImageWidth, kBusyImageHeight, kBusyImageWidth, kelvishBusyImage(),
               sizeof(uint16_t) * kBusyImageWidth * kBusyImageHeight);
    const GeVertex v[2] = {{0, 0, kBusyImageX, kBusyImageY, 0},
                           {kBusyImageWidth, kBusyImageHeight, kBusyImageX + kBusyImageWidth,
                            kBusyImageY + kBusyImageHeight, 0}};
    geDrawSprites(v, 2);
    // Leaves the engine in T8 texture mode once the sprite is drawn.
    geTexMode(kGeFormatT8, false);
}
