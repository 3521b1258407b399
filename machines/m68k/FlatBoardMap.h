// The memory map of the vertical-blank boards: one flat address-space image, a few ranges whose writes are
// stored, a status byte with active-low bits, the sound processor's reply byte and the addresses that
// reach the sound front end. The boards differ only by this table; the decoding is the same code.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "machines/m68k/EepromWindow.h"

struct AddressRange {
    uint32_t from; // first address
    uint32_t to;   // one past the last
    bool Holds(uint32_t a) const { return a >= from && a < to; }
};

// Zeroes a board image's ranges (a cartridge's ClearRam table).
template <size_t N> void ZeroRanges(uint8_t *image, const AddressRange (&ranges)[N]) {
    for (const AddressRange &r : ranges)
        std::fill(image + r.from, image + r.to, uint8_t(0));
}

// What a board's sound write does.
enum class SoundFront {
    Processor, // the sound-processor substitute: a reset line and command bytes, replies by interrupt
    Chip,      // the voice chip's two-byte phrases; a write with the reset bit clear resets its decoder
};

struct FlatBoardMap {
    uint32_t imageBytes;
    uint32_t mask; // every address is masked with it
    AddressRange program;
    AddressRange stored[4]; // writes here go to the image; empty ranges end the list
    // Status byte: each bit reads 0 while its condition holds (0 = the board has no such bit).
    uint32_t status;
    uint8_t vblankBit;
    uint8_t soundReadyBit; // reads 1 while a reply waits
    uint32_t switchByte;
    uint8_t switchBit;
    uint32_t replyByte; // 0 = no reply
    int replyLevel;
    int replyDelay; // cycles between the reply and its interrupt
    SoundFront sound;
    // The sound registers. A register at an odd address is also reached by a word written to the even
    // address before it (its low byte).
    uint32_t soundReset; // the write that carries the reset line
    uint8_t soundResetBit;
    uint32_t soundCommand;
    EepromLayout eeprom;
    bool soundResetStored = false; // the reset line shares a register that keeps what is written
    bool soundReadyLow = false;    // the reply-ready bit reads 0 while a reply waits
};

// Whether a write of size bytes at address a reaches the register at reg.
constexpr bool FlatBoardHits(uint32_t a, int size, uint32_t reg) {
    return a == reg || ((reg & 1) && size >= 2 && a == reg - 1);
}

// Whether a write to the (masked) address is kept in the image.
bool FlatBoardStores(const FlatBoardMap &map, uint32_t address);

// The board's status and switch bits in an image; each reads 0 while on.
void FlatBoardSetLowBit(uint8_t *image, uint32_t address, uint8_t bit, bool on);
bool FlatBoardLowBitOn(const uint8_t *image, uint32_t address, uint8_t bit);

// The frame of these boards: the display part, then the vertical blank that begins with level 4.
constexpr int32_t kVblankDisplayCycles = 101433;
constexpr int32_t kVblankBlankCycles = 17900;
constexpr int kVblankLevel = 4;
