/*
 * Builds the Vexaris, Talmor and Morvane machines inside MachineMemory and keeps them consistent
 * while the 6809 runs. m6809MachineSetup clears the low block, copies the program and sound
 * images, lays the line codes, wires interrupts and CMOS defaults, resets both CPUs, points every
 * read page at the block and installs a store handler for each address from 0xC000. Corvadine and
 * Thuldra are passed on to z80MachineInit instead. Once running, the store handlers keep the PIA
 * copies, the ROM bank pages and the palette in step with the bytes the CPU reads.
 */
#include "M6809Board.h"

#include <algorithm>
#include <cstring>

#include "ClassicState.h"
#include "ThuldraSamples.h"
#include "Z80Board.h"
#include "cpu/cpu8/M6800State.h"
#include "cpu/cpu8/M6809State.h"

M6809Board gM6809Board;
uint8_t BlitterSizeXor = 4;

namespace {

// (block offset of a patch point, resume address) pairs, ended by a 0 offset.
constexpr int32_t kVexarisPatches[] = {0xF662, 0xF72D, 0xF758, 0xF79B, 0x1247E, 0xC0FB, 0};
constexpr int32_t kTalmorPatches[] = {0xF05F, 0xF06F, 0xF085, 0x3B10, 0};
constexpr int32_t kMorvanePatches[] = {0xF05A, 0xF06C, 0xF082, 0x49F9, 0};
// A lone 0 means reset arms no patch.
constexpr int32_t kNoPatches[] = {0};

// Any id that is not a 6809 game gets kNoPatches, so element 0 can always be read.
const int32_t *patchPoints(int gameId) {
    switch (gameId) {
    case kClassicVexaris:
        return kVexarisPatches;
    case kClassicTalmor:
        return kTalmorPatches;
    case kClassicMorvane:
        return kMorvanePatches;
    default:
        return kNoPatches;
    }
}

uint8_t *const M = MachineMemory;

// Pages are 0x800 bytes: pages 0-17 span 0x0000-0x8FFF and 24-25 span 0xC000-0xCFFF, as the bank
// handlers use them. Each base is indexed by the full address.
void setReadPages(int first, int last, uint8_t *base) {
    for (int page = first; page <= last; ++page)
        m6809ReadPages[page] = base;
}

// The table starts at 0xC000, so first must be at least 0xC000. A later call overwrites an earlier
// one.
void installHandlers(uint32_t first, uint32_t last, M6809WriteHandler handler) {
    for (uint32_t a = first; a <= last; ++a)
        m6809WriteHandlers[a - 0xC000] = handler;
}

// Morvane fills 0xB000-0xFFFF from 0x5000 sound bytes. The others clear 0xB000-0xEFFF and load
// only the top 4 KB.
void loadSoundImage(int gameId, const uint8_t *sound) {
    if (gameId == kClassicMorvane) {
        std::memcpy(m6800Image + 0xB000, sound, 0x5000);
    } else {
        std::memset(m6800Image + 0xB000, 0, 0x4000);
        std::memcpy(m6800Image + 0xF000, sound, 0x1000);
    }
}

// The interrupt wiring, the frame-end line and the CMOS defaults of one game.
void wireGame(int gameId, const uint8_t *program) {
    if (gameId == kClassicVexaris) {
        m6809LineCodes[0x00] = 1;
        // Block 0x10000 holds program offset 0x3000, because setup copied the program to 0xD000.
        std::memcpy(M + kVexarisCmos, M + 0x10000, 0x400);
        m6809State.lineCounter = M + kVexarisLineCounter;
        m6809State.irqControlA = M + kVexarisPia + 0x00;
        m6809State.irqControlB = M + kVexarisPia + 0x02;
        M[kVexarisPia] = 1;
        M[kVexarisPia + kPiaCopy1] = 1;
        return;
    }
    // Replaces one of the code-2 entries setup laid at 0x00, 0x40, 0x80 and 0xC0, so this must run
    // after that loop.
    m6809LineCodes[gameId == kClassicTalmor ? 0x40 : 0x00] = 1;
    std::memcpy(M + kCmos, program + 0xC000, 0x400);
    m6809State.lineCounter = M + kLineCounter;
    m6809State.irqControlA = M + kTalmorPia + 0x0C;
    m6809State.irqControlB = M + kTalmorPia + 0x0E;
    M[kTalmorPia + 0x0C] = 1;
    M[kTalmorPia + 0x0C + kPiaCopy1] = 1;
}

void installStoreMap(int gameId) {
    // The null handler goes in first, so every address the narrower ranges below leave out ignores
    // stores.
    installHandlers(0xC000, 0xFFFF, m6809NullWrite);
    installHandlers(0xC000, 0xC3FF, m6809PaletteWrite);
    if (gameId == kClassicVexaris) {
        installHandlers(0xC400, 0xC7FF, m6809RamWrite);
        installHandlers(0xCC00, 0xCCFF, m6809PiaWrite);
        installHandlers(0xD000, 0xD000, m6809IoBankWrite);
        return;
    }
    installHandlers(0xC800, 0xC8FF, m6809PiaWrite);
    installHandlers(0xC900, 0xC9FF, m6809RomBankWrite);
    installHandlers(0xCA00, 0xCAFF, m6809BlitterWrite);
    installHandlers(0xCC00, 0xCFFF, m6809RamWrite);
    if (gameId == kClassicMorvane)
        installHandlers(0xD000, 0xDFFF, m6809RamWrite);
}

// The sound port takes a command only on a change away from the idle value in its low 6 bits.
void soundPortStore(uint16_t d, uint8_t v) {
    // Only a store whose previous output was idle counts. If no command is pending, it is taken at
    // once. Otherwise it replaces the queued one: with 0x12 pending, storing 0x05 queues 0x05.
    if ((M[d + kPiaCopy1] & 0x3F) == 0x3F) {
        if ((m6800Command & 0x3F) == 0x3F)
            m6800Command = v & 0x3F;
        else
            m6800NextCommand = v & 0x3F;
    }
    M[d] = v;
    M[d + kPiaCopy1] = v;
}

} // namespace

