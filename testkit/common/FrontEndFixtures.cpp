#include "FrontEndFixtures.h"

#include <algorithm>
#include <cmath>

#include "FontBlock.h"
#include "Rl16Writer.h"
#include "frontend/screens/MainMenuGameInfo.h"

namespace testkit {
namespace {

// The wheel's marquee pictures, in wheel order.
const char *const kMarqueeImageNames[21] = {
    "delvik",  "thuldra", "ferrond", "morvane",    "corvadine", "rivulo",   "qll",
    "ulthane", "krellos", "Brisko",  "dravenhall", "aldovan",   "gridmoor", "vexaris",
    "ostrany", "talmor",  "quib",    "sollumbra",  "sg1",       "sg2",      "sg3"};

uint32_t hashName(const std::string &name) {
    uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ uint8_t(c)) * 16777619u;
    return h;
}

struct Picture {
    const char *name;
    int width, height;
    bool opaque;
    const char *label; // what the picture stands for ("": none; null: the wheel card's title and year)
    int labelTop;      // top row of the label (-1: centred)
};

// Sizes follow the screens: full-screen pages and backdrops, small icons, cursors and particles. The
// button icons carry the font's button glyphs.
const Picture kPictures[] = {
    {"x_button.ia", 24, 24, false, "\x80", -1},
    {"triangle_button.ia", 24, 24, false, "\x82", -1},
    {"square_button.ia", 24, 24, false, "\x83", -1},
    {"circle_button.ia", 24, 24, false, "\x81", -1},
    {"r_trigger.ia", 32, 16, false, "\x85", -1},
    {"l_trigger.ia", 32, 16, false, "\x84", -1},
    {"dpad.ia", 24, 24, false, "+", -1},
    {"analog.ia", 24, 24, false, "@", -1},
    {"pressstartbutton.ia", 160, 24, true, "PRESS START", -1},
    {"mmflash.ia", 480, 272, true, "MAIN MENU FLASH", -1},
    {"commonflash.ia", 480, 272, true, "SCREEN FLASH", -1},
    {"delvik.ia", 200, 60, true, nullptr, -1},
    {"thuldra.ia", 200, 60, true, nullptr, -1},
    {"ferrond.ia", 200, 60, true, nullptr, -1},
    {"morvane.ia", 200, 60, true, nullptr, -1},
    {"corvadine.ia", 200, 60, true, nullptr, -1},
    {"rivulo.ia", 200, 60, true, nullptr, -1},
    {"qll.ia", 200, 60, true, nullptr, -1},
    {"ulthane.ia", 200, 60, true, nullptr, -1},
    {"krellos.ia", 200, 60, true, nullptr, -1},
    {"Brisko.ia", 200, 60, true, nullptr, -1},
    {"dravenhall.ia", 200, 60, true, nullptr, -1},
    {"aldovan.ia", 200, 60, true, nullptr, -1},
    {"gridmoor.ia", 200, 60, true, nullptr, -1},
    {"vexaris.ia", 200, 60, true, nullptr, -1},
    {"ostrany.ia", 200, 60, true, nullptr, -1},
    {"talmor.ia", 200, 60, true, nullptr, -1},
    {"quib.ia", 200, 60, true, nullptr, -1},
    {"sollumbra.ia", 200, 60, true, nullptr, -1},
    {"sg1.ia", 200, 60, true, nullptr, -1},
    {"sg2.ia", 200, 60, true, nullptr, -1},
    {"sg3.ia", 200, 60, true, nullptr, -1},
    {"optionsr.ia", 16, 16, false, ">", -1},
    {"optionsl.ia", 16, 16, false, "<", -1},
    {"contr.ia", 16, 16, false, ">", -1},
    {"contl.ia", 16, 16, false, "<", -1},
    {"optionsave_hl.ia", 120, 20, false, "SAVE", -1},
    {"orsolan_legal_uk.ia", 480, 272, true, "LEGAL NOTICE", -1},
    {"orsolan.ia", 480, 272, true, "MAKER LOGO", -1},
    {"fnmr.ia", 256, 256, true, "DEVELOPER LOGO", -1},
    {"qvlumlogo.ia", 480, 272, true, "TITLE SPLASH", 40},
    {"page01.ia", 480, 272, true, "CREDITS PAGE 1", -1},
    {"page02.ia", 480, 272, true, "CREDITS PAGE 2", -1},
    {"page03.ia", 480, 272, true, "CREDITS PAGE 3", -1},
    {"page04.ia", 480, 272, true, "CREDITS PAGE 4", -1},
    {"page05.ia", 480, 272, true, "CREDITS PAGE 5", -1},
    {"page06.ia", 480, 272, true, "CREDITS PAGE 6", -1},
    {"page07.ia", 480, 272, true, "CREDITS PAGE 7", -1},
    {"page08.ia", 480, 272, true, "CREDITS PAGE 8", -1},
    {"vq.ia", 64, 64, true, "VQ", -1},
    {"main.ia", 480, 272, false, "MAIN MENU", 254},
    {"cursor.ia", 64, 64, false, ">", -1},
    {"arrow_up.ia", 24, 16, false, "^", -1},
    {"arrow_down.ia", 24, 16, false, "v", -1},
    {"bg1.ia", 480, 272, true, "BACKGROUND", 250},
    {"particle1.ia", 16, 16, false, "", -1},
    {"particle2.ia", 16, 16, false, "", -1},
    {"particle3.ia", 16, 16, false, "", -1},
    {"options.ia", 480, 272, false, "OPTIONS", 4},
    {"controllersetup.ia", 480, 272, false, "CONTROLLER SETUP", 4},
    {"buttonhighlight.ia", 64, 24, false, "BUTTON", -1},
    {"ltriggerhighlight.ia", 64, 24, false, "L", -1},
    {"rtriggerhighlight.ia", 64, 24, false, "R", -1},
    {"highscore.ia", 480, 272, false, "HIGH SCORES", 4},
    {"liveup.ia", 16, 16, false, "^", -1},
    {"livedown.ia", 16, 16, false, "v", -1},
};

// The label of a wheel card: the game's title and year.
std::string cardLabel(const std::string &imageName) {
    const std::string base = imageName.substr(0, imageName.find('.'));
    for (int g = 0; g < 21; ++g)
        if (base == kMarqueeImageNames[g])
            return std::string(gMainMenuGameInfo[g].title) + " " + gMainMenuGameInfo[g].year;
    return base;
}

// Draws a line of text in the project's font on a dark box, centred across the picture, into palette
// entries 4 (the box) and 5..12 (eight coverage levels of light text over it).
void drawLabel(std::vector<uint8_t> &pixels, std::vector<Rgba> &palette, int width, int height,
               const std::string &text, int top) {
    static const FontBlockSpec font = makeProjectFont();
    constexpr int kLevels = 8;
    const Rgba box{24, 24, 40, 255};
    palette.resize(5 + kLevels);
    palette[4] = box;
    for (int k = 1; k <= kLevels; ++k) {
        auto mix = [&](uint8_t c) { return uint8_t(c + (240 - c) * k / kLevels); };
        palette[4 + k] = Rgba{mix(box[0]), mix(box[1]), mix(box[2]), 255};
    }
    int textWidth = 0;
    for (unsigned char c : text)
        textWidth += font.glyphs[c].width > 0 ? font.glyphs[c].width + 1 : (c == ' ' ? 6 : 0);
    if (text.empty())
        return;
    // Centred labels of larger pictures are drawn twice as large.
    const int scale = (top < 0 && textWidth * 2 + 8 <= width && height >= 64) ? 2 : 1;
    const int w = textWidth * scale, h = 16 * scale;
    const int left = std::max(0, (width - w) / 2);
    const int y0 = top >= 0 ? top : std::max(0, (height - h) / 2);
    auto put = [&](int x, int y, uint8_t index) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[size_t(y) * width + x] = index;
    };
    for (int y = y0 - 2; y < y0 + h + 2; ++y)
        for (int x = left - 3; x < left + w + 3; ++x)
            put(x, y, 4);
    int x = left;
    for (unsigned char c : text) {
        const FontGlyphSpec &g = font.glyphs[c];
        if (g.width == 0) {
            x += c == ' ' ? 6 * scale : 0;
            continue;
        }
        for (int y = 0; y < h; ++y)
            for (int dx = 0; dx < g.width * scale; ++dx) {
                const uint8_t coverage = font.image[size_t(g.v + y / scale) * 256 + size_t(g.u + dx / scale)];
                if (coverage)
                    put(x + dx, y0 + y, uint8_t(4 + std::max(1, coverage * kLevels / 225)));
            }
        x += (g.width + 1) * scale;
    }
}

