// The machine of the vertical-blank boards, bound to the glue: one emulated frame of the board, the
// catch-up, the predecode's volatile block, the program variants, the EEPROM window and the sound
// substitute. The board class and a small record of files are all that differ between the modules.
#pragma once

#include <cstdint>
#include <string>

#include "cpu/m68k/M68kState.h"
#include "machines/base/CGame.h"
#include "machines/base/HoldNotice.h"
#include "machines/base/ProgramImage.h"
#include "machines/m68k/Board68.h"
#include "machines/m68k/EepromWindow.h"
#include "machines/m68k/GameProps.h"
#include "machines/m68k/SoundSubstitute.h"
#include "machines/m68k/TrobGlue.h"
#include "machines/m68k/VolatileBlock.h"
#include "machines/m68k/WholeFile.h"

struct VblankMachineFiles {
    const char *name;        // the module's name in messages
    const char *programs[2]; // program file per variant (null: the variant does not exist)
    uint32_t programBytes;
    void (*defaults)(EepromWindow &);
    void (*patchProgram)(uint8_t *image); // after every program load; may be null
};

// Reports a missing program (the fatal-error screen); shared by every board.
void VblankMachineMissingProgram(const VblankMachineFiles &files, const std::string &failure);
void VblankMachineDebugPrint(const char *text);

// Substitute: the sound processor's stand-in (a board with its own command set derives one).
template <class Board, class Substitute = machine6502> class VblankMachine : public Board68 {
public:
    VblankMachine(const VblankMachineFiles &files, Sound65 *player)
        : files(files), eeprom(Board::kMap.eeprom, files.defaults), sound(Board::hooks, player) {}

    void RunFrame() override {
        if (cart)
            cart->running = 1;
        Board::RunFrame();
        if (cart)
            cart->running = 0;
        holdNoticeUpdate(files.name, Board::HoldReason());
        // The sample player's fades and queues advance once per emulated frame, never per slice.
        sound.Tick();
        ++framesRun;
        if (frameReport)
            frameReport(framesRun);
    }
    void RunInstructions(int count) override { Board::RunInstructions(count); }
    bool IsPredecoded() override { return cpu68.predecoded != 0; }
    void DropPredecode() override { cpu68.predecoded = 0; }
    bool VolatileHeld() override { return Board::HasVolatileMemory(); }
    int32_t &Budget() override { return cpu68.clocks; }
    void BindImage(uint8_t *image) override {
        Board::Bind(image);
        Board::sound = &sound;
        eeprom.Bind(image, Board::kMap.mask, &cpu68.clocks);
    }
    void PowerOn() override {
        if (!cpu68.memory)
            return;
        LoadProgramRom();
        Board::BindState();
        Reset();
        sound.LoadSamples();
    }
    void Reset() override {
        if (cpu68.memory)
            Board::ResetBoard();
    }
    // A word of the decoded EEPROM area (n a byte offset) as the records hold it, leaving RAM alone.
    uint16_t EepromWord(int n) const { return eeprom.RecordWord(n); }
    void LoadEeprom() override { eeprom.Load(); }
    void SaveEeprom() override { eeprom.Save(); }
    void StopSound() override { sound.StopSound(); }
    int GetSwitchBit() override { return cpu68.memory ? Board::GetSwitchBit() : 0; }
    void SetSwitchBit(int on) override {
        if (cpu68.memory)
            Board::SetSwitchBit(on);
    }

    // Reads the current variant's program at address 0; without it the board would run zeroes.
    void LoadProgramRom() {
        const char *program = (variant == 1) ? files.programs[1] : files.programs[0];
        std::string failure;
        programLoaded = LoadProgramImage(program, cpu68.memory, files.programBytes, failure);
        if (!programLoaded)
            VblankMachineMissingProgram(files, failure);
        else if (files.patchProgram)
            files.patchProgram(cpu68.memory);
    }

    // The module's hooks: predecode in the framework's volatile block, the debug log.
    void BindHooks() {
        Board::volatileHeld = [] { return VolatileBlockFor(kPredecodeBytes) != nullptr; };
        Board::volatileBlock = [] { return static_cast<OpcodeHandler *>(VolatileBlockFor(kPredecodeBytes)); };
        Board::print = &VblankMachineDebugPrint;
    }

    // Binds the module: its inputs and glue record, the hooks above, its cartridge and its frame report.
    void BindModule(GameProps &inputs, const GlueConfig &glue, CGame &cartridge, void (*report)(long frame)) {
        gGameProps = &inputs;
        TrobGlueBind(&glue, this);
        BindHooks();
        cart = &cartridge;
        frameReport = report;
    }

    static constexpr size_t kPredecodeBytes = (Board::kPredecodeEnd / 2) * sizeof(OpcodeHandler);

    const VblankMachineFiles &files;
    EepromWindow eeprom;
    Substitute sound;
    CGame *cart = nullptr;
    int variant = 0;
    bool programLoaded = false;
    long framesRun = 0;
    void (*frameReport)(long frame) = nullptr;
};
