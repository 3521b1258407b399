// QUIB's cartridge: reads the graphics ROM "pfrom.Qub" and decodes its nibble planes, builds the
// playfield and motion-object planes over them and the address space, and clears RAM at every game
// start. The playfield never scrolls.
#pragma once

#include <cstdint>
#include <memory>

#include "games/quib/QuibBoard.h"
#include "machines/m68k/CGame68.h"

class QuibTilePlane;
class QuibSpritePlane;

constexpr const char *kQuibGraphicsFile = "pfrom.Qub";

class QuibCart : public CGame68 {
public:
    // board: the machine the cartridge starts, resets and reloads the EEPROM of; sound: its player.
    QuibCart(Board68 &board, Sound65 *sound);
    ~QuibCart() override;
    void LoadCart() override;
    void UnloadCart() override;
    // Zeroes 0x7400-0x77FF and 0x36C00-0x373FF of the program and everything from 0x3A000 but the
    // EEPROM window and the input bytes' first 1 KB, then reads the EEPROM again. Nothing reloads the
    // two program ranges: a program must keep its code out of them.
    void ClearRam() override;

    // The two planes as their own types (the same objects as playfield and sprites), or null.
    QuibTilePlane *Playfield() const;
    QuibSpritePlane *Sprites() const;

    std::unique_ptr<uint8_t[]> graphics; // 0x3000 decoded tiles, a byte a pixel
};

// Builds the cartridge's two planes over its decoded graphics and address space.
void quibBuildPlanes(QuibCart &cart);
