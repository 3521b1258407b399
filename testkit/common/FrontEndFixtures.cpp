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

// How a picture of the front end looks. Everything is dark and of low contrast, so that the menus' text
// reads on it: backdrops are a soft gradient; the screens' pane pictures are opaque panels that hide what
// lies under them and carry no words (the screens draw their own headings); list cursors and button
// highlights are translucent bars behind their text; particles are faint dots.
enum class Look { Backdrop, Panel, Icon, Bar, Dot };

struct Picture {
    const char *name;
    int width, height;
    bool opaque;
    const char *label; // what the picture stands for ("": none; null: the wheel card's title and year)
    int labelTop;      // top row of the label (-1: centred)
    Look look;
    int panelLeft = 0; // panels: the columns left of this stay transparent (the wheel shows there)
};

// Sizes follow the screens: full-screen pages and backdrops, small icons, cursors and particles. The
// button icons carry the font's button glyphs.
const Picture kPictures[] = {
    {"x_button.ia", 24, 24, false, "\x80", -1, Look::Icon},
    {"triangle_button.ia", 24, 24, false, "\x82", -1, Look::Icon},
    {"square_button.ia", 24, 24, false, "\x83", -1, Look::Icon},
    {"circle_button.ia", 24, 24, false, "\x81", -1, Look::Icon},
    {"r_trigger.ia", 32, 16, false, "\x85", -1, Look::Icon},
    {"l_trigger.ia", 32, 16, false, "\x84", -1, Look::Icon},
    {"dpad.ia", 24, 24, false, "+", -1, Look::Icon},
    {"analog.ia", 24, 24, false, "@", -1, Look::Icon},
    {"pressstartbutton.ia", 160, 24, true, "PRESS START", -1, Look::Icon},
    {"mmflash.ia", 480, 272, true, "", -1, Look::Backdrop},
    {"commonflash.ia", 480, 272, true, "", -1, Look::Backdrop},
    {"delvik.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"thuldra.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"ferrond.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"morvane.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"corvadine.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"rivulo.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"qll.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"ulthane.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"krellos.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"Brisko.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"dravenhall.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"aldovan.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"gridmoor.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"vexaris.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"ostrany.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"talmor.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"quib.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"sollumbra.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"sg1.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"sg2.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"sg3.ia", 200, 60, true, nullptr, -1, Look::Icon},
    {"optionsr.ia", 16, 16, false, ">", -1, Look::Icon},
    {"optionsl.ia", 150, 18, false, "", -1, Look::Bar},
    {"contr.ia", 130, 24, false, "", -1, Look::Bar},
    {"contl.ia", 100, 14, false, "", -1, Look::Bar},
    {"optionsave_hl.ia", 279, 25, false, "", -1, Look::Bar},
    {"orsolan_legal_uk.ia", 480, 272, true, "LEGAL NOTICE", -1, Look::Backdrop},
    {"orsolan.ia", 480, 272, true, "MAKER LOGO", -1, Look::Backdrop},
    {"fnmr.ia", 256, 256, true, "DEVELOPER LOGO", -1, Look::Backdrop},
    {"qvlumlogo.ia", 480, 272, true, "TITLE SPLASH", 40, Look::Backdrop},
    {"page01.ia", 480, 272, true, "CREDITS PAGE 1", -1, Look::Backdrop},
    {"page02.ia", 480, 272, true, "CREDITS PAGE 2", -1, Look::Backdrop},
    {"page03.ia", 480, 272, true, "CREDITS PAGE 3", -1, Look::Backdrop},
    {"page04.ia", 480, 272, true, "CREDITS PAGE 4", -1, Look::Backdrop},
    {"page05.ia", 480, 272, true, "CREDITS PAGE 5", -1, Look::Backdrop},
    {"page06.ia", 480, 272, true, "CREDITS PAGE 6", -1, Look::Backdrop},
    {"page07.ia", 480, 272, true, "CREDITS PAGE 7", -1, Look::Backdrop},
    {"page08.ia", 480, 272, true, "CREDITS PAGE 8", -1, Look::Backdrop},
    {"vq.ia", 64, 64, true, "VQ", -1, Look::Icon},
    {"main.ia", 480, 272, false, "", -1, Look::Panel, 218},
    {"cursor.ia", 64, 64, false, ">", -1, Look::Icon},
    {"arrow_up.ia", 24, 16, false, "^", -1, Look::Icon},
    {"arrow_down.ia", 24, 16, false, "v", -1, Look::Icon},
    {"bg1.ia", 480, 272, true, "", -1, Look::Backdrop},
    {"particle1.ia", 16, 16, false, "", -1, Look::Dot},
    {"particle2.ia", 16, 16, false, "", -1, Look::Dot},
    {"particle3.ia", 16, 16, false, "", -1, Look::Dot},
    {"options.ia", 480, 272, false, "", -1, Look::Panel},
    {"controllersetup.ia", 480, 272, false, "", -1, Look::Panel},
    {"buttonhighlight.ia", 64, 24, false, "", -1, Look::Bar},
    {"ltriggerhighlight.ia", 64, 24, false, "", -1, Look::Bar},
    {"rtriggerhighlight.ia", 64, 24, false, "", -1, Look::Bar},
    {"highscore.ia", 480, 272, false, "", -1, Look::Panel},
    {"liveup.ia", 16, 16, false, "^", -1, Look::Icon},
    {"livedown.ia", 16, 16, false, "v", -1, Look::Icon},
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
    if (palette.size() < 5 + kLevels)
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

namespace {

// Palette entries of a calm picture: 0 transparent, 1 the base, 2 a slightly lighter shade, 3 the frame,
// 4-12 the label (see drawLabel), then kShades steps of the gradient.
constexpr int kFirstShade = 13, kShades = 16;

IndexedPicture calmFor(const Picture &picture) {
    const int width = picture.width, height = picture.height;
    const uint32_t h = hashName(picture.name);
    // A dark colour of the name's hue: every channel between 20 and 60.
    const uint8_t base[3] = {uint8_t(20 + (h & 0x1F)), uint8_t(20 + ((h >> 5) & 0x1F)),
                             uint8_t(36 + ((h >> 10) & 0x17))};
    auto shade = [&](int lift, uint8_t alpha) {
        return Rgba{uint8_t(base[0] + lift), uint8_t(base[1] + lift), uint8_t(base[2] + lift), alpha};
    };
    std::vector<Rgba> palette(kFirstShade + kShades, Rgba{0, 0, 0, 0});
    palette[1] = shade(0, 255);
    palette[2] = shade(10, 255);
    palette[3] = shade(48, 255);
    for (int k = 0; k < kShades; ++k)
        palette[size_t(kFirstShade + k)] = shade(k * 2, 255);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height), 0);
    auto put = [&](int x, int y, uint8_t index) { pixels[size_t(y) * width + x] = index; };
    const bool ring = !picture.opaque; // widgets keep a transparent outer ring a fade leaves alone
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const bool frame = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            uint8_t index = 0;
            switch (picture.look) {
            case Look::Backdrop: // top to bottom, a step every few rows
                index = uint8_t(kFirstShade + (kShades - 1) * y / std::max(1, height - 1));
                break;
            case Look::Panel:
                if (x < picture.panelLeft)
                    index = 0;
                else if (x == picture.panelLeft + 1 || frame)
                    index = 3;
                else // a lighter band for the heading and one for the button hints
                    index = (y < 44 || y >= height - 30) ? 2 : 1;
                break;
            case Look::Icon:
                index = frame ? 3 : 1;
                break;
            case Look::Bar:
                index = frame ? 3 : 2;
                break;
            case Look::Dot: { // a soft round dot
                const double d = std::hypot(x - (width - 1) / 2.0, y - (height - 1) / 2.0);
                index = d < width / 4.0 ? 3 : (d < width / 2.6 ? 2 : 0);
                break;
            }
            }
            if (ring && edge)
                index = 0;
            put(x, y, index);
        }
    if (picture.look == Look::Bar || picture.look == Look::Dot)
        for (int k = 1; k <= 3; ++k)
            palette[size_t(k)][3] = uint8_t(picture.look == Look::Bar ? 40 + 30 * k : 30 + 25 * k);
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
    for (const Picture &p : kPictures) {
        IndexedPicture picture = calmFor(p);
        drawLabel(picture.pixels, picture.palette, p.width, p.height, p.label ? p.label : cardLabel(p.name),
                  p.labelTop);
        entries.push_back({p.name, buildIaImage(p.width, p.height, picture.palette, picture.pixels)});
    }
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
