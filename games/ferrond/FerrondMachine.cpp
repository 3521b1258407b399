/*
 * Owns the module's one machine and cartridge and connects them to the framework.
 * ferrondBindModule installs the GameProps, the glue and the board hooks; BindImage ties the
 * board, EEPROM and inputs to the address space; PowerOn loads the program and resets. Each frame
 * runs the board with the cart's running flag set, updates the hold notice and logs the mailbox
 * and EEPROM state every 60 frames. The cart expands the motion-object graphics when loaded and
 * zeroes work RAM before each game start, then has the board load its EEPROM again.
 */
#include "FerrondMachine.h"

#include <new>
#include <string>

#include "framework/flow/Framework.h"
#include "games/ferrond/FerrondBoard.h"
#include "games/ferrond/FerrondInputs.h"
#include "games/ferrond/FerrondSound.h"
#include "games/ferrond/FerrondSprites.h"
#include "games/ferrond/FerrondVideo.h"
#include "host/Log.h"
#include "machines/base/HoldNotice.h"
#include "machines/base/ProgramImage.h"
#include "machines/m68k/FlatBoardMap.h"
#include "machines/m68k/GameProps.h"
#include "machines/m68k/TrobGlue.h"
#include "machines/m68k/WholeFile.h"

namespace {

// Maps each 4-bit pixel value to the pen of the same number while the object ROM is expanded.
constexpr uint8_t kIdentityPens[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// Zeroed before the first game start; ClearRam keeps 0x000000-0x0FFBFF, 0x140000-0x141FFF,
// 0x500000-0x500FFF and 0x640000-0x6403FF.
constexpr AddressRange kClearedRanges[] = {
    {0x0FFC00, 0x140000}, {0x142000, 0x500000}, {0x501000, 0x640000}, {0x640400, 0x800000}};

constexpr EepromLayout kFerrondEepromLayout = {
    kFerrondEeprom, kFerrondEepromDecoded, 3, kFerrondEepromBlocks, 4, 10, "EEROM.Frr"};

// Word 57 takes the option word of the bound GameProps, or the constant when none is bound; word
// 53 takes its fixed value.
void setEepromDefaults(EepromWindow &w) {
    w.WriteNibbleWord(kFerrondOptionNibble, gGameProps ? gGameProps->GetOptionWord() : kFerrondOptionWord);
    w.WriteNibbleWord(kFerrondWord53Nibble, kFerrondWord53);
}

// gMachine is defined before gCart in this file, so it is constructed first, and gCart's
// constructor holds a reference to it.
FerrondMachine gMachine;
FerrondCart gCart(gMachine);

CGame *ferrondCart() {
    return &gCart;
}

// The predecode table needs one handler a program word.
constexpr size_t kPredecodeBytes = (kFerrondProgramBytes / 2) * sizeof(OpcodeHandler);

// The volatile block is used only when the framework has one large enough to hold a handler for
// each program word.
bool frameworkVolatileHeld() {
    return gFramework && gFramework->HasVolatileMemory() && gFramework->volatileAddress &&
           size_t(gFramework->volatileSize) >= kPredecodeBytes;
}

OpcodeHandler *frameworkVolatileBlock() {
    return frameworkVolatileHeld() ? static_cast<OpcodeHandler *>(gFramework->volatileAddress) : nullptr;
}

void debugPrint(const char *text) {
    if (gFramework)
        gFramework->DebugPrintf("%s", text);
}

} // namespace

// The glue entry: Ferrond's id, its name, three controllers, the cart factory and the game table.
const GlueConfig kFerrondGlue = {kGlueFerrond, "FERROND", 3, &ferrondCart, kGlueGameTable68};

FerrondMachine &FerrondBoardMachine() {
    return gMachine;
}
FerrondCart &FerrondGameCart() {
    return gCart;
}

// Must run before the game starts, because gGameProps, the sound hook and the board's print and
// volatile-memory hooks are all read through these pointers.
void ferrondBindModule() {
    gGameProps = &FerrondInputs();
    TrobGlueBind(&kFerrondGlue, &gMachine);
    gFerrondSound = &ferrondSoundHook;
    FerrondBoard::volatileHeld = &frameworkVolatileHeld;
    FerrondBoard::volatileBlock = &frameworkVolatileBlock;
    FerrondBoard::print = &debugPrint;
}

FerrondMachine::FerrondMachine() : eeprom(kFerrondEepromLayout, &setEepromDefaults) {}

// running is 1 only while the board runs the frame; the report goes out when framesRun reaches a
// multiple of 60.
void FerrondMachine::RunFrame() {
    gCart.running = 1;
    FerrondBoard::RunFrame();
    gCart.running = 0;
    holdNoticeUpdate("FERROND", FerrondBoard::HoldReason());
    if (++framesRun % 60 == 0)
        ferrondReportFrame(framesRun);
}

// Reads the mailbox from cpu68.memory in big-endian order: two longs at +0 and +4 and words at +8,
// +10, +12 and +24, then the two EEPROM words and byte 0x500FF1. It does nothing before memory
// exists or without a framework.
void ferrondReportFrame(int frame) {
    const uint8_t *m = cpu68.memory;
    if (!gFramework || !m)
        return;
    auto word = [&](uint32_t a) { return unsigned(m[a] << 8 | m[a + 1]); };
    auto longAt = [&](uint32_t a) { return word(a) << 16 | word(a + 2); };
    const uint32_t mail = kFerrondMailbox;
    EepromWindow &e = gMachine.eeprom;
    gFramework->DebugPrintf("FRD frame %d mail %u %u %u %u %u %u eeprom %04x %04x %02x\n", frame,
                            longAt(mail), longAt(mail + 4), word(mail + 8), word(mail + 10), word(mail + 12),
                            word(mail + 24), unsigned(e.ReadNibbleWord(kFerrondOptionNibble)),
                            unsigned(e.ReadNibbleWord(kFerrondWord53Nibble)), unsigned(m[0x500FF1]));
}

void FerrondMachine::RunInstructions(int count) {
    FerrondBoard::RunInstructions(count);
}
bool FerrondMachine::IsPredecoded() {
    return cpu68.predecoded != 0;
}
void FerrondMachine::DropPredecode() {
    cpu68.predecoded = 0;
}
bool FerrondMachine::VolatileHeld() {
    return FerrondBoard::HasVolatileMemory();
}
int32_t &FerrondMachine::Budget() {
    return cpu68.clocks;
}

// The board is set up on the image first and the predecode hook is cleared. The EEPROM window is
// then bound with the board's address mask and the CPU clock counter, and the inputs are bound
// last, to that window.
void FerrondMachine::BindImage(uint8_t *image) {
    ferrondInitBoard(image);
    cpu68.pre_decode = nullptr;
    eeprom.Bind(image, FerrondBoard::kAddressMask, &cpu68.clocks);
    FerrondInputs().Bind(image, &eeprom);
}

// Does nothing until an image is bound. A failed program load puts the file's failure on the fatal
// screen; the state binding, reset, clock adjustment and sound table initialisation follow.
void FerrondMachine::PowerOn() {
    if (!cpu68.memory)
        return;
    std::string failure;
    programLoaded = LoadProgramImage(kFerrondProgramFile, cpu68.memory, kFerrondProgramBytes, failure);
    // Without its program the board would run zeroes: say which file is at fault and stop.
    if (!programLoaded && gFramework)
        gFramework->FatalErrorScreen(failure.c_str(), 1, 0, "FERROND", -1);
    FerrondBoard::BindState();
    Reset();
    cpu68.clocks -= 15;
    if (gFerrondSound)
        gFerrondSound(FerrondSoundOp::Init, 0, 0);
}

void FerrondMachine::Reset() {
    if (cpu68.memory)
        FerrondBoard::ResetBoard();
}

void FerrondMachine::StopSound() {
    if (gFerrondSound)
        gFerrondSound(FerrondSoundOp::StopAll, 0, 0);
}

// The board's switch bit is reported as 0, and is left unset, until memory is bound.
int FerrondMachine::GetSwitchBit() {
    return cpu68.memory ? FerrondBoard::GetSwitchBit() : 0;
}
void FerrondMachine::SetSwitchBit(int on) {
    if (cpu68.memory)
        FerrondBoard::SetSwitchBit(on);
}

// The cart uses the module's one sound player and an image of kFerrondImageBytes.
FerrondCart::FerrondCart(FerrondMachine &machine) : CGame68(machine, &FerrondSound(), kFerrondImageBytes) {}

// The playfield plane is created before the decoded buffer; if that buffer cannot be allocated,
// the cart gets no sprite plane. A missing or short object ROM is logged and leaves the buffer
// zeroed, so the objects draw as transparent.
void FerrondCart::LoadCart() {
    playfield = std::make_unique<FerrondPlane>(Image());
    // Zeroed, so codes the ROM does not fill draw as transparent.
    decoded.reset(new (std::nothrow) uint8_t[kFerrondDecodedBytes]());
    if (!decoded) {
        host::hostLog("FERROND: no memory for the decoded motion-object graphics\n");
        return;
    }
    std::unique_ptr<uint8_t[]> rom(new (std::nothrow) uint8_t[kFerrondObjectRomBytes]);
    objectRomLoaded = rom && ReadWholeFile(kFerrondObjectRomFile, rom.get(), kFerrondObjectRomBytes);
    if (objectRomLoaded)
        ExpandGraphicsNibbles(decoded.get(), rom.get(), kFerrondObjectTiles, kIdentityPens);
    else
        host::hostLog("FERROND: %s is missing or short; motion objects have no images\n",
                      kFerrondObjectRomFile);
    sprites = std::make_unique<O_SpritePlane>(Image(), decoded.get(), kFerrondDecodedBytes);
}

// Zeroes only the listed ranges, then has the board load its EEPROM again.
void FerrondCart::ClearRam() {
    if (!Image())
        return;
    ZeroRanges(Image(), kClearedRanges);
    board.LoadEeprom();
}
