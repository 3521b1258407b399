// The first driver's machine: the board bound to the glue (frame, catch-up, predecode in the volatile
// block), its EEPROM window and program ROM, and the cartridge class that loads the motion-object
// graphics and clears RAM at every game start.
#pragma once

#include <cstdint>
#include <memory>

#include "machines/m68k/CGame68.h"
#include "machines/m68k/EepromWindow.h"
#include "machines/m68k/GlueConfig.h"

constexpr const char *kFerrondProgramFile = "fixedcpu.Frr";
constexpr const char *kFerrondObjectRomFile = "mobrom.Frr";
constexpr int kFerrondObjectRomBytes = 0x20000;
constexpr int kFerrondObjectTiles = 4096;
constexpr size_t kFerrondDecodedBytes = 0x200000;
constexpr int kFerrondStartupFrames = 240;

class FerrondMachine : public Board68 {
public:
    FerrondMachine();
    void RunFrame() override;
    void RunInstructions(int count) override;
    bool IsPredecoded() override;
    void DropPredecode() override;
    bool VolatileHeld() override;
    int32_t &Budget() override;
    void BindImage(uint8_t *image) override;
    void PowerOn() override;
    void Reset() override;
    void LoadEeprom() override { eeprom.Load(); }
    void SaveEeprom() override { eeprom.Save(); }
    void StopSound() override;
    int GetSwitchBit() override;
    void SetSwitchBit(int on) override;

    EepromWindow eeprom;
    bool programLoaded = false;
    int framesRun = 0;
};

// The demo program's mailbox in RAM and the line the module's debug log gets for it every 60 frames.
constexpr uint32_t kFerrondMailbox = 0x3F0000;
void ferrondReportFrame(int frame);

class FerrondCart : public CGame68 {
public:
    explicit FerrondCart(FerrondMachine &machine);
    ~FerrondCart() override { UnloadCart(); }
    uint32_t GetStartupFrameCount() override { return kFerrondStartupFrames; }
    void LoadCart() override;
    // The planes read the address space, which goes with the cartridge.
    void UnloadCart() override {
        sprites.reset();
        decoded.reset();
        playfield.reset();
    }
    void ClearRam() override;

    std::unique_ptr<uint8_t[]> decoded; // motion-object pixels, one byte each
    bool objectRomLoaded = false;
};

extern const GlueConfig kFerrondGlue;
FerrondMachine &FerrondBoardMachine();
FerrondCart &FerrondGameCart();
// Binds the glue, the GameProps and the board's hooks of the module (once, before the game starts).
void ferrondBindModule();