// Both ends are inclusive.
CmosWindow m6809CmosWindow(int gameId) {
    switch (gameId) {
    case kClassicVexaris:
        return {0xC41D, 0xC47C};
    case kClassicTalmor:
        return {0xCD3E, 0xCFFF};
    case kClassicMorvane:
        return {0xCD32, 0xCED5};
    default:
        return {0, 0};
    }
}

void m6809SetPaletteEntry(int i, uint8_t v) {
    PaletteRed[i] = m6809Red(v);
    PaletteGreen[i] = m6809Green(v);
    PaletteBlue[i] = m6809Blue(v);
}

void m6809MachineSetup(int gameId, const uint8_t *program, const uint8_t *sound) {
    PaletteRed[0] = PaletteGreen[0] = PaletteBlue[0] = 0;
    // Thuldra's playing sounds are stopped before the Z80 board takes over.
    if (gameId == kClassicCorvadine || gameId == kClassicThuldra) {
        if (gameId == kClassicThuldra)
            StopAllThuldraSounds();
        z80MachineInit(gameId, program, sound);
        return;
    }
    // Unknown ids change only palette entry 0.
    if (!ClassicIs6809(gameId))
        return;
    gM6809Board = M6809Board{};
    gM6809Board.gameId = gameId;
    gM6809Board.program = program;
    const CmosWindow cmos = m6809CmosWindow(gameId);
    gCmosBase = M + cmos.first;
    // Vexaris: 0xC47C - 0xC41D + 1 = 96 bytes.
    gCmosSize = cmos.last - cmos.first + 1;

    m6809Image = M;
    m6809State.lineStep = 4;
    // Only 0x0000-0xCFFF is cleared. The copy below then fills 0xD000-0x453FF, which stays inside
    // the 0x50000 block.
    std::memset(M, 0, 0xD000);
    std::memcpy(M + kFixedRom, program, kProgramCopySize);
    loadSoundImage(gameId, sound);

    std::memset(m6809LineCodes, 0, sizeof m6809LineCodes);
    for (int line = 0x00; line < 0x100; line += 0x40)
        m6809LineCodes[line] = 2;
    gPalFrameCounter = 0;
    if (gameId == kClassicMorvane)
        std::memset(m6809VideoSnapshot, 0, sizeof m6809VideoSnapshot);
    wireGame(gameId, program);
    BlitterSizeXor = 4;

    // Reset runs after the program copy, because it reads the entry word at 0xFFFC from it.
    m6809MachineReset(gameId);
    if (gameId == kClassicVexaris)
        m6800Command = 0x00;
    // Until a bank store remaps them, all 32 pages read the block directly.
    setReadPages(0, 31, M);
    installStoreMap(gameId);
    if (gameId == kClassicVexaris) {
        M[0xE7C5] = 0x27;
        M[0xE7C6] = 0xFC;
        M[0x134DE] = 0xAF;
        M[0x134DF] = 0xB4;
    }
}

