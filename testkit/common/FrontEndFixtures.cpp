#include "FrontEndFixtures.h"

#include <algorithm>
#include <cmath>

#include "Rl16Writer.h"

namespace testkit {
namespace {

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
};

// Sizes follow the screens: full-screen pages and backdrops, small icons, cursors and particles.
const Picture kPictures[] = {
    {"x_button.ia", 24, 24, false},
    {"triangle_button.ia", 24, 24, false},
    {"square_button.ia", 24, 24, false},
    {"circle_button.ia", 24, 24, false},
    {"r_trigger.ia", 32, 16, false},
    {"l_trigger.ia", 32, 16, false},
    {"dpad.ia", 24, 24, false},
    {"analog.ia", 24, 24, false},
    {"pressstartbutton.ia", 160, 24, true},
    {"mmflash.ia", 480, 272, true},
    {"commonflash.ia", 480, 272, true},
    {"delvik.ia", 200, 60, true},
    {"thuldra.ia", 200, 60, true},
    {"ferrond.ia", 200, 60, true},
    {"morvane.ia", 200, 60, true},
    {"corvadine.ia", 200, 60, true},
    {"rivulo.ia", 200, 60, true},
    {"qll.ia", 200, 60, true},
    {"ulthane.ia", 200, 60, true},
    {"krellos.ia", 200, 60, true},
    {"Brisko.ia", 200, 60, true},
    {"dravenhall.ia", 200, 60, true},
    {"aldovan.ia", 200, 60, true},
    {"gridmoor.ia", 200, 60, true},
    {"vexaris.ia", 200, 60, true},
    {"ostrany.ia", 200, 60, true},
    {"talmor.ia", 200, 60, true},
    {"quib.ia", 200, 60, true},
    {"sollumbra.ia", 200, 60, true},
    {"sg1.ia", 200, 60, true},
    {"sg2.ia", 200, 60, true},
    {"sg3.ia", 200, 60, true},
    {"optionsr.ia", 16, 16, false},
    {"optionsl.ia", 16, 16, false},
    {"contr.ia", 16, 16, false},
    {"contl.ia", 16, 16, false},
    {"optionsave_hl.ia", 120, 20, false},
    {"orsolan_legal_uk.ia", 480, 272, true},
    {"orsolan.ia", 480, 272, true},
    {"fnmr.ia", 256, 256, true},
    {"qvlumlogo.ia", 480, 272, true},
    {"page01.ia", 480, 272, true},
    {"page02.ia", 480, 272, true},
    {"page03.ia", 480, 272, true},
    {"page04.ia", 480, 272, true},
    {"page05.ia", 480, 272, true},
    {"page06.ia", 480, 272, true},
    {"page07.ia", 480, 272, true},
    {"page08.ia", 480, 272, true},
    {"vq.ia", 64, 64, true},
    {"main.ia", 480, 272, false},
    {"cursor.ia", 64, 64, false},
    {"arrow_up.ia", 24, 16, false},
    {"arrow_down.ia", 24, 16, false},
    {"bg1.ia", 480, 272, true},
    {"particle1.ia", 16, 16, false},
    {"particle2.ia", 16, 16, false},
    {"particle3.ia", 16, 16, false},
    {"options.ia", 480, 272, false},
    {"controllersetup.ia", 480, 272, false},
    {"buttonhighlight.ia", 64, 24, false},
    {"ltriggerhighlight.ia", 64, 24, false},
    {"rtriggerhighlight.ia", 64, 24, false},
    {"highscore.ia", 480, 272, false},
    {"liveup.ia", 16, 16, false},
    {"livedown.ia", 16, 16, false},
};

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

std::vector<uint8_t> makeNamedPicture(const std::string &name, int width, int height, bool opaque) {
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
    return buildIaImage(width, height, palette, pixels);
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
        entries.push_back({p.name, makeNamedPicture(p.name, p.width, p.height, p.opaque)});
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
