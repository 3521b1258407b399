// The 6809 boards of Vexaris, Talmor and Morvane as their CPU sees them: the memory block, the store
// handlers of every address from 0xC000 (palette, PIA, bank registers, RAM, the blitter), the line-counter
// and interrupt wiring, the CMOS window, setup and reset. The board binds the 6809 and 6800 cores and
// keeps its own state in module statics, like the cores.
#pragma once

#include <cstdint>

// Memory map: block offsets are emulated addresses in the first 64 KB.
constexpr uint32_t kVideoRamSize = 0x9800; // 152 columns of 256 lines, two 4-bit pixels a byte
constexpr uint32_t kWorkRamStart = 0x9800; // game RAM, where the process records live
constexpr uint32_t kWorkRamEnd = 0xC000;
constexpr uint16_t kPaletteRam = 0xC000;  // entries 0-15: bits 0-2 red, 3-5 green, 6-7 blue
constexpr uint16_t kVexarisCmos = 0xC400; // Vexaris: CMOS defaults copied here
constexpr uint16_t kVexarisLineCounter = 0xC800;
constexpr uint16_t kTalmorPia = 0xC800;        // Talmor, Morvane: inputs, interrupts, sound port
constexpr uint16_t kBankRegister = 0xC900;     // Talmor, Morvane: bit 0 maps ROM over 0x0000-0x8FFF
constexpr uint16_t kBlitterRegisters = 0xCA00; // Talmor, Morvane
constexpr uint16_t kLineCounter = 0xCB00;      // Talmor, Morvane
constexpr uint16_t kCmos = 0xCC00;             // Talmor, Morvane: CMOS; Vexaris: its PIA
constexpr uint16_t kVexarisPia = 0xCC00;
constexpr uint16_t kVexarisBankPort = 0xD000; // the value selects the ROM seen at 0xC000-0xCFFF
constexpr uint32_t kFixedRom = 0xD000;        // program image offset n lies at block offset 0xD000 + n
constexpr uint32_t kRomBankArea = 0x10000;    // the ROM seen at 0x0000-0x8FFF (Talmor, Morvane)
constexpr uint32_t kVexarisBanks = 0x10400;   // Vexaris: four 4 KB banks seen at 0xC000-0xCFFF
constexpr uint32_t kProgramCopySize = 0x38400;

// Bytes of a PIA window beside each data register D (D itself is what the CPU reads).
constexpr int kPiaDirection = 0x10;        // data-direction value
constexpr int kPiaCopy1 = 0x20;            // input bits of the mapping, or the last sound-port output
constexpr int kPiaCopy2 = 0x30;            // a second input set (Talmor's second player)
constexpr int kPiaSelector = 0xF0;         // which copy D shows: 0x10, 0x20 or 0x30
constexpr uint8_t kPiaDataSelected = 0x04; // control-register bit: data (set) or direction register

// Palette intensities of a palette byte.
inline uint8_t m6809Red(uint8_t v) {
    return uint8_t((v & 0x07) * 255 / 7);
}
inline uint8_t m6809Green(uint8_t v) {
    return uint8_t((v & 0x38) * 255 / 56);
}
inline uint8_t m6809Blue(uint8_t v) {
    return uint8_t((v & 0xC0) * 255 / 224);
}
// Sets palette entry i from a palette byte.
void m6809SetPaletteEntry(int i, uint8_t v);

struct M6809Board {
    int32_t gameId = 0;
    const uint8_t *program = nullptr; // the loaded program image, kept for the program versions
};
extern M6809Board gM6809Board;
extern uint8_t BlitterSizeXor;
// CMOS bytes that hold settings and high scores, per game: first and last emulated address.
struct CmosWindow {
    uint16_t first, last;
};
CmosWindow m6809CmosWindow(int gameId);

void m6809MachineSetup(int gameId, const uint8_t *program, const uint8_t *sound);
void m6809MachineReset(int gameId);
// Copies program version 0 or 1 (any other value) into place; returns 1.
int m6809LoadProgramVersion(int version);

// Store handlers (the 6809 core calls them for every store from 0xC000).
void m6809PaletteWrite(uint16_t a, uint8_t v);
void m6809PiaWrite(uint16_t a, uint8_t v);
void m6809RomBankWrite(uint16_t a, uint8_t v);
void m6809IoBankWrite(uint16_t a, uint8_t v);
void m6809RamWrite(uint16_t a, uint8_t v);
void m6809NullWrite(uint16_t a, uint8_t v);
void m6809BlitterWrite(uint16_t a, uint8_t v);
// The blitter's destination limit, by game and bank register.
uint32_t m6809BlitterClip();
