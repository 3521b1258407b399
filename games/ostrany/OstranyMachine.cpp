/*
 * Sets up OSTRANY's machine and cartridge as file-scope objects and hands them, with the glue
 * record, to the rest of the module. The machine passes its board-access hooks on: the variant
 * goes to the cartridge, bus writes go to the board, and EEPROM words go to its window, so the
 * input settings bound in BindImage can reach all three. The cartridge loads both graphics files
 * and builds the planes over them, drops planes and graphics together on unload, and on ClearRam
 * zeroes RAM outside the kept ranges before the board reloads its EEPROM.
 */
#include "OstranyMachine.h"

#include <algorithm>
#include <new>

#include "framework/flow/Framework.h"
#include "games/ostrany/OstranySound.h"
#include "games/ostrany/OstranyVideo.h"
#include "host/Log.h"
#include "machines/m68k/TrobGlue.h"
#include "machines/m68k/WholeFile.h"

namespace {

// ClearRam keeps the program's first 64 KB and 0x30000-0x4FFFF, the EEPROM window and the I/O bytes.
constexpr AddressRange kClearedRanges[] = {{0x10000, 0x30000}, {0x50000, 0x802000}, {0x803400, 0x1000000}};

// Seeds the EEPROM window. The option word is read big-endian from the program's default in
// memory, or is 0 while no memory is mapped; word 10 gets its fixed default.
void setEepromDefaults(EepromWindow &w) {
    const uint8_t *m = cpu68.memory;
    const uint16_t option =
        m ? uint16_t(m[kOstranyDefaultOptionAddress] << 8 | m[kOstranyDefaultOptionAddress + 1]) : 0;
    w.WriteWord(kOstranyOptionWord, option);
    w.WriteWord(kOstranyWord10, kOstranyWord10Default);
}

// Name, the two program builds, the program size and the EEPROM seeding hook.
constexpr VblankMachineFiles kFiles = {
    "OSTRANY", {kOstranyPrograms[0], kOstranyPrograms[1]}, kOstranyProgramBytes, &setEepromDefaults, nullptr};

// gCart keeps a reference to gMachine, so gMachine must be defined first; objects in one file are
// initialised in the order they are defined.
OstranyMachine gMachine;
OstranyCart gCart(gMachine);

CGame *ostranyCart() {
    return &gCart;
}

} // namespace

// ostranyCart and OstranyInputStep give the glue its way to the cartridge and to the module's
// input step.
const GlueConfig kOstranyGlue = {kGlueOstrany,     "OSTRANY",         4,       &ostranyCart,
                                 kGlueGameTable68, ColorFormat::SysI, nullptr, &OstranyInputStep};

OstranyMachine &OstranyBoardMachine() {
    return gMachine;
}
OstranyCart &OstranyGameCart() {
    return gCart;
}

void ostranyBindModule() {
    gMachine.BindModule(OstranyInputs(), kOstranyGlue, gCart, &ostranyReportFrame);
}

// Logs only on every 60th frame (frame 120 logs, 121 does not), and only when the framework and
// memory exist; the mailbox is read as seven big-endian words and then a byte at +14.
void ostranyReportFrame(long frame) {
    const uint8_t *m = cpu68.memory;
    if (frame % 60 != 0 || !gFramework || !m)
        return;
    auto word = [&](uint32_t a) { return unsigned(m[a] << 8 | m[a + 1]); };
    const uint32_t mail = kOstranyMailbox;
    gFramework->DebugPrintf(
        "OST frame %ld mail %u %u %u %u %u %u %u %02x eeprom %04x %04x %02x\n", frame, word(mail),
        word(mail + 2), word(mail + 4), word(mail + 6), word(mail + 8), word(mail + 10), word(mail + 12),
        unsigned(m[mail + 14]), unsigned(gMachine.EepromWord(kOstranyOptionWord)),
        unsigned(gMachine.EepromWord(kOstranyWord10)), unsigned(m[kOstranyEeprom + 0xFF1]));
}

OstranyMachine::OstranyMachine() : VblankMachine(kFiles, &OstranySound()) {}

void OstranyMachine::BindImage(uint8_t *image) {
    VblankMachine::BindImage(image);
    OstranyInputs().Bind(image, &eeprom, &sound, this);
}


// The cartridge records the variant on this machine and reports whether it changed.
int OstranyMachine::SelectVariant(int v) {
    return gCart.SelectVariant(v);
}

// With no memory bound, the write is dropped.
void OstranyMachine::WriteBusLong(uint32_t address, uint32_t value) {
    if (cpu68.memory)
        OstranyBoard::WriteLong(address, value);
}

OstranyCart::OstranyCart(OstranyMachine &m) : CGame68(m, &OstranySound(), kOstranyImageBytes), machine(m) {}

// Example: with 0 stored, v = 1 stores 1 and returns 1; a second call with 1 returns 0, but it
// still sets machine.variant.
int OstranyCart::SelectVariant(int v) {
    machine.variant = v;
    if (v == storedVariant)
        return 0;
    storedVariant = v;
    return 1;
}

void OstranyCart::Start() {
    // Every game start begins with the two-player build; the settings step picks the four-player one.
    storedVariant = 0;
    machine.variant = 0;
    CGame68::Start();
}

void OstranyCart::LoadCart() {
    // The () zero-fills both buffers, so a short or missing file leaves blank pixels rather than
    // leftover memory. nothrow gives null on failure, and then neither buffer is kept and no
    // planes are built.
    tileGraphics.reset(new (std::nothrow) uint8_t[kOstranyTileBytes]());
    alphaGraphics.reset(new (std::nothrow) uint8_t[kOstranyAlphaBytes]());
    if (!tileGraphics || !alphaGraphics) {
        host::hostLog("OSTRANY: no memory for the graphics\n");
        tileGraphics.reset();
        alphaGraphics.reset();
        return;
    }
    // Failing reads are only logged; the planes are still built over the zeroed buffers.
    if (!ReadWholeFile("pfmobrom.ost", tileGraphics.get(), kOstranyTileBytes))
        host::hostLog("OSTRANY: pfmobrom.ost is missing or short; tiles and objects are blank\n");
    if (!ReadWholeFile("anrom.ost", alphaGraphics.get(), kOstranyAlphaBytes))
        host::hostLog("OSTRANY: anrom.ost is missing or short; the text layer is blank\n");
    ostranyBuildPlanes(*this);
}

void OstranyCart::UnloadCart() {
    // The planes read the address space and the graphics, which go with the cartridge.
    playfield.reset();
    shadow.reset();
    sprites.reset();
    alpha.reset();
    tileGraphics.reset();
    alphaGraphics.reset();
}

// With no image bound there is nothing to clear and the EEPROM is not reloaded.
void OstranyCart::ClearRam() {
    if (!Image())
        return;
    ZeroRanges(Image(), kClearedRanges);
    board.LoadEeprom();
}
