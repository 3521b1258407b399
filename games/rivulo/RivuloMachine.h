// RIVULO's machine: the scanline-timed board bound to the glue with its program and its own sound
// substitute, and the cartridge class that loads and decodes the three graphics ROMs, builds the
// planes and clears RAM at every game start.
#pragma once

#include <cstdint>
#include <memory>

#include "games/rivulo/RivuloBoard.h"
#include "games/rivulo/RivuloSound.h"
#include "machines/m68k/CGame68.h"
#include "machines/m68k/GlueConfig.h"
#include "machines/m68k/VblankMachine.h"

class RivuloMachine : public VblankMachine<RivuloBoard, mac65_Rivu> {
public:
    RivuloMachine();
    void BindImage(uint8_t *image) override;
    void PowerOn() override;
};

class RivuloCart : public CGame68 {
public:
    explicit RivuloCart(RivuloMachine &machine);
    ~RivuloCart() override { UnloadCart(); }
    void LoadCart() override;
    void UnloadCart() override;
    void ClearRam() override;

    std::unique_ptr<uint8_t[]> playfieldGraphics;
    std::unique_ptr<uint8_t[]> alphaGraphics;
    std::unique_ptr<uint8_t[]> objectGraphics;
};

extern const GlueConfig kRivuloGlue;
RivuloMachine &RivuloBoardMachine();
RivuloCart &RivuloGameCart();
// Binds the glue, the GameProps and the board's hooks of the module (once, before the game starts).
void rivuloBindModule();

// The demo program's mailbox in RAM and the line the debug log gets for it every 60 frames.
constexpr uint32_t kRivuloMailbox = 0xFFE000;
void rivuloReportFrame(long frame);
