// A T-11 board with a spy sound board and helpers to load assembled programs and signed ROM banks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "machines/t11/T11Board.h"
#include "testkit/cpu/t11/T11Assembler.h"

// Records what the board asks of its sound board.
class T11SpySoundBoard : public machine6502T11 {
public:
    std::vector<uint8_t> commands;
    std::vector<uint16_t> tickR0; // R0 at every slice end
    int counterResets = 0;
    int samplesLoaded = 0;
    int stops = 0;
    uint8_t reply = 0x5A;
    const T11State *cpu = nullptr;

    void WriteCommand(uint8_t command) override { commands.push_back(command); }
    uint8_t ReadReply() override { return reply; }
    void ResetCounters() override { ++counterResets; }
    void Tick() override { tickR0.push_back(cpu ? cpu->r[0] : 0); }
    void LoadSamples() override {
        machine6502T11::LoadSamples();
        ++samplesLoaded;
    }
    void StopSound() override { ++stops; }
};

// The signature word at the start of paged bank b.
inline uint16_t t11BankSignature(uint32_t b) {
    return static_cast<uint16_t>(0xB000 | b);
}

struct T11BoardFixture {
    T11Board board;
    T11SpySoundBoard sound;

    explicit T11BoardFixture(const T11BoardConfig &config = t11BoardBrisko) : board(config) {
        sound.cpu = &board.cpu;
        board.soundBoard = &sound;
        LoadFixed({});
    }

    // The fixed ROM holds the program at its origin (0x8000 or above); every paged bank starts with
    // its signature word.
    void LoadFixed(const std::vector<uint8_t> &program, uint16_t origin = 0x8000) {
        std::vector<uint8_t> fixed(kT11FixedRomSize, 0);
        for (size_t i = 0; i < program.size() && origin - 0x8000 + i < fixed.size(); ++i)
            fixed[origin - 0x8000 + i] = program[i];
        std::vector<uint8_t> paged(board.Config().pagedBanks * t11PageSize, 0);
        for (uint32_t b = 0; b < board.Config().pagedBanks; ++b) {
            paged[b * t11PageSize] = static_cast<uint8_t>(t11BankSignature(b));
            paged[b * t11PageSize + 1] = static_cast<uint8_t>(t11BankSignature(b) >> 8);
        }
        board.SetProgramImages(fixed, paged);
        board.MachineReset();
    }
    void Load(t11asm::T11Assembler &a) { LoadFixed(a.FinishBytes(), a.Origin()); }

    uint16_t Word(uint16_t a) const { return t11PeekWord(board.cpu, a); }
    void SetWord(uint16_t a, uint16_t v) { t11PokeWord(board.cpu, a, v); }
    // A vector: new PC and new PSW.
    void SetVector(int level, uint16_t pc, uint16_t psw) {
        SetWord(t11VectorAddress[level], pc);
        SetWord(static_cast<uint16_t>(t11VectorAddress[level] + 2), psw);
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i)
            t11Execute(board.cpu);
    }
};
