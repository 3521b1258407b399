// What the 68000 machine class needs of its board beyond the glue's TrobMachine: power-on and reset, the
// EEPROM, sound stop, the board switch and the address-space image the CPU runs on.
#pragma once

#include <cstdint>

#include "machines/m68k/TrobMachine.h"

class Board68 : public TrobMachine {
public:
    // Points the CPU at the image (null when it is freed) and forgets any predecode.
    virtual void BindImage(uint8_t *image) = 0;
    virtual void PowerOn() = 0;
    virtual void Reset() = 0;
    virtual void LoadEeprom() = 0;
    virtual void SaveEeprom() = 0;
    virtual void StopSound() = 0;
    virtual int GetSwitchBit() = 0;
    virtual void SetSwitchBit(int on) = 0;
};
