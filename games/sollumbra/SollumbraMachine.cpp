/*
 * Holds the module's one machine and one cart, the glue entry, and the periodic debug report.
 * LoadCart allocates three zeroed graphics buffers, reads the ROM files into them, and builds the
 * planes. UnloadCart frees the planes before the buffers they point into. ClearRam zeroes
 * everything outside the kept areas, then reloads the EEPROM. BindImage hands the image, EEPROM
 * and sound processor to the inputs.
 */
#include "SollumbraMachine.h"

#include <algorithm>
#include <new>

#include "framework/flow/Framework.h"
#include "games/sollumbra/SollumbraInputs.h"
#include "games/sollumbra/SollumbraSound.h"
#include "games/sollumbra/SollumbraVideo.h"
#include "host/Log.h"
#include "machines/m68k/DebugLog.h"
#include "machines/m68k/TrobGlue.h"
#include "machines/m68k/WholeFile.h"

namespace {

// ClearRam keeps the program (but 0x8B400-0x8BBFF), work RAM, the registers, the EEPROM window and the
// status byte's page.
constexpr AddressRange kClearedRanges[] = {
    {0x8B400, 0x8BC00}, {0x90000, 0xF00000}, {0xF01000, 0xF60000}, {0xF60400, 0x1000000}};

// What the development keys poke, written as the program would write it.
constexpr struct {
    int key;
    uint32_t address;
} kDebugPokes[] = {{10, 0x400082}, {11, 0x400164}};
// Key 10 or 11 writes 99 as a big-endian word at its address.
constexpr uint16_t kDebugPokeValue = 99;

// Fills a blank EEPROM from program memory: word 12 takes the default option word, and byte 19 the
// default byte. Word 10 gets the same value that ApplySettings writes. Does nothing before memory
// exists.
void setEepromDefaults(EepromWindow &w) {
    const uint8_t *m = cpu68.memory;
    if (!m)
        return;
    w.WriteWord(12, uint16_t(m[kSollumbraDefaultOptionAddress] << 8 | m[kSollumbraDefaultOptionAddress + 1]));
    w.WriteWord(10, 0xE01F);
    w.WriteByte(19, m[kSollumbraDefaultByteAddress]);
}

constexpr VblankMachineFiles kFiles = {
    "SOLLUMBRA", {"fixedcpu.sll", nullptr}, kSollumbraProgramBytes, &setEepromDefaults, nullptr};

// gMachine is defined first so it is constructed before gCart, which takes a reference to it.
SollumbraMachine gMachine;
SollumbraCart gCart(gMachine);

CGame *sollumbraCart() {
    return &gCart;
}

} // namespace

// Two players, the cart factory and the input step.
const GlueConfig kSollumbraGlue = {kGlueSollumbra,   "SOLLUMBRA",       2,       &sollumbraCart,
                                   kGlueGameTable68, ColorFormat::SysI, nullptr, &SollumbraInputStep};

SollumbraMachine &SollumbraBoardMachine() {
    return gMachine;
}
SollumbraCart &SollumbraGameCart() {
    return gCart;
}

void sollumbraBindModule() {
    gMachine.BindModule(SollumbraInputs(), kSollumbraGlue, gCart, &sollumbraReportFrame);
}

void sollumbraReportFrame(long frame) {
    const uint8_t *m = cpu68.memory;
    // Reports on frames 0, 60, 120 and so on, once the framework and memory exist.
    if (frame % 60 != 0 || !gFramework || !m)
        return;
    auto word = [&](uint32_t a) { return unsigned(m[a] << 8 | m[a + 1]); };
    const uint32_t mail = kSollumbraMailbox;
    gFramework->DebugPrintf("SOL frame %ld mail %u %u %u %u %u %u %u %u eeprom %04x %04x %02x\n", frame,
                            word(mail), word(mail + 2), word(mail + 4), word(mail + 6), word(mail + 8),
                            word(mail + 10), word(mail + 12), word(mail + 14),
                            unsigned(gMachine.EepromWord(12)), unsigned(gMachine.EepromWord(10)),
                            unsigned(gMachine.EepromWord(18) & 0xFF));
}

SollumbraMachine::SollumbraMachine() : VblankMachine(kFiles, &SollumbraSound()) {}

void SollumbraMachine::BindImage(uint8_t *image) {
    // The base binds first, then the inputs get the same image together with the machine's EEPROM
    // and sound.
    VblankMachine::BindImage(image);
    SollumbraInputs().Bind(image, &eeprom, &sound);
}


SollumbraCart::SollumbraCart(SollumbraMachine &m) : CGame68(m, &SollumbraSound(), kSollumbraImageBytes) {}

void SollumbraCart::LoadCart() {
    // The development log goes to the host's log directory, never beside the disc's data.
    gDebugLog.Open("soll.txt");
    // nothrow allocation lets a shortage be logged; any failure frees all three buffers and builds
    // no planes.
    playfieldGraphics.reset(new (std::nothrow) uint8_t[kSollumbraPlayfieldBytes]());
    alphaGraphics.reset(new (std::nothrow) uint8_t[kSollumbraAlphaBytes]());
    objectGraphics.reset(new (std::nothrow) uint8_t[kSollumbraObjectBuffer]());
    if (!playfieldGraphics || !alphaGraphics || !objectGraphics) {
        host::hostLog("SOLLUMBRA: no memory for the graphics\n");
        UnloadCart();
        return;
    }
    struct Load {
        const char *file;
        uint8_t *to;
        int bytes;
    } loads[] = {{"pfrom.sll", playfieldGraphics.get(), kSollumbraPlayfieldBytes},
                 {"anrom.sll", alphaGraphics.get(), kSollumbraAlphaBytes},
                 {"mobrom.sll", objectGraphics.get(), kSollumbraObjectBytes}};
    // A missing or short file leaves the buffer's unread part zeroed, so loading still continues.
    for (const Load &l : loads)
        if (!ReadWholeFile(l.file, l.to, l.bytes))
            host::hostLog("SOLLUMBRA: %s is missing or short; its picture is blank\n", l.file);
    sollumbraBuildPlanes(*this);
}

void SollumbraCart::UnloadCart() {
    // The planes hold raw pointers into the graphics buffers, so they must go first.
    playfield.reset();
    shadow.reset();
    sprites.reset();
    alpha.reset();
    playfieldGraphics.reset();
    alphaGraphics.reset();
    objectGraphics.reset();
}

void SollumbraCart::ClearRam() {
    if (!Image())
        return;
    // The EEPROM window and the decoded EEPROM copy in work RAM lie outside the cleared ranges.
    ZeroRanges(Image(), kClearedRanges);
    board.LoadEeprom();
}

void SollumbraCart::DebugKey(int key) {
    if (!Image())
        return;
    for (const auto &poke : kDebugPokes)
        if (poke.key == key)
            SollumbraBoard::WriteWord(poke.address, kDebugPokeValue);
}