// Raw 16-bit mono samples: a short tone whose pitch follows the name.
std::vector<uint8_t> makeTone(const std::string &name, double seconds) {
    const int rate = 22050;
    const double hz = 220.0 + double(hashName(name) % 660);
    const int count = int(seconds * rate);
    std::vector<uint8_t> out;
    for (int i = 0; i < count; ++i) {
        const double envelope = std::min(1.0, 20.0 * (1.0 - double(i) / count));
        const auto s = int16_t(std::lround(6000 * envelope * std::sin(2 * M_PI * hz * i / rate)));
        out.push_back(uint8_t(s & 0xFF));
        out.push_back(uint8_t((s >> 8) & 0xFF));
    }
    return out;
}

SrEntrySpec sound(const char *name, double seconds) {
    SrEntrySpec entry{name, makeTone(name, seconds)};
    entry.channels = 1;
    entry.samplesPerSecond = 22050;
    entry.bitsPerSample = 16;
    return entry;
}

} // namespace

namespace {

struct IndexedPicture {
    std::vector<Rgba> palette;
    std::vector<uint8_t> pixels;
};

IndexedPicture stripesFor(const std::string &name, int width, int height, bool opaque) {
    const uint32_t h = hashName(name);
    auto channel = [h](int shift) { return uint8_t(64 + ((h >> shift) & 0x7F) + 32); };
    std::vector<Rgba> palette = {
        {0, 0, 0, uint8_t(opaque ? 255 : 0)},
        {channel(0), channel(7), channel(14), 255},
        {uint8_t(255 - channel(21)), uint8_t(255 - channel(3)), uint8_t(255 - channel(10)), 255},
        {240, 240, 240, 255},
    };
    // Diagonal stripes whose width and slant come from the name, inside a light border.
    const int stripe = 4 + int(h % 12);
    const int slant = 1 + int((h >> 8) % 3);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t index = ((x + slant * y) / stripe) % 2 ? 1 : 2;
            if (x < 2 || y < 2 || x >= width - 2 || y >= height - 2)
                index = 3;
            // Widgets keep a transparent outer ring, so their palette has an entry a fade leaves alone.
            if (!opaque && (x == 0 || y == 0 || x == width - 1 || y == height - 1))
                index = 0;
            pixels[size_t(y) * width + x] = index;
        }
    return {palette, pixels};
}

} // namespace

