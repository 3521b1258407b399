// SOLLUMBRA's machine: the vertical-blank board bound to the glue with its program, its EEPROM defaults
// from the program, and the cartridge class that loads three graphics ROMs, builds the planes and clears
// RAM at every game start.
#pragma once

#include <cstdint>
#include <memory>

#include "games/sollumbra/SollumbraBoard.h"
#include "machines/m68k/CGame68.h"
#include "machines/m68k/GlueConfig.h"
#include "machines/m68k/VblankMachine.h"

constexpr uint32_t kSollumbraDefaultOptionAddress = 0x10070; // the program's default option word
constexpr uint32_t kSollumbraDefaultByteAddress = 0x1006E;   // and the byte for EEPROM byte 19
constexpr int kSollumbraStartupFrames = 192;
constexpr int kSollumbraPlayfieldBytes = 0x40000;
constexpr int kSollumbraAlphaBytes = 0x8000;
constexpr int kSollumbraObjectBytes = 0x20000;
// Codes up to 0x7FF with up to 16 tiles below them: 15 blank tiles past the ROM keep every read inside.
constexpr int kSollumbraObjectBuffer = kSollumbraObjectBytes + 15 * 64;

class SollumbraMachine : public VblankMachine<SollumbraBoard> {
public:
    SollumbraMachine();
    void BindImage(uint8_t *image) override;
};

class SollumbraCart : public CGame68 {
public:
    explicit SollumbraCart(SollumbraMachine &machine);
    ~SollumbraCart() override { UnloadCart(); }
    uint32_t GetStartupFrameCount() override { return kSollumbraStartupFrames; }
    void LoadCart() override;
    void UnloadCart() override;
    void ClearRam() override;
    // Development keys: 10 and 11 poke the word 99 into two of the program's variables.
    void DebugKey(int key) override;

    std::unique_ptr<uint8_t[]> playfieldGraphics;
    std::unique_ptr<uint8_t[]> alphaGraphics;
    std::unique_ptr<uint8_t[]> objectGraphics;
};

extern const GlueConfig kSollumbraGlue;
SollumbraMachine &SollumbraBoardMachine();
SollumbraCart &SollumbraGameCart();
// Binds the glue, the GameProps and the board's hooks of the module (once, before the game starts).
void sollumbraBindModule();

// The demo program's mailbox in RAM and the line the debug log gets for it every 60 frames.
constexpr uint32_t kSollumbraMailbox = 0x401000;
void sollumbraReportFrame(long frame);
