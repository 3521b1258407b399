// The classics module's Z80 demo cartridges: Corvadine's program (assembled from DiscCorvadine.asm) with
// generated sprites, backdrop tiles, characters and an instrument-panel bitmap whose rows are stored
// top-first; its sound image (the sound program from DiscCorvadineSound.asm and a music table whose first
// word is 1, big-endian, with a short looping song); Thuldra's program with sprites and tiles; and
// "THULDRA.SR" with raw 16-bit samples.
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "DiscTalmor.h"
#include "testkit/cpu/z80/Z80Program.h"

namespace talmordisc {

namespace {

std::vector<uint8_t> program(const char *name, size_t size) {
    const auto bytes = z80FindProgram(name);
    if (bytes.empty())
        throw std::runtime_error(std::string("Q1.SR: the Z80 program ") + name + " was not linked in");
    std::vector<uint8_t> image(size, 0);
    std::copy(bytes.begin(), bytes.begin() + long(std::min(bytes.size(), size)), image.begin());
    return image;
}

// 32 x 32 sprites, 4 bits a pixel: a ring in the code's colours around a transparent middle, with
// see-through pixels (8) on a diagonal when asked.
void sprites(std::vector<uint8_t> &image, size_t at, int count, bool seeThrough) {
    for (int code = 0; code < count; ++code)
        for (int r = 0; r < 32; ++r)
            for (int c = 0; c < 32; ++c) {
                const int dx = c - 16, dy = r - 16, d = dx * dx + dy * dy;
                int nibble = d < 60 || d > 250 ? 0 : 1 + (code + (r + c) / 6) % 15;
                if (nibble == 8)
                    nibble = 9;
                if (seeThrough && d < 60 && (r == c || r + c == 31))
                    nibble = 8;
                uint8_t &b = image[at + 512 * size_t(code) + 16 * size_t(r) + size_t(c / 2)];
                b = (c & 1) ? uint8_t((b & 0xF0) | nibble) : uint8_t((b & 0x0F) | nibble << 4);
            }
}

std::vector<uint8_t> corvadineProgram() {
    std::vector<uint8_t> image = program("corvadine", 0xE000);
    image.resize(0x38000, 0);
    sprites(image, 0xE000, 256, false);
    for (size_t tile = 0; tile < 128; ++tile) // backdrop: 32 rows of 16 pixels, stripes and checks
        for (size_t r = 0; r < 32; ++r)
            for (size_t i = 0; i < 8; ++i) {
                const int a = int((tile + r / 4 + i) % 16), b = int((tile * 3 + r / 8) % 16);
                image[0x2E000 + 256 * tile + 8 * r + i] = uint8_t(a << 4 | b);
            }
    for (size_t code = 0; code < 256; ++code) // characters: the code's bits as a frame of dots
        for (size_t r = 0; r < 8; ++r)
            for (size_t i = 0; i < 4; ++i) {
                const bool edge = r == 0 || r == 7 || ((code >> r) & 1);
                image[0x36000 + 32 * code + 4 * r + i] =
                    edge ? uint8_t(0x10 * (1 + code % 3) + (i == 3 ? 0 : 3)) : 0;
            }
    // The panel: a bitmap header (pixel offset at byte 10), 16 colours at byte 54, then 416 rows of 64
    // bytes top-first: five lamps (left half off, right half on) and the gear (left low, right high).
    constexpr uint32_t kPixels = 54 + 64;
    std::vector<uint8_t> panel(kPixels + 416 * 64, 0);
    panel[0] = 'B', panel[1] = 'M';
    panel[10] = uint8_t(kPixels);
    for (int i = 0; i < 16; ++i) {
        panel[54 + 4 * size_t(i)] = uint8_t(i * 16);           // blue
        panel[54 + 4 * size_t(i) + 1] = uint8_t(255 - i * 12); // green
        panel[54 + 4 * size_t(i) + 2] = uint8_t(i * 8);        // red
    }
    for (size_t row = 0; row < 416; ++row)
        for (size_t i = 0; i < 64; ++i) {
            const bool on = i >= 32;
            const size_t x = i % 32, y = row % 64;
            const bool inside = (x > 4 && x < 28) && (y > 8 && y < 56);
            const int colour = inside ? (on ? 12 + int(row / 64) % 4 : 2) : 1;
            panel[kPixels + 64 * row + i] = uint8_t(colour << 4 | colour);
        }
    image.insert(image.end(), panel.begin(), panel.end());
    return image;
}

// The sound image: 8 KB of program, then the music table of 16,384 words, most significant byte first.
std::vector<uint8_t> corvadineSound() {
    std::vector<uint8_t> image = program("corvadinesound", 0x2000);
    std::vector<uint16_t> table(0x4000, 0);
    table[0] = 1;
    for (int i = 0; i < 256; ++i) // a wave of 256 bytes at byte offset 1000h, around the mix's middle
        table[0x800 + size_t(i) / 2] |=
            uint16_t(uint8_t(111 + 60 * std::sin(2 * M_PI * i / 256)) << ((i & 1) ? 0 : 8));
    for (int n = 0; n < 256; ++n)
        table[0x1406 + size_t(n)] = uint16_t(0x200 + 0x30 * n);
    auto note = [&table](size_t at, uint16_t length, uint16_t step) {
        table[at] = length;
        for (size_t v = 0; v < 4; ++v) {
            table[at + 1 + 2 * v] = 0x1000;
            table[at + 2 + 2 * v] = uint16_t(step + 0x80 * v);
        }
        for (size_t v = 0; v < 4; ++v)
            table[at + 9 + v] = uint16_t(0x1000 | (v * 3 + step / 0x100));
        return at + 13;
    };
    size_t at = 0x145F;
    for (uint16_t step : {0x300, 0x3C0, 0x480, 0x3C0})
        at = note(at, 2940, step);
    table[at] = 0xFFFC; // and again
    table[at + 1] = 2 * 0x145F;
    for (uint16_t w : table) {
        image.push_back(uint8_t(w >> 8));
        image.push_back(uint8_t(w));
    }
    return image;
}

std::vector<uint8_t> thuldraProgram() {
    std::vector<uint8_t> image = program("thuldra", 0xE000);
    image.resize(0x56000, 0);
    sprites(image, 0xE000, 512, true);
    for (size_t tile = 0; tile < 1024; ++tile) // tiles: 8 rows of 8 pixels, a diagonal and a frame
        for (size_t r = 0; r < 8; ++r)
            for (size_t i = 0; i < 4; ++i) {
                const int high = (r == 0 || i == 0) ? 15 : int((tile + r) % 8);
                const int low = (r == 2 * i) ? 14 : int((tile / 8 + i) % 8);
                image[0x4E000 + 32 * tile + 4 * r + i] = uint8_t(high << 4 | low);
            }
    return image;
}

std::vector<uint8_t> tone(int rate, double frequency, double seconds) {
    std::vector<uint8_t> bytes;
    const int n = int(rate * seconds);
    for (int i = 0; i < n; ++i) {
        const double envelope = 1.0 - double(i) / n;
        const auto s = int16_t(12000 * envelope * std::sin(2 * M_PI * frequency * i / rate));
        bytes.push_back(uint8_t(s));
        bytes.push_back(uint8_t(uint16_t(s) >> 8));
    }
    return bytes;
}

} // namespace

std::vector<testkit::SrEntrySpec> makeTalmorZ80Entries() {
    return {{"corvadi.dat", corvadineProgram()},
            {"corvadi.snd", corvadineSound()},
            {"thuldra.dat", thuldraProgram()}};
}

std::vector<testkit::SrEntrySpec> makeThuldraSampleEntries() {
    std::vector<testkit::SrEntrySpec> entries;
    const int rates[4] = {24000, 24000, 16000, 11025};
    for (int i = 0; i < 4; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "thld_%02x.wav", 0x10 + i);
        entries.push_back({name, tone(rates[i], 300.0 + 150.0 * i, 0.25), 1, rates[i], 16});
    }
    return entries;
}

} // namespace talmordisc
