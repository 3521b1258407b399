// The T-11 games' synthetic cartridges.
#include "tools/DiscT11Cart.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "testkit/common/FontBlock.h"
#include "testkit/cpu/t11/T11Assembler.h"

using namespace t11asm;

namespace {

// Packs the text two bytes a word, low byte first, counting the terminating zero: "AB" gives
// 0x4241 then 0x0000, while "ABC" gives 0x4241 then 0x0043.
void Text(T11Assembler &a, const char *text) {
    const size_t n = std::strlen(text) + 1;
    for (size_t i = 0; i < n; i += 2)
        a.Word(static_cast<uint16_t>(uint8_t(text[i]) | (i + 1 < n ? uint8_t(text[i + 1]) : 0) << 8));
}

// Writes the zero-terminated text at R0 to the alphanumeric cells at R1 in palette bank `bank`.
void ShowText(T11Assembler &a, const std::string &label, int bank) {
    // Uses R0 as source and R1 as destination, and clobbers R2. R1 ends just past the last cell
    // written, and R0 ends just past the zero.
    a.Label(label);
    a.Movb(PostInc(R0), R2);
    a.Beq(label + "_end");
    // Movb into a register sign-extends, so bytes of 0x80 and up would carry high bits into the
    // cell; clearing them keeps the bank bits exact (bank 2 gives 0x4000).
    a.Bic(Imm(0xFF00), R2);
    a.Bis(Imm(bank << 13), R2);
    a.Mov(R2, PostInc(R1));
    a.Br(label);
    a.Label(label + "_end");
}

// Rows are 64 cells of two bytes from 0x2000; for example, row 2, column 4 is 0x2108.
uint16_t AlphaCell(int row, int column) {
    return static_cast<uint16_t>(0x2000 + 2 * (row * 64 + column));
}

// Entries 0-63 are sprites, 64-95 are eight text banks of four (entry 0 of each bank stays 0),
// 96-127 stay zero, and 128-255 are the playfield. For example, sprite colour 1 is 0xE59F.
std::vector<uint16_t> PaletteWords() {
    std::vector<uint16_t> words(256, 0);
    for (int c = 0; c < 64; ++c) // sprites: bright colours by index
        words[c] =
            static_cast<uint16_t>(((15 - c % 16) << 12) | ((c * 5 % 16) << 8) | ((c * 9 % 16) << 4) | 15);
    for (int b = 0; b < 8; ++b) // text: bank 1 white, bank 2 yellow, the others cyan
        for (int c = 1; c < 4; ++c)
            words[64 + 4 * b + c] = b == 1 ? 0xFFFF : b == 2 ? 0xFF0F : 0x0FFF;
    for (int c = 0; c < 128; ++c) // playfield: dark blues and greens
        words[128 + c] = static_cast<uint16_t>(((c % 3) << 12) | ((c % 7) << 8) | ((4 + c % 8) << 4) | 6);
    return words;
}

} // namespace

