// Pictures and clips drawn in code for "UI.SR".
#include "UiFixtures.h"

#include "FontBlock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace testkit {
namespace {

// A dark translucent panel with a light border and rounded corners.
std::vector<uint8_t> makePanel(int width, int height, Rgba fill, Rgba border) {
    // Index 0 is transparent, 1 is the fill and 2 is the border.
    std::vector<Rgba> palette = {{0, 0, 0, 0}, fill, border};
    std::vector<uint8_t> pixels(size_t(width) * size_t(height), 0);
    const double radius = 8.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // dx and dy measure how far the pixel centre lies inside the corner squares of side
            // radius, and both are zero along the straight edges. At x = y = 0 both are 7.5, so d
            // is about 10.6 and the corner pixel stays transparent.
            const double dx = std::max({radius - x - 0.5, x + 0.5 - (width - radius), 0.0});
            const double dy = std::max({radius - y - 0.5, y + 0.5 - (height - radius), 0.0});
            const double d = std::hypot(dx, dy);
            if (d > radius)
                continue;
            // The border is two pixels thick: the outer two rows and columns plus the outer two
            // units of the rounded corners.
            const bool edge = d > radius - 2.0 || x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            pixels[size_t(y) * width + x] = edge ? 2 : 1;
        }
    return buildIaImage(width, height, palette, pixels);
}

// Raw 16-bit signed mono samples: a tone gliding from one frequency to another with a short fade.
std::vector<uint8_t> makeClip(double seconds, double fromHz, double toHz) {
    const int count = static_cast<int>(seconds * kUiClipRate);
    std::vector<uint8_t> out;
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        // t runs from 0 to just below 1 across the clip and drives both the glide and the
        // envelope.
        const double t = double(i) / count;
        // The phase advances by the current frequency at each sample, so the pitch glides without
        // jumps in the waveform.
        phase += 2 * M_PI * (fromHz + (toHz - fromHz) * t) / kUiClipRate;
        // The envelope fades in over the first 2% of the clip (50 t reaches 1 at t = 0.02) and
        // fades out over the last eighth; at t = 0.95 it is 0.4.
        const double envelope = std::min(1.0, 8 * (1 - t)) * std::min(1.0, 50.0 * t);
        // A peak of 9000 stays well inside the 16-bit range.
        const auto sample = static_cast<int16_t>(std::lround(9000 * envelope * std::sin(phase)));
        // Each sample is written low byte first.
        out.push_back(uint8_t(sample & 0xFF));
        out.push_back(uint8_t((sample >> 8) & 0xFF));
    }
    return out;
}

// Marks the data as mono, 16 bits per sample, at kUiClipRate.
SrEntrySpec clip(const char *name, std::vector<uint8_t> data) {
    SrEntrySpec entry{name, std::move(data)};
    entry.channels = 1;
    entry.samplesPerSecond = kUiClipRate;
    entry.bitsPerSample = 16;
    return entry;
}

} // namespace

std::vector<uint8_t> makeTextPicture(const std::string &text, int scale) {
    // The font is drawn on the first call and reused after that.
    static const FontBlockSpec font = makeProjectFont();
    int width = 0;
    for (unsigned char c : text)
        width += font.glyphs[c].width > 0 ? font.glyphs[c].width + 1 : (c == ' ' ? 6 : 0);
    // The width is at least one column, so empty text still gives a picture 1 wide and 16 * scale
    // high.
    width = std::max(width, 1) * scale;
    const int height = 16 * scale;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height), 0);
    int x = 0;
    for (unsigned char c : text) {
        const FontGlyphSpec &g = font.glyphs[c];
        if (g.width == 0) {
            x += c == ' ' ? 6 * scale : 0;
            continue;
        }
        for (int y = 0; y < height; ++y)
            for (int dx = 0; dx < g.width * scale; ++dx)
                pixels[size_t(y) * width + size_t(x + dx)] =
                    font.image[size_t(g.v + y / scale) * 256 + size_t(g.u + dx / scale)];
        x += (g.width + 1) * scale;
    }
    // Pixels keep the font's coverage indices, so the font's palette is used unchanged.
    std::vector<Rgba> palette(font.palette.begin(), font.palette.end());
    return buildIaImage(width, height, palette, pixels);
}

std::vector<uint8_t> makeLoadingIconSheet(int frames) {
    // Frames sit side by side as 32 x 32 cells.
    const int width = 32 * frames;
    std::vector<Rgba> palette = {{0, 0, 0, 0}};
    for (int f = 0; f < frames; ++f)
        palette.push_back({235, 235, 235, 255}); // the lit dot, one index per frame
    palette.push_back({96, 96, 96, 160});        // the other dots
    const uint8_t dim = uint8_t(frames + 1);
    std::vector<uint8_t> pixels(size_t(width) * 32, 0);
    for (int f = 0; f < frames; ++f)
        for (int dot = 0; dot < 8; ++dot) {
            const double angle = dot * M_PI / 4;
            // Eight dots lie on a circle of radius 10 around the cell centre, with dot 0 at the
            // top and each next dot 45 degrees further clockwise.
            const double cx = 32 * f + 16 + 10 * std::sin(angle), cy = 16 - 10 * std::cos(angle);
            for (int y = 0; y < 32; ++y)
                for (int x = 32 * f; x < 32 * f + 32; ++x)
                    if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) < 3.2)
                        pixels[size_t(y) * width + x] = dot == f % 8 ? uint8_t(f + 1) : dim;
        }
    return buildIaImage(width, 32, palette, pixels);
}

std::vector<SrEntrySpec> makeUiArchiveEntries() {
    std::vector<SrEntrySpec> entries;
    entries.push_back({"pausemenu.ia", makePanel(240, 136, {16, 24, 48, 200}, {200, 200, 220, 255})});
    entries.push_back({"pausehighlight.ia", makePanel(200, 20, {60, 90, 200, 160}, {235, 235, 235, 220})});
    // Eight frames, so each dot of the ring is lit once.
    entries.push_back({"loadingicon.ia", makeLoadingIconSheet(8)});
    // The loading screen's pictures (its console picture and lines are optional and left out).
    entries.push_back({"loading.ia", makeTextPicture("LOADING", 2)});
    entries.push_back({"loadingfe.ia", makeTextPicture("QVL", 4)});
    entries.push_back(clip("backbutton.wav", makeClip(0.08, 880, 440)));
    entries.push_back(clip("popup.wav", makeClip(0.10, 523, 784)));
    entries.push_back(clip("selectbutton.wav", makeClip(0.06, 1046, 1046)));
    entries.push_back(clip("scroll.wav", makeClip(0.03, 1500, 1200)));
    return entries;
}

} // namespace testkit
