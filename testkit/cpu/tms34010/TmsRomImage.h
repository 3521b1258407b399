// A program ROM image of the fighting-game board: 1 MB from 0xFF800000 with the trap vectors in its last
// 32 words, as the board loads it from "sgN.rom". Used by board tests and the demo-disc generator.
#pragma once

#include <cstdint>
#include <vector>

#include "testkit/cpu/tms34010/TmsAssembler.h"

namespace tms {

class TmsRomImage {
public:
    static constexpr uint32_t kStart = 0xFF800000;
    static constexpr uint32_t kBytes = 0x100000;

    TmsRomImage() : bytes_(kBytes, 0) {}
    // Copies the assembled words at their origin; throws std::out_of_range outside the image.
    void Place(const TmsAssembler &code);
    void SetVector(int trap, uint32_t addr); // trap 0 is the reset vector
    const std::vector<uint8_t> &Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace tms