// The code is assembled at 0x8000. Each of the two vectors gets its handler's address followed by
// the status word 0x00E0.
std::vector<uint8_t> t11DemoFixedImage(const T11DemoSpec &spec) {
    T11Assembler a(0x8000);
    a.Mov(Imm("frame"), Abs(0x0040));
    a.Mov(Imm(0x00E0), Abs(0x0042));
    a.Mov(Imm("slice"), Abs(0x0050));
    a.Mov(Imm(0x00E0), Abs(0x0052));
    // Palettes.
    a.Mov(Imm("palette"), R0);
    // Copies all 256 palette words to 0x1000.
    a.Mov(Imm(0x1000), R1);
    a.Mov(Imm(256), R2);
    a.Label("pal");
    a.Mov(PostInc(R0), PostInc(R1));
    a.Sob(R2, "pal");
    // The playfield, through page 1 showing video banks 2 and then 3: tiles 1-8 in turn.
    for (int bank : {2, 3}) {
        const std::string loop = "pf" + std::to_string(bank);
        a.Mov(Imm(bank), Abs(0x1600));
        a.Mov(Imm(0x2000), R1);
        a.Mov(Imm(4096), R2);
        a.Clr(R3);
        a.Label(loop);
        // Keeps the low three bits of the running count and adds one, so cells take tiles 1, 2, …,
        // 8, 1, … across all 4,096 cells.
        a.Mov(R3, R4);
        a.Bic(Imm(0xFFF8), R4);
        a.Inc(R4);
        a.Mov(R4, PostInc(R1));
        a.Inc(R3);
        a.Sob(R2, loop);
    }
    a.Mov(Imm(0x000C), Abs(0x1600)); // back to bank 0, both interrupts on
    a.Mov(Imm("name"), R0);
    // Row 2, column 4, in bank 2, the yellow text bank.
    a.Mov(Imm(AlphaCell(2, 4)), R1);
    ShowText(a, "nameText", 2);
    // The sprite: image 1, one image high, priority 3.
    a.Mov(Imm(0x0001), Abs(0x3802));
    a.Mov(Imm(0xC000), Abs(0x3806));
    a.Mov(Imm(240), Abs(kT11DemoSpriteX));
    a.Mov(Imm(100), Abs(kT11DemoSpriteY));
    // Self-test: a paged bank and the sound board.
    a.Mov(Imm(5 << spec.bankShift), Abs(0x1400));
    a.Mov(Abs(0x4000), R1);
    a.Mov(R1, Abs(kT11DemoBankWord));
    a.Cmp(R1, Imm(t11DemoBankSignature(5)));
    a.Bne("fail");
    a.Mov(Imm(spec.probeCommand), Abs(0x1680));
    // Clearing the register before Bisb leaves the reply byte zero-extended.
    a.Clr(R1);
    a.Bisb(Abs(0x1C00), R1);
    a.Mov(R1, Abs(kT11DemoSoundReply));
    a.Cmp(R1, Imm(spec.probeReply));
    a.Bne("fail");
    a.Mov(Imm(kT11DemoPassed), Abs(kT11DemoStatus));
    a.Mov(Imm("pass"), R0);
    a.Br("verdict");
    a.Label("fail");
    a.Mov(Imm(0xFA11), Abs(kT11DemoStatus));
    a.Mov(Imm("failed"), R0);
    a.Label("verdict");
    a.Mov(Imm(AlphaCell(4, 4)), R1);
    ShowText(a, "verdictText", 1);
    // Each read takes the next reply, so replies 0 through the larger index are all read. Reply
    // optionLowReply lands in the low byte and reply optionHighReply lands in the high byte; with
    // indices 1 and 3, four replies are read and replies 0 and 2 are dropped.
    if (spec.optionCommand != 0) {
        a.Mov(Imm(spec.optionCommand), Abs(0x1680));
        a.Clr(R3);
        for (int reply = 0; reply <= std::max(spec.optionLowReply, spec.optionHighReply); ++reply) {
            a.Clr(R1);
            a.Bisb(Abs(0x1C00), R1);
            if (reply == spec.optionLowReply)
                a.Bis(R1, R3);
            if (reply == spec.optionHighReply) {
                a.Swab(R1);
                a.Bis(R1, R3);
            }
        }
        a.Mov(R3, Abs(kT11DemoOptionWord));
    }
    if (spec.startCommand != 0)
        a.Mov(Imm(spec.startCommand), Abs(0x1680));
    // Interrupts are let in only after all setup and the self-test are done.
    a.Mtps(Imm(0));
    a.Jmp(Abs("wait"));

    // The handlers only count. The wait loop below compares the frame count with R5 to detect a
    // new frame.
    a.Label("frame");
    a.Inc(Abs(kT11DemoFrames));
    a.Rti();
    a.Label("slice");
    a.Inc(Abs(kT11DemoSlices));
    a.Rti();
    // The data follows the handlers, so execution never reaches it.
    a.Label("palette");
    for (uint16_t w : PaletteWords())
        a.Word(w);
    a.Label("name");
    Text(a, spec.name);
    a.Label("pass");
    Text(a, "SELF TEST PASS");
    a.Label("failed");
    Text(a, "SELF TEST FAIL");

    // The idle loop sits where the build's shortcut ends the slice at its BR .-8.
    a.FillTo(static_cast<uint16_t>(spec.idleBranch - 8));
    a.Label("wait");
    a.Cmp(Abs(kT11DemoFrames), R5);
    a.Bne("newFrame");
    a.Nop();
    a.Word(0x01FB); // BR .-8
    a.Label("newFrame");
    a.Mov(Abs(kT11DemoFrames), R5);
    if (spec.input == T11DemoInput::Spin) {
        // The step is two reply bytes, low then high.
        a.Mov(Imm(23), Abs(0x1680));
        a.Clr(R1);
        a.Bisb(Abs(0x1C00), R1);
        a.Clr(R2);
        a.Bisb(Abs(0x1C00), R2);
        a.Swab(R2);
        a.Bis(R2, R1);
        a.Mov(R1, Abs(kT11DemoInput));
        a.Mov(Abs(kT11DemoFacing), R2); // the facing turns by the step
        // A single add or subtract of 144 keeps the facing in 0-143 while the step is smaller than
        // 144; for example, facing 10 with step 20 gives -10, then 134.
        a.Sub(R1, R2);
        a.Bge("facingUp");
        a.Add(Imm(144), R2);
        a.Label("facingUp");
        a.Cmp(R2, Imm(144));
        a.Blt("facingOk");
        a.Sub(Imm(144), R2);
        a.Label("facingOk");
        a.Mov(R2, Abs(kT11DemoFacing));
        a.Asl(R1);
        a.Asl(R1);
    } else if (spec.input == T11DemoInput::Wheel) {
        a.Mov(Imm(23), Abs(0x1680));
        // Reads five replies and keeps only the last.
        for (int i = 0; i < 5; ++i) { // the fifth reply is player 0's step
            a.Clr(R1);
            a.Bisb(Abs(0x1C00), R1);
        }
        a.Movb(R1, R1); // sign-extended
        a.Mov(R1, Abs(kT11DemoInput));
        a.Mov(Imm(0), Abs(0x1480));
        // Blo is an unsigned compare, so pedal bytes below 128 send 67 and the others send 68.
        a.Cmpb(Abs(0x1400), Imm(128));
        a.Blo("pedalDown");
        a.Mov(Imm(68), Abs(0x1680));
        a.Br("pedalDone");
        a.Label("pedalDown");
        a.Mov(Imm(67), Abs(0x1680));
        a.Label("pedalDone");
        // A new press of START enters 12,345 for "QVL" into the high-score table (command 15).
        a.Bit(Imm(0x0080), Abs(0x1800));
        a.Bne("noEntry");
        a.Bit(Imm(0x0080), Abs(kT11DemoButtons));
        a.Beq("noEntry");
        a.Mov(Imm(15), Abs(0x1680));
        a.Clr(R2);
        // The reply to command 15 is read into R2 and not used.
        a.Bisb(Abs(0x1C00), R2);
        for (int byte : {0x00, 0x30, 0x39, int('Q'), int('V'), int('L')})
            a.Mov(Imm(byte), Abs(0x1680));
        a.Label("noEntry");
        a.Asl(R1);
    } else {
        // The byte at 0x1400 is centred on 128 and divided by 8 with arithmetic shifts: 200 gives
        // 9, and 100 gives -4 because Asr rounds down.
        a.Mov(Imm(0), Abs(0x1480));
        a.Clr(R1);
        a.Bisb(Abs(0x1400), R1);
        a.Mov(R1, Abs(kT11DemoInput));
        a.Sub(Imm(128), R1);
        a.Asr(R1);
        a.Asr(R1);
        a.Asr(R1);
    }
    a.Add(R1, Abs(kT11DemoSpriteX));
    // X wraps within 0-511.
    a.Bic(Imm(0xFE00), Abs(kT11DemoSpriteX));
    a.Mov(Abs(0x1800), R2);
    // Saving the buttons after the START check gives the next frame its previous state.
    a.Mov(R2, Abs(kT11DemoButtons));
    a.Bit(Imm(0x0080), R2); // Kick (active low) moves the sprite down
    a.Bne("noKick");
    a.Add(Imm(2), Abs(kT11DemoSpriteY));
    // Y wraps within 0-255.
    a.Bic(Imm(0xFF00), Abs(kT11DemoSpriteY));
    if (spec.kickCommand != 0)
        a.Mov(Imm(spec.kickCommand), Abs(0x1680));
    a.Label("noKick");
    a.Mov(Abs(kT11DemoSpriteY), R2); // bottom row Y + 100, as (512 - row) << 6
    a.Add(Imm(100), R2);
    a.Neg(R2);
    // For example, Y = 100 gives row 200, and -200 masked to nine bits is 312, so the word is
    // 0x4E00 after the shifts.
    a.Bic(Imm(0xFE00), R2);
    for (int i = 0; i < 6; ++i)
        a.Asl(R2);
    a.Mov(R2, Abs(0x3800));
    a.Mov(Abs(kT11DemoSpriteX), R2);
    for (int i = 0; i < 6; ++i)
        a.Asl(R2);
    a.Mov(R2, Abs(0x3804));
    a.Jmp(Abs("wait"));

    std::vector<uint8_t> image(0x8000, 0);
    const std::vector<uint8_t> code = a.FinishBytes();
    // The image is 32 KB. Code past that is cut off, and unused bytes stay zero.
    std::memcpy(image.data(), code.data(), std::min(code.size(), image.size()));
    return image;
}

