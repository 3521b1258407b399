// The classics module's demo cartridges. One 6809 program, built with the project's encoder, serves the
// three 6809 games with their own wiring: it routes through the game's first patch point, sets up the
// PIA (interrupt source, input ports, sound port), writes the palette and then, once a frame, draws a
// moving bar, runs one blitter mode from the ROM area (Talmor, Morvane), reads a ROM bank and the input
// ports into its mailbox, sends a sound command every 32 frames and writes a score while start is held.
#include "DiscTalmor.h"

#include "DiscArchives.h"

#include <cstring>
#include <stdexcept>

#include "games/talmor/ClassicScores.h"
#include "testkit/cpu/cpu8/M6809Encoder.h"

namespace fs = std::filesystem;
using namespace m6809asm;

namespace talmordisc {

namespace {

constexpr int kVexaris = 1, kTalmor = 3, kMorvane = 5;
constexpr uint16_t kMailTarget = 0xB004; // word: the interrupt count that ends this frame
constexpr uint16_t kMain = 0xE000;
constexpr uint16_t kEntry = 0xF100;
constexpr uint16_t kIrq = 0xF200;
constexpr uint16_t kStack = 0xBF00;

struct Wiring {
    uint16_t pia;           // the PIA window
    uint16_t patch, resume; // the first patch point and where it resumes
    uint16_t scoreDigits;   // the third table entry's first score digit
    int scoreDigitCount;
    uint16_t startPort; // the input port that shows the start button, and its bit
    uint8_t startBit;
    int irqsPerFrame;
    size_t imageSize;
};

Wiring wiring(int game) {
    switch (game) {
    case kVexaris:
        return {0xCC00, 0xF662, 0xF72D, 0xC41D + 24, 6, 0xCC04, 0x20, 1, 0x7400};
    case kTalmor:
        return {0xC800, 0xF05F, 0xF06F, 0xCD3E + 14 * 2 + 40 + 7, 7, 0xC804, 0x20, 4, 0x18400};
    default:
        return {0xC800, 0xF05A, 0xF06C, 0xCD32 + 14 * 2, 8, 0xC806, 0x10, 1, 0xC400};
    }
}

// clang-format off
constexpr uint8_t kPalettes[3][16] = {
    {0x00, 0x07, 0x38, 0xC0, 0x3F, 0xC7, 0xF8, 0xFF, 0x12, 0x24, 0x49, 0x92, 0x5B, 0xA4, 0x6D, 0xB6},
    {0x00, 0x3F, 0x07, 0xF8, 0x38, 0xC7, 0xC0, 0xFF, 0x52, 0x64, 0x89, 0x1A, 0x9B, 0xE4, 0x2D, 0x76},
    {0x00, 0xC0, 0xF8, 0x07, 0xFF, 0x38, 0x3F, 0xC7, 0x09, 0x1B, 0x2D, 0x3F, 0x40, 0x52, 0x64, 0x76},
};
// clang-format on

int paletteRow(int game) {
    return game == kVexaris ? 0 : game == kTalmor ? 1 : 2;
}

void store(M6809Encoder &e, uint16_t address, uint8_t value) {
    e.Imm(LDA, value);
    e.Ext(STA, address);
}

// The PIA: which interrupt source, the input ports' data registers and the sound port selected.
void setUpPia(M6809Encoder &e, int game, uint16_t pia) {
    store(e, pia + 0x05, 0x04);
    store(e, pia + 0x07, game == kTalmor ? 0x0C : 0x04); // Talmor: player 1's inputs at 0xC804
    if (game == kVexaris) {
        store(e, pia + 0x03, 0x04); // sound port
        store(e, pia + 0x01, 0x05); // interrupt at line 0x00
    } else if (game == kTalmor) {
        store(e, pia + 0x0D, 0x04);
        store(e, pia + 0x0F, 0x05); // interrupts at lines 0x00, 0x40, 0x80, 0xC0; sound port
    } else {
        store(e, pia + 0x0D, 0x07); // interrupt at line 0xF0
        store(e, pia + 0x0F, 0x04); // sound port
    }
}

// Blitter mode = frame AND 7, destination column 0x40 + 9 x mode, line 0x80.
void blit(M6809Encoder &e) {
    e.Imm(LDA, kBlitSolid);
    e.Ext(STA, 0xCA01);
    e.Imm(LDD, kBlitSource);
    e.Ext(STD, 0xCA02);
    e.Ext(LDA, kFrameCount + 1);
    e.Imm(ANDA, 7);
    e.Imm(LDB, 9);
    e.Inh(MUL);
    e.Imm(ADDB, 0x40);
    e.Post(TFR, 0x98); // B to A
    e.Imm(LDB, 0x80);
    e.Ext(STD, 0xCA04);
    store(e, 0xCA06, kBlitWidth ^ 4);
    store(e, 0xCA07, kBlitHeight ^ 4);
    e.Ext(LDA, kFrameCount + 1);
    e.Imm(ANDA, 7);
    e.Inh(ASLA);
    e.Inh(ASLA);
    e.Inh(ASLA);
    e.Imm(ORA, 0x03);
    e.Ext(STA, 0xCA00);
}

void readBank(M6809Encoder &e, int game) {
    if (game == kVexaris) {
        e.Ext(LDB, kFrameCount + 1);
        e.Imm(ANDB, 3);
        e.Inh(INCB);
        e.Ext(STB, 0xD000);
        e.Ext(LDA, 0xC000);
        e.Imm(LDX, kVexarisBanks);
        e.Idx(STA, Indexed::AccB(X));
        store(e, 0xD000, 0);
        e.Ext(LDA, 0xC000); // the device space again: palette entry 0
        e.Ext(STA, kBankOff);
        return;
    }
    store(e, 0xC900, 1);
    e.Ext(LDA, 0x0000);
    e.Ext(STA, kBankOn);
    store(e, 0xC900, 0);
    e.Ext(LDA, 0x0000);
    e.Ext(STA, kBankOff);
}

void readInputs(M6809Encoder &e, int game, uint16_t pia) {
    e.Ext(LDA, pia + 0x04);
    e.Ext(STA, kInput0);
    e.Ext(LDA, pia + 0x06);
    e.Ext(STA, kInput1);
    if (game == kTalmor) {
        store(e, pia + 0x07, 0x04); // player 2's inputs
        e.Ext(LDA, pia + 0x04);
        e.Ext(STA, kInputPlayer2);
        store(e, pia + 0x07, 0x0C);
    }
}

// While start shows, the third table entry's score digits read kStartScore.
void writeScore(M6809Encoder &e, const Wiring &w) {
    auto skip = e.NewLabel();
    e.Ext(LDA, w.startPort);
    e.Imm(ANDA, w.startBit);
    e.Branch(BEQ, skip);
    uint32_t score = kStartScore;
    std::vector<uint8_t> digits(size_t(w.scoreDigitCount));
    for (int i = w.scoreDigitCount - 1; i >= 0; --i, score /= 10)
        digits[size_t(i)] = uint8_t(score % 10);
    e.Imm(LDX, w.scoreDigits);
    for (uint8_t d : digits) {
        e.Imm(LDA, d);
        e.Idx(STA, Indexed::PostInc1(X));
    }
    e.Ext(INC, kScored);
    e.Bind(skip);
}

void sendSound(M6809Encoder &e, uint16_t pia, int game) {
    const uint16_t port = pia + (game == kVexaris ? 0x02 : 0x0E);
    auto skip = e.NewLabel();
    e.Ext(LDA, kFrameCount + 1);
    e.Imm(ANDA, 0x1F);
    e.Branch(BNE, skip);
    store(e, port, 0x3F); // idle first: the port takes a command only on a change from idle
    e.Ext(LDA, kFrameCount + 1);
    for (int i = 0; i < 5; ++i)
        e.Inh(LSRA);
    e.Imm(ANDA, 0x07);
    e.Inh(INCA);
    e.Ext(STA, port);
    e.Ext(INC, kSoundCommands);
    e.Bind(skip);
}

std::vector<uint8_t> mainProgram(int game, int version) {
    const Wiring w = wiring(game);
    M6809Encoder e(kMain);
    store(e, kVersion, uint8_t(version));
    setUpPia(e, game, w.pia);
    for (int i = 0; i < 16; ++i)
        store(e, uint16_t(0xC000 + i), kPalettes[paletteRow(game)][i]);
    e.Ext(LDD, kIrqCount);
    e.Ext(STD, kMailTarget);
    e.Post(ANDCC, 0xEF);

    auto loop = e.NewLabel(), bar = e.NewLabel(), wait = e.NewLabel();
    e.Bind(loop);
    e.Ext(LDX, kFrameCount);
    e.Idx(LEAX, Indexed::Offset5(X, 1));
    e.Ext(STX, kFrameCount);
    // A bar of 64 bytes in column 0x10 + (frame AND 0x7F) from line 0x20, in the frame's colours.
    e.Ext(LDA, kFrameCount + 1);
    e.Imm(ANDA, 0x7F);
    e.Imm(ADDA, 0x10);
    e.Inh(CLRB);
    e.Imm(ADDD, 0x0020);
    e.Post(TFR, 0x01); // D to X
    e.Ext(LDA, kFrameCount + 1);
    e.Imm(LDB, 64);
    e.Bind(bar);
    e.Idx(STA, Indexed::PostInc1(X));
    e.Inh(DECB);
    e.Branch(BNE, bar);
    if (game != kVexaris)
        blit(e);
    readBank(e, game);
    readInputs(e, game, w.pia);
    writeScore(e, w);
    sendSound(e, w.pia, game);
    // The next frame starts with the interrupts of this one counted.
    e.Ext(LDD, kMailTarget);
    e.Imm(ADDD, uint16_t(w.irqsPerFrame));
    e.Ext(STD, kMailTarget);
    e.Bind(wait);
    e.Ext(LDD, kIrqCount);
    e.Ext(CMPD, kMailTarget);
    e.Branch(BCS, wait);
    e.Branch(LBRA, loop);
    const std::vector<uint8_t> bytes = e.Bytes();
    // Stay clear of Vexaris' ROM patch at 0xE7C5 and Talmor's stack exception at 0xE482.
    if (kMain + bytes.size() > 0xE480)
        throw std::runtime_error("q1.sr: the 6809 main program grew past 0xE480");
    return bytes;
}

// The entry (the word at 0xFFFC), the first patch point and its resume address, the interrupt routine.
void placeFixedCode(int game, std::vector<uint8_t> &image) {
    const Wiring w = wiring(game);
    auto put = [&image](M6809Encoder &e) {
        const std::vector<uint8_t> &bytes = e.Bytes();
        std::memcpy(image.data() + (e.Origin() - 0xD000), bytes.data(), bytes.size());
    };
    M6809Encoder entry(kEntry);
    entry.Imm(LDS, kStack);
    entry.Ext(JMP, w.patch);
    put(entry);
    // The patch point holds a NOP that the board arms; were it not armed, the program marks it and goes on.
    M6809Encoder patch(w.patch);
    patch.Inh(NOP);
    store(patch, kPatchSeen, 0xEE);
    patch.Ext(JMP, kMain);
    put(patch);
    M6809Encoder resume(w.resume);
    store(resume, kPatchSeen, 0x5A);
    resume.Ext(JMP, kMain);
    put(resume);
    M6809Encoder irq(kIrq);
    irq.Ext(LDX, kIrqCount);
    irq.Idx(LEAX, Indexed::Offset5(X, 1));
    irq.Ext(STX, kIrqCount);
    irq.Inh(RTI);
    put(irq);
    const size_t vectors = 0xFFF8 - 0xD000;
    for (int v = 0; v < 4; ++v) {
        const uint16_t target = v == 0 ? kIrq : kEntry;
        image[vectors + 2 * size_t(v)] = uint8_t(target >> 8);
        image[vectors + 2 * size_t(v) + 1] = uint8_t(target);
    }
}

// The ROM seen at 0x0000-0x8FFF: a marker byte at 0x0000 and the blitter's source at 0x1000.
void placeRomBank(std::vector<uint8_t> &image, size_t offset, uint8_t marker) {
    image[offset] = marker;
    for (int column = 0; column < kBlitWidth; ++column)
        for (int line = 0; line < kBlitHeight; ++line) {
            // Pixels of all colours with transparent (0) ones among them, two a byte.
            const int high = (column + line) % 4 == 0 ? 0 : (column * 3 + line) & 0x0F;
            const int low = (column + 2 * line) % 5 == 0 ? 0 : (line * 5 + column) & 0x0F;
            image[offset + kBlitSource + size_t(column) * 0x100 + size_t(line)] = uint8_t(high << 4 | low);
        }
}

// The CMOS defaults' score table: descending scores under "DEM", and Talmor's first-place message.
void placeScoreTable(int game, std::vector<uint8_t> &image) {
    const ClassicScoreTable layout = ClassicScoreLayout(game);
    const size_t cmosImage = game == kVexaris ? 0x3000 : 0xC000;
    const uint16_t cmosBase = game == kVexaris ? 0xC400 : 0xCC00;
    uint8_t *area = image.data() + cmosImage + (layout.area - cmosBase);
    for (int entry = 0; entry < layout.entries; ++entry) {
        const char *name = game == kTalmor && entry == 0 ? "DEMO CARTRIDGE" : "DEM";
        WriteScoreEntry(game, area, entry, uint32_t(5000 * (layout.entries - entry)), name);
    }
}

} // namespace

std::vector<uint8_t> makeClassicProgram(int gameId) {
    const Wiring w = wiring(gameId);
    std::vector<uint8_t> image(w.imageSize, 0);
    placeFixedCode(gameId, image);
    const std::vector<uint8_t> main0 = mainProgram(gameId, 0);
    std::memcpy(image.data() + (kMain - 0xD000), main0.data(), main0.size());
    if (gameId == kVexaris) {
        for (int bank = 1; bank <= 4; ++bank)
            image[0x3400 + 0x1000 * size_t(bank - 1)] = uint8_t(0xB0 + bank);
    } else {
        placeRomBank(image, 0x3000, 0xA0);
    }
    if (gameId == kTalmor) {
        // The second program version: 0xD000-0xEFFF and the ROM bank, 0xC400 further on.
        const std::vector<uint8_t> main1 = mainProgram(gameId, 1);
        std::memcpy(image.data() + 0xC400 + (kMain - 0xD000), main1.data(), main1.size());
        placeRomBank(image, 0xC400 + 0x3000, 0xA1);
    }
    placeScoreTable(gameId, image);
    return image;
}

std::vector<uint8_t> makeClassicSound(int gameId, const std::string &soundRecords) {
    std::vector<uint8_t> memory(0x10000, 0);
    std::string error;
    if (!LoadSRecords(soundRecords, memory.data(), &error))
        throw std::runtime_error("q1.sr: the 6800 sound program: " + error);
    // Vexaris and Talmor load 4 KB at 0xF000; Morvane 20 KB at 0xB000.
    const size_t from = gameId == kMorvane ? 0xB000 : 0xF000;
    return std::vector<uint8_t>(memory.begin() + long(from), memory.end());
}

std::vector<testkit::SrEntrySpec> makeTalmorArchiveEntries(const std::string &soundRecords) {
    std::vector<testkit::SrEntrySpec> entries;
    const struct {
        int game;
        const char *name;
    } games[] = {{kVexaris, "vexaris"}, {kTalmor, "talmor"}, {kMorvane, "morvane"}};
    for (const auto &g : games) {
        entries.push_back({std::string(g.name) + ".dat", makeClassicProgram(g.game)});
        entries.push_back({std::string(g.name) + ".snd", makeClassicSound(g.game, soundRecords)});
    }
    return entries;
}

} // namespace talmordisc

#ifdef TALMOR_SOUND_RECORDS
namespace {

void writeTalmorArchive(const fs::path &classic) {
    std::vector<testkit::SrEntrySpec> entries = talmordisc::makeTalmorArchiveEntries(TALMOR_SOUND_RECORDS);
    for (testkit::SrEntrySpec &e : talmordisc::makeTalmorZ80Entries())
        entries.push_back(std::move(e));
    writeCheckedArchive(classic / "Q1.SR", entries);
    writeCheckedArchive(classic / "THULDRA.SR", talmordisc::makeThuldraSampleEntries());
}

const DiscArchive kTalmor("Q1.SR", writeTalmorArchive);

} // namespace
#endif
