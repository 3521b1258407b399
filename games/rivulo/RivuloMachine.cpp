/*
 * Defines the RIVULO machine and cartridge as file-scope globals and ties them to the inputs and
 * the glue. Binding an image also binds the inputs to it, the EEPROM window and the sound. The
 * cart allocates three graphics buffers, decodes each ROM into them, turns the alphanumeric and
 * playfield tiles, then builds the planes.
 */
#include "RivuloMachine.h"

#include <algorithm>
#include <new>
#include <vector>

#include "framework/flow/Framework.h"
#include "games/rivulo/RivuloGraphics.h"
#include "games/rivulo/RivuloInputs.h"
#include "games/rivulo/RivuloVideo.h"
#include "host/Log.h"
#include "machines/m68k/TrobGlue.h"
#include "machines/m68k/WholeFile.h"

namespace {

// ClearRam keeps the program, the status byte's page and the EEPROM window.
constexpr AddressRange kClearedRanges[] = {{0xC00000, 0xFF9000}, {0xFF9400, 0xFFA000}, {0xFFB000, 0x1000000}};

void setEepromDefaults(EepromWindow &w) {
    // Writes the option word that GetOptionWord reports, and the word 10 that ApplySettings also
    // writes.
    w.WriteWord(12, kRivuloDefaultOptions);
    w.WriteWord(10, 0xE01F);
}

constexpr VblankMachineFiles kFiles = {
    "RIVULO", {"fixedcpu.Rvl", nullptr}, kRivuloProgramBytes, &setEepromDefaults, nullptr};

RivuloMachine gMachine;
// Defined after gMachine, so within this file's in-order initialization the machine exists before
// the cart that takes it.
RivuloCart gCart(gMachine);

CGame *rivuloCart() {
    return &gCart;
}

// Reads a graphics ROM whole and decodes it; a missing or short file leaves its pixels blank.
bool loadRom(const char *file, size_t bytes, int bitsPerPixel, uint8_t *pixels) {
    std::vector<uint8_t> rom(bytes);
    // On failure nothing is decoded, and the zeroed pixels stay blank.
    if (!ReadWholeFile(file, rom.data(), int(bytes))) {
        host::hostLog("RIVULO: %s is missing or short; its picture is blank\n", file);
        return false;
    }
    RivuloDecodePlanes(rom.data(), bytes, bitsPerPixel, pixels);
    return true;
}

} // namespace

const GlueConfig kRivuloGlue = {
    kGlueRivulo, "RIVULO", 2, &rivuloCart, kGlueGameTable68, ColorFormat::Ferrond, nullptr, &RivuloInputStep};

RivuloMachine &RivuloBoardMachine() {
    return gMachine;
}
RivuloCart &RivuloGameCart() {
    return gCart;
}

void rivuloBindModule() {
    gMachine.BindModule(RivuloInputs(), kRivuloGlue, gCart, &rivuloReportFrame);
}

void rivuloReportFrame(long frame) {
    const uint8_t *m = cpu68.memory;
    // Reports once every 60 frames, and only with a framework and a memory image: fourteen mailbox
    // words, then EEPROM words 12 and 10.
    if (frame % 60 != 0 || !gFramework || !m)
        return;
    auto word = [&](uint32_t a) { return unsigned(m[a] << 8 | m[a + 1]); };
    const uint32_t mail = kRivuloMailbox;
    gFramework->DebugPrintf("RIV frame %ld mail %u %u %u %u %u %u %u %u "
                            "routines %u %u %u %04x %u %u eeprom %04x %04x\n",
                            frame, word(mail), word(mail + 2), word(mail + 4), word(mail + 6), word(mail + 8),
                            word(mail + 10), word(mail + 12), word(mail + 14), word(mail + 16),
                            word(mail + 18), word(mail + 20), word(mail + 22), word(mail + 24),
                            word(mail + 26), unsigned(gMachine.EepromWord(12)),
                            unsigned(gMachine.EepromWord(10)));
}

RivuloMachine::RivuloMachine() : VblankMachine(kFiles, &RivuloSound()) {}

void RivuloMachine::BindImage(uint8_t *image) {
    VblankMachine::BindImage(image);
    RivuloInputs().Bind(image, &eeprom, &sound);
}

void RivuloMachine::PowerOn() {
    VblankMachine::PowerOn();
    // Takes 15 cycles off the budget left by the base power-on.
    cpu68.clocks -= 15;
}


RivuloCart::RivuloCart(RivuloMachine &m) : CGame68(m, &RivuloSound(), kRivuloImageBytes) {}

void RivuloCart::LoadCart() {
    // Allocation does not throw, and the trailing () zeroes each buffer. If any buffer is missing,
    // UnloadCart releases all of them and nothing is decoded.
    alphaGraphics.reset(new (std::nothrow) uint8_t[kRivuloAlphaPixels]());
    playfieldGraphics.reset(new (std::nothrow) uint8_t[kRivuloPlayfieldPixels]());
    objectGraphics.reset(new (std::nothrow) uint8_t[kRivuloObjectPixels]());
    if (!playfieldGraphics || !alphaGraphics || !objectGraphics) {
        host::hostLog("RIVULO: no memory for the graphics\n");
        UnloadCart();
        return;
    }
    // Alphanumerics fill the first 1,024 characters; the other 1,024 stay blank.
    loadRom("alpha.Rvl", kRivuloAlphaRomBytes, 2, alphaGraphics.get());
    loadRom("pfrom.Rvl", kRivuloPlayfieldRomBytes, 4, playfieldGraphics.get());
    loadRom("mobrom.Rvl", kRivuloObjectRomBytes, 4, objectGraphics.get());
    // Object tiles are decoded but not turned. Only the 8 x 8 alphanumeric and playfield tiles are
    // rotated before rivuloBuildPlanes uses them.
    RivuloRotateTiles(alphaGraphics.get(), kRivuloAlphaTiles);
    RivuloRotateTiles(playfieldGraphics.get(), kRivuloPlayfieldTiles);
    rivuloBuildPlanes(*this);
}

void RivuloCart::UnloadCart() {
    playfield.reset();
    shadow.reset();
    sprites.reset();
    alpha.reset();
    playfieldGraphics.reset();
    alphaGraphics.reset();
    objectGraphics.reset();
}

void RivuloCart::ClearRam() {
    if (!Image())
        return;
    ZeroRanges(Image(), kClearedRanges);
    // Runs after the zeroing, so nothing LoadEeprom writes is cleared.
    board.LoadEeprom();
}