// Each bank is 0x2000 zero bytes except its first word, the bank's signature stored low byte
// first.
std::vector<uint8_t> t11DemoPagedImage(int banks) {
    std::vector<uint8_t> paged(static_cast<size_t>(banks) * 0x2000, 0);
    for (int b = 0; b < banks; ++b) {
        paged[static_cast<size_t>(b) * 0x2000] = static_cast<uint8_t>(t11DemoBankSignature(b));
        paged[static_cast<size_t>(b) * 0x2000 + 1] = static_cast<uint8_t>(t11DemoBankSignature(b) >> 8);
    }
    return paged;
}

// Character n of the project font, its 16-row glyph sampled into 8 x 8.
std::vector<uint8_t> t11DemoAlphaTiles(int count) {
    const testkit::FontBlockSpec font = testkit::makeProjectFont();
    std::vector<uint8_t> tiles(static_cast<size_t>(count) * 64, 0);
    // Glyphs past 255 are never read, so their tiles stay blank, as do glyphs with an empty box.
    for (int n = 0; n < count && n < 256; ++n) {
        const testkit::FontGlyphSpec &g = font.glyphs[static_cast<size_t>(n)];
        if (g.width == 0 || g.height == 0)
            continue;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // x * width / 7 runs from 0 to width, and clamping keeps x = 7 inside the box;
                // with a width of 6, x = 7 gives 6, clamped to 5.
                const int sx = g.u + std::min(g.width - 1, x * g.width / 7);
                const int sy = g.v + y * g.height / 8 + 1;
                const uint8_t v = font.image[static_cast<size_t>(sy) * 256 + static_cast<size_t>(sx)];
                // Font pixels above 110 become pen 1.
                tiles[static_cast<size_t>(n) * 64 + static_cast<size_t>(y * 8 + x)] = v > 110 ? 1 : 0;
            }
    }
    return tiles;
}

