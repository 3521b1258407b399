// The machine class of the 68000 boards: owns the address-space image, starts, stops and resets the
// board and the module's sound player, and keeps the CPU budget untouched by drawing. Each module derives
// its cartridge class from it (graphics and planes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "machines/base/CGame.h"
#include "machines/m68k/Board68.h"

class Sound65;

// Expands tiles of 8 x 8 pixels at 4 bits (32 bytes) into one byte a pixel, high nibble first, each
// pixel 15 minus its nibble looked up through the module's pen table.
void ExpandGraphicsNibbles(uint8_t *destination, const uint8_t *source, int tiles, const uint8_t pens[16]);

class CGame68 : public CGame {
public:
    CGame68(Board68 &board, Sound65 *sound, size_t imageBytes)
        : board(board), sound(sound), imageBytes(imageBytes) {}
    ~CGame68() override;

    void ResumeSound() override;
    void PauseSound() override;
    void Reset() override;
    int Suspend() override {
        suspended = 1;
        return 1;
    }
    void LoadCart() override {}
    void Start() override;
    void Stop() override;
    // The CPU's budget is kept across the planes' reads of emulated memory.
    void Render(int32_t mask) override;
    int GetMachineSwitch() override { return board.GetSwitchBit(); }
    void SetMachineSwitch(int on) override { board.SetSwitchBit(on ? 1 : 0); }
    int Unsuspend() override {
        suspended = 0;
        return 1;
    }
    int SelectVariant(int) override { return 0; }

    uint8_t *Image() const { return image.get(); }
    size_t ImageBytes() const { return imageBytes; }

protected:
    void AfterRender() override;

    Board68 &board;
    Sound65 *sound;

private:
    size_t imageBytes;
    std::unique_ptr<uint8_t[]> image;
};
