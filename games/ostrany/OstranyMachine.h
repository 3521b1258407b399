// OSTRANY's machine: the vertical-blank board bound to the glue with its two program builds, its EEPROM
// defaults from the program, and the cartridge class that loads the graphics, builds the planes and
// clears RAM at every game start.
#pragma once

#include <cstdint>
#include <memory>

#include "games/ostrany/OstranyBoard.h"
#include "games/ostrany/OstranyInputs.h"
#include "machines/m68k/CGame68.h"
#include "machines/m68k/GlueConfig.h"
#include "machines/m68k/VblankMachine.h"

constexpr const char *kOstranyPrograms[2] = {"FixedCpu.os2", "FixedCpu.os4"};
constexpr uint32_t kOstranyDefaultOptionAddress = 0x40070; // the program's default option word
constexpr uint16_t kOstranyWord10Default = 0xE01F;
constexpr int kOstranyStartupFrames = 64;
constexpr int kOstranyTileBytes = 0xC0000; // playfield and motion-object tiles, a byte a pixel
constexpr int kOstranyAlphaBytes = 0x8000;

class OstranyMachine : public VblankMachine<OstranyBoard>, public OstranyBoardAccess {
public:
    OstranyMachine();
    void WriteEepromWord(int n, uint16_t value) override { eeprom.WriteWord(n, value); }
    int SelectVariant(int v) override;
    void PowerOn() override { VblankMachine::PowerOn(); }
    void BindImage(uint8_t *image) override;
    void WriteBusLong(uint32_t address, uint32_t value) override;
};

class OstranyCart : public CGame68 {
public:
    explicit OstranyCart(OstranyMachine &machine);
    ~OstranyCart() override { UnloadCart(); }
    uint32_t GetStartupFrameCount() override { return kOstranyStartupFrames; }
    void Start() override;
    void LoadCart() override;
    void UnloadCart() override;
    void ClearRam() override;
    // Records the variant for the board; 1 when it changed (the caller then powers on again).
    int SelectVariant(int v) override;

    std::unique_ptr<uint8_t[]> tileGraphics; // playfield and objects, a byte a pixel
    std::unique_ptr<uint8_t[]> alphaGraphics;
    int storedVariant = 0;

private:
    OstranyMachine &machine;
};

extern const GlueConfig kOstranyGlue;
OstranyMachine &OstranyBoardMachine();
OstranyCart &OstranyGameCart();
// Binds the glue, the GameProps and the board's hooks of the module (once, before the game starts).
void ostranyBindModule();

// The demo program's mailbox in RAM and the line the debug log gets for it every 60 frames.
constexpr uint32_t kOstranyMailbox = 0x801000;
void ostranyReportFrame(long frame);