std::vector<uint8_t> makeNamedPicture(const std::string &name, int width, int height, bool opaque) {
    IndexedPicture p = stripesFor(name, width, height, opaque);
    return buildIaImage(width, height, p.palette, p.pixels);
}

std::vector<uint8_t> makeLabelledPicture(const std::string &name, const std::string &label, int width,
                                         int height, bool opaque, int labelTop) {
    IndexedPicture p = stripesFor(name, width, height, opaque);
    drawLabel(p.pixels, p.palette, width, height, label, labelTop);
    return buildIaImage(width, height, p.palette, p.pixels);
}

uint16_t rl16FrameColour(int frame, int mark) {
    return uint16_t(0x8000 | ((mark & 31) << 10) | (((frame >> 5) & 31) << 5) | (frame & 31));
}

std::vector<uint8_t> makeFrameCountAnimation(int frames, int width, int height, int mark) {
    std::vector<uint8_t> file;
    for (int f = 0; f < frames; ++f) {
        std::vector<uint16_t> pixels(size_t(width) * size_t(height), 0);
        // A block that grows with the frame number, so every frame has its own spans too.
        const int bw = 8 + (f * (width - 8)) / std::max(1, frames - 1);
        for (int y = 4; y < height - 4; ++y)
            for (int x = 0; x < bw && x < width; ++x)
                pixels[size_t(y) * width + x] = rl16FrameColour(f, mark);
        std::vector<uint8_t> record = buildRl16Frame(width, height, pixels, 0);
        file.insert(file.end(), record.begin(), record.end());
    }
    return file;
}

std::vector<SrEntrySpec> makeFrontEndArchiveEntries() {
    std::vector<SrEntrySpec> entries;
    for (const Picture &p : kPictures)
        entries.push_back({p.name, makeLabelledPicture(p.name, p.label ? p.label : cardLabel(p.name), p.width,
                                                       p.height, p.opaque, p.labelTop)});
    entries.push_back({"dna.rl16", makeFrameCountAnimation(kDnaFrames, kDnaWidth, kDnaHeight, 1)});
    entries.push_back(
        {"marquee.rl16", makeFrameCountAnimation(kMarqueeFrames, kMarqueeWidth, kMarqueeHeight, 2)});
    for (const char *name :
         {"selectbutton.wav", "backbutton.wav", "dnaNGCPS2.wav", "scroll.wav", "switch.wav", "tabs.wav",
          "screendraw.wav", "screenwipe.wav", "title.wav", "vq.wav"})
        entries.push_back(sound(name, 0.1));
    entries.push_back(sound("background.wav", 1.0));
    return entries;
}

std::vector<SrEntrySpec> makeFrontEndUiEntries() {
    return {{"loading.ia", makeNamedPicture("loading.ia", 480, 272, true)},
            {"loadingfe.ia", makeNamedPicture("loadingfe.ia", 480, 272, true)}};
}

} // namespace testkit
