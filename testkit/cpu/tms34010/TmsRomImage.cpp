/*
 * Copies an assembler's words into the ROM bytes at its origin's byte offset (bit address minus
 * kStart, divided by 8), low byte first, and stores 32-bit trap vectors low byte first.
 */
#include "testkit/cpu/tms34010/TmsRomImage.h"

#include <stdexcept>

namespace tms {

void TmsRomImage::Place(const TmsAssembler &code) {
    const auto &words = code.Words();
    const uint64_t offset = (uint64_t(code.Origin()) - kStart) / 8;
    if (code.Origin() < kStart || offset + words.size() * 2 > kBytes)
        throw std::out_of_range("code outside the program ROM");
    for (size_t i = 0; i < words.size(); ++i) {
        bytes_[offset + 2 * i] = uint8_t(words[i]);
        bytes_[offset + 2 * i + 1] = uint8_t(words[i] >> 8);
    }
}

void TmsRomImage::SetVector(int trap, uint32_t addr) {
    // Vectors are laid out downward from the end: trap 0 fills the last 4 bytes, trap 1 the 4
    // bytes before them.
    const size_t offset = kBytes - 4 - 4 * size_t(trap);
    for (int i = 0; i < 4; ++i)
        bytes_[offset + size_t(i)] = uint8_t(addr >> (8 * i));
}

} // namespace tms