// These are 4 x 4 checks of two pens from 1-7 that shift with n, and the checker's phase flips on
// odd tiles.
std::vector<uint8_t> t11DemoPlayfieldTiles(int count) {
    std::vector<uint8_t> tiles(static_cast<size_t>(count) * 64, 0);
    for (int n = 0; n < count; ++n)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tiles[static_cast<size_t>(n) * 64 + static_cast<size_t>(y * 8 + x)] =
                    static_cast<uint8_t>(((x / 4 + y / 4 + n) % 2) ? 1 + n % 7 : 1 + (n + 3) % 7);
    return tiles;
}

std::vector<uint8_t> t11DemoImages(int count) {
    std::vector<uint8_t> images(static_cast<size_t>(count) * 256, 0);
    for (int n = 0; n < count; ++n)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The Manhattan distance from the centre is even, from 2 to 30. Below 14 it gives
                // rings whose pens shift with n, 14-16 gives an outline of pen 15, and beyond that
                // is transparent.
                const int d = std::abs(2 * x - 15) + std::abs(2 * y - 15);
                images[static_cast<size_t>(n) * 256 + static_cast<size_t>(y * 16 + x)] =
                    static_cast<uint8_t>(d < 14   ? 1 + (d / 2 + n) % 15
                                         : d < 18 ? 15
                                                  : 0);
            }
    return images;
}

std::vector<testkit::SrEntrySpec> t11DemoSamples(const T11SoundTable &table) {
    constexpr int kRate = 11025;
    std::vector<testkit::SrEntrySpec> samples;
    std::set<std::string> seen;
    int index = 0;
    for (const sSoundListEntry &e : table.Rows()) {
        // Rows with no name, one of the listed types, or a name already used get no sample.
        if (!e.name || e.type == 0 || e.type == 15 || e.type == 17 || e.type == 18 || e.type == 34 ||
            e.type == 35 || e.type == 36 || !seen.insert(e.name).second)
            continue;
        // The index counts only emitted samples, so emitted sample 0 is 1,102 frames at 220 Hz and
        // sample 8 repeats that length.
        const int frames = kRate / 10 + 40 * (index % 8);
        std::vector<uint8_t> pcm(static_cast<size_t>(frames) * 2);
        // The pitch climbs a semitone per sample over two octaves, then starts again at 220 Hz.
        const double pitch = 220.0 * std::pow(2.0, (index % 24) / 12.0);
        for (int i = 0; i < frames; ++i) {
            const double t = double(i) / kRate;
            const auto s =
                static_cast<int16_t>(9000 * (1.0 - double(i) / frames) * std::sin(2 * M_PI * pitch * t));
            pcm[size_t(2 * i)] = static_cast<uint8_t>(s);
            pcm[size_t(2 * i + 1)] = static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8);
        }
        samples.push_back({e.name, std::move(pcm), 1, kRate, 16});
        ++index;
    }
    return samples;
}
