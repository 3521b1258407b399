// The demo cartridges of the second and third fighting game: programs shaped the way the module's program
// hooks expect (the display interrupt enters the frame hook, the main loop calls the native object-list walk
// over an object list in RAM, a floor, a game-state word that changes every 128 frames), which report over
// the sound latch what the hooks did.
#pragma once

#include <cstdint>
#include <vector>

// Where object i's 32 x 32 image lies in image ROM (each one 8 KB apart, in bank 0).
constexpr uint32_t kelvishShapeImageSource(int i) {
    return 0x02000000 + uint32_t(i) * 0x10000;
}
constexpr int kKelvishShapeImageSize = 32;

// The image index (one entry per object image, all in bank 0) and bank 0 itself: unpacked 8-bit images, a
// frame of colour 1 around a fill of colour 2 with a notch that shows mirroring; the background is fill only.
std::vector<uint8_t> makeKelvishShapeIndex();
std::vector<uint8_t> makeKelvishShapeImages();

// Game 2 or 3: the program ROM image.
std::vector<uint8_t> makeKelvishShapeProgram(int game);

// The frame (display-interrupt count) on which the program reports: the number of DMA frames the object
// walk queued, times 3 (192 bits a frame over 64), as one sound call, then kKelvishShapeCounterCall when the
// cycle counter answered.
constexpr int kKelvishShapeReportFrame = 300;
constexpr int kKelvishShapeObjects = 4;
constexpr int kKelvishShapeDrawnObjects = 3; // the last one is skipped
constexpr int kKelvishShapeCounterCall = 77;