void m6809MachineReset(int gameId) {
    m6800Command = kM6800NoCommand;
    m6800State.started = false; // the next call resets the sound processor from its vector
    m6809State.machineType = gameId;
    // With no command pending, these runs let the sound processor start from its reset vector
    // before the game does.
    for (int i = 0; i < 1000; ++i)
        m6800Run(gameId);
    if (!ClassicIs6809(gameId))
        return;
    const int32_t *patches = patchPoints(gameId);
    m6809State.patchPoints = patches;
    // The byte at the first patch offset is saved and replaced by 0x01. For Talmor that offset is
    // 0xF05F. patchIndex 0 marks that pair as the armed one.
    if (patches[0] != 0) {
        m6809State.patchSavedByte = M[patches[0]];
        M[patches[0]] = 0x01;
    }
    m6809State.cc = 0x50;
    m6809State.pc = ClassicWord(0xFFFC); // the program's own entry, not the reset vector at 0xFFFE
    m6809State.patchIndex = 0;
    m6809State.irqPending = 0;
}

// Both versions copy program bytes base to base+0x1FFF into 0xD000, and base+0x3000 to base+0xBFFF
// into the bank area. A null program copies nothing.
int m6809LoadProgramVersion(int version) {
    const uint8_t *program = gM6809Board.program;
    if (!program)
        return 1;
    const uint32_t base = version == 0 ? 0 : 0xC400;
    std::memcpy(M + 0xD000, program + base, 0x2000);
    std::memcpy(M + kRomBankArea, program + base + 0x3000, 0x9000);
    return 1;
}

void m6809PaletteWrite(uint16_t a, uint8_t v) {
    M[a] = v;
    // Offsets 0-15 of every 256-byte page set an entry, so stores to 0xC100-0xC10F also change the
    // palette.
    if ((a & 0xFF) < 16)
        m6809SetPaletteEntry(a & 0xFF, v);
}

void m6809PiaWrite(uint16_t a, uint8_t v) {
    const unsigned r = a & 0xFF;
    if (r >= 16) {
        M[a] = v;
        return;
    }
    // An odd offset is the control register of the data register below it. Its bit 2 selects the
    // copy D shows. Example: 0xC803 with the bit set gives D 0xC802, and 0xC802 then shows 0xC822.
    if (r & 1) {
        const uint16_t d = uint16_t(a - 1);
        M[a] = v;
        M[d + kPiaSelector] = (v & kPiaDataSelected) ? kPiaCopy1 : kPiaDirection;
        // Talmor: bit 3 of the control register at 0xC807 chooses which player's inputs 0xC804 shows.
        if (gM6809Board.gameId == kClassicTalmor && (v & kPiaDataSelected)) {
            constexpr uint16_t kPlayers = kTalmorPia + 0x04;
            if (a == kTalmorPia + 0x05 && !(M[kTalmorPia + 0x07] & 0x08)) {
                M[kPlayers + kPiaSelector] = kPiaCopy2;
            } else if (a == kTalmorPia + 0x07 && (M[kTalmorPia + 0x05] & kPiaDataSelected)) {
                const uint8_t copy = (v & 0x08) ? kPiaCopy1 : kPiaCopy2;
                M[kPlayers + kPiaSelector] = copy;
                M[kPlayers] = M[kPlayers + copy];
            }
        }
        // The low byte of d is below 16, so OR adds the selector: 0x10, 0x20 or 0x30.
        M[d] = M[d | M[d + kPiaSelector]];
        return;
    }
    // With bit 2 clear, the store sets the direction value, and D shows it.
    if (!(M[a + 1] & kPiaDataSelected)) {
        M[a + kPiaDirection] = v;
        M[a] = v;
        return;
    }
    // With data selected, only offsets 2 and 0x0E accept stores.
    if (r == 0x02 || r == 0x0E)
        soundPortStore(a, v);
    // Other data registers are input ports: the store is ignored.
}

void m6809RomBankWrite(uint16_t, uint8_t v) {
    M[kBankRegister] = v;
    // Bit 0 puts the ROM bank area behind pages 0-17. A clear bit returns them to RAM.
    setReadPages(0, 17, (v & 1) ? M + kRomBankArea : M);
}

void m6809IoBankWrite(uint16_t, uint8_t v) {
    // Values 5-7 act as 4. Bank 0 reads the block itself.
    const unsigned bank = std::min(v & 7, 4);
    // Bank k shows program image 0x3400 + 0x1000 (k - 1) at 0xC000; the page base is offset back by 0xC000.
    uint8_t *base = bank == 0 ? M : M + kVexarisBanks + 0x1000 * (bank - 1) - 0xC000;
    setReadPages(24, 25, base);
}

void m6809RamWrite(uint16_t a, uint8_t v) {
    M[a] = v;
}

// Stores to ROM and unmapped addresses are dropped.
void m6809NullWrite(uint16_t, uint8_t) {}
