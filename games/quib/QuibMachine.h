// QUIB's machine: the vertical-blank board bound to the glue with its program (patched at every load),
// its EEPROM defaults, and the voice chip's decoder. The board runs without a predecode table, so the
// CPU is ready whenever its image is there and the framework's volatile block is never needed.
#pragma once

#include <cstdint>

#include "games/quib/QuibBoard.h"
#include "machines/m68k/GlueConfig.h"
#include "machines/m68k/VblankMachine.h"
#include "machines/m68k/VoiceChipFront.h"

constexpr const char *kQuibProgram = "fixedcpu.Qub";

class QuibMachine : public VblankMachine<QuibBoard> {
public:
    QuibMachine();
    void BindImage(uint8_t *image) override;
    bool IsPredecoded() override { return cpu68.memory != nullptr; }
    void DropPredecode() override {}
    bool VolatileHeld() override { return true; }

    SoundChipState chip;
};

class QuibCart;

extern const GlueConfig kQuibGlue;
QuibMachine &QuibBoardMachine();
QuibCart &QuibGameCart();
// Binds the glue, the GameProps and the board's hooks of the module (once, before the game starts).
void quibBindModule();

// The demo program's mailbox in RAM and the line the debug log gets for it every 60 frames.
constexpr uint32_t kQuibMailbox = 0x3F8000;
void quibReportFrame(long frame);
