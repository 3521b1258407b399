/*
 * Holds the QUIB module's statics: the machine, the cart over it, and the glue config that returns
 * the cart. The machine's file set names the program and supplies the EEPROM defaults and the
 * program patch. BindImage binds the image into the base machine, clears the voice chip decoder,
 * installs the board's sound port and binds the inputs. Chip writes and input reads therefore act
 * only after an image is bound. Every 60 frames a debug line reports the mailbox and EEPROM words.
 */
#include "QuibMachine.h"

#include "framework/flow/Framework.h"
#include "games/quib/QuibCart.h"
#include "games/quib/QuibInputs.h"
#include "games/quib/QuibSound.h"

namespace {

void setEepromDefaults(EepromWindow &w) {
    // A blank EEPROM gets the option default 0x46BA and word 14's default.
    w.WriteWord(kQuibOptionWord, QuibInputs().GetOptionWord());
    w.WriteWord(kQuibWord14, kQuibWord14Default);
}

constexpr VblankMachineFiles kFiles = {
    "QUIB", {kQuibProgram, nullptr}, kQuibProgramBytes, &setEepromDefaults, &quibPatchProgram};

QuibMachine gMachine;
// gCart is defined after gMachine in this file, so the machine it takes by reference is
// constructed first.
QuibCart gCart(gMachine, &QuibSound());

CGame *quibCart() {
    return &gCart;
}

// The board's sound port: a reset write clears the decoder, a command byte goes through it.
void chipWrite(bool reset, uint8_t command) {
    // A reset clears the decoder's state. Otherwise the byte goes to the decoder, whose plays,
    // volumes and stops reach quibVoiceChip.
    if (reset)
        gMachine.chip.Reset();
    else
        gMachine.chip.WriteCommand(command, &quibVoiceChip);
}

} // namespace

const GlueConfig kQuibGlue = {
    kGlueQuib, "QUIB", 2, &quibCart, kGlueGameTable68, ColorFormat::Ferrond, nullptr, &QuibInputStep, false};

QuibMachine &QuibBoardMachine() {
    return gMachine;
}

QuibCart &QuibGameCart() {
    return gCart;
}

void quibBindModule() {
    gMachine.BindModule(QuibInputs(), kQuibGlue, gCart, &quibReportFrame);
}

void quibReportFrame(long frame) {
    const uint8_t *m = cpu68.memory;
    // Reports only on every 60th frame, and only once the framework and CPU memory exist.
    if (frame % 60 != 0 || !gFramework || !m)
        return;
    auto word = [&](uint32_t a) { return unsigned(m[a] << 8 | m[a + 1]); };
    const uint32_t mail = kQuibMailbox;
    // The input bytes and the two patched program words read best in hexadecimal.
    gFramework->DebugPrintf("QUB frame %ld mail %u %u %u %u %04x %u %04x %04x eeprom %04x %04x %02x\n", frame,
                            word(mail), word(mail + 2), word(mail + 4), word(mail + 6), word(mail + 8),
                            word(mail + 10), word(mail + 12), word(mail + 14),
                            unsigned(gMachine.EepromWord(kQuibOptionWord)),
                            unsigned(gMachine.EepromWord(kQuibWord14)), unsigned(m[kQuibEeprom + 0xFF1]));
}

QuibMachine::QuibMachine() : VblankMachine(kFiles, &QuibSound()) {}

void QuibMachine::BindImage(uint8_t *image) {
    VblankMachine::BindImage(image);
    // Each newly bound image starts with the decoder cleared.
    chip = SoundChipState{};
    // The port hook is a static member of the board type, so it is installed again at each bind.
    QuibBoard::chipWrite = &chipWrite;
    QuibInputs().Bind(image, &eeprom);
}
