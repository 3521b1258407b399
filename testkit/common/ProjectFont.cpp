// The project's own bitmap font, drawn here (no outside font data): letters, digits and punctuation from
// 5-column pixel patterns, the button glyphs from shapes. It is part of this project and under its
// licence.
//
// A pattern has 9 rows: rows 0-6 hold capitals and the body of lower-case letters and are drawn twice as
// high (14 texel rows); rows 7-8 hold descenders and are drawn at their own height (texel rows 14 and 15),
// so every glyph is 16 rows high. Each pattern column is one and a half texels wide. Inner corners of
// diagonal steps get half coverage, which softens the steps as an anti-aliased sheet does.
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "FontBlock.h"

namespace testkit {
namespace {

constexpr int kColours = 226;     // 0 transparent, then a coverage ramp up to fully opaque
constexpr int kFull = kColours - 1;
constexpr int kRows = 16;
constexpr int kImageHeight = 171; // ten rows of glyphs with a spare texel row between them
constexpr int kSheetWidth = 256;

struct Pattern {
    uint8_t code;
    uint8_t rows[9];
};

// Bit 4 is the leftmost column.
const Pattern kPatterns[] = {
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'"', {0x0A, 0x0A, 0x0A}},
    {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}},
    {'$', {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04}},
    {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
    {'&', {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D}},
    {'\'', {0x04, 0x04, 0x04}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'*', {0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'-', {0x00, 0x00, 0x00, 0x1F}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {';', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08}},
    {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}},
    {'=', {0x00, 0x00, 0x1F, 0x00, 0x1F}},
    {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {'@', {0x0E, 0x11, 0x01, 0x0D, 0x15, 0x15, 0x0E}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'[', {0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E}},
    {'\\', {0x00, 0x10, 0x08, 0x04, 0x02, 0x01, 0x00}},
    {']', {0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E}},
    {'^', {0x04, 0x0A, 0x11}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}},
    {'`', {0x08, 0x04, 0x02}},
    {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}},
    {'b', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E}},
    {'c', {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E}},
    {'d', {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F}},
    {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}},
    {'f', {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08}},
    {'g', {0x00, 0x00, 0x0F, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x0E}},
    {'h', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'i', {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}},
    {'j', {0x02, 0x00, 0x06, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'k', {0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12}},
    {'l', {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'m', {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}},
    {'n', {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'o', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}},
    {'p', {0x00, 0x00, 0x1E, 0x11, 0x11, 0x11, 0x1E, 0x10, 0x10}},
    {'q', {0x00, 0x00, 0x0F, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x01}},
    {'r', {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10}},
    {'s', {0x00, 0x00, 0x0F, 0x10, 0x0E, 0x01, 0x1E}},
    {'t', {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06}},
    {'u', {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}},
    {'v', {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'w', {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A}},
    {'x', {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11}},
    {'y', {0x00, 0x00, 0x11, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x0E}},
    {'z', {0x00, 0x00, 0x1F, 0x02, 0x04, 0x08, 0x1F}},
    {'{', {0x02, 0x04, 0x04, 0x08, 0x04, 0x04, 0x02}},
    {'|', {0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'}', {0x08, 0x04, 0x04, 0x02, 0x04, 0x04, 0x08}},
    {'~', {0x00, 0x00, 0x08, 0x15, 0x02}},
};

// A glyph before it is placed on the sheet: coverage 0..kFull per texel, kRows rows.
struct Cell {
    int width = 0;
    std::vector<uint8_t> texels;
    uint8_t &at(int x, int y) { return texels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The pattern drawn twice as wide and twice as high (descender rows once), with the inner corners of
// diagonal steps at half coverage.
Cell drawDoubled(const Pattern &pattern, int left, int columns) {
    Cell cell;
    cell.width = 2 * columns;
    cell.texels.assign(size_t(cell.width) * kRows, 0);
    auto set = [&](int x, int y) { cell.at(x, y) = kFull; };
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < columns; ++c) {
            if (!(pattern.rows[r] & (0x10 >> (c + left))))
                continue;
            if (r < 7) {
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        set(2 * c + dx, 2 * r + dy);
            } else {
                set(2 * c, 14 + (r - 7));
                set(2 * c + 1, 14 + (r - 7));
            }
        }
    Cell soft = cell;
    auto filled = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < cell.width && y < kRows && cell.at(x, y) == kFull;
    };
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < cell.width; ++x)
            if (!filled(x, y) && (filled(x - 1, y) || filled(x + 1, y)) &&
                (filled(x, y - 1) || filled(x, y + 1)))
                soft.at(x, y) = kFull / 2;
    return soft;
}

// A pattern column is one and a half texels wide (narrower than the rows are high, so that the labels and
// values the menus place side by side fit their gaps): the doubled drawing is squeezed to three quarters
// of its width by area coverage, which keeps the strokes anti-aliased.
constexpr int kSqueezeNum = 3, kSqueezeDen = 4;

Cell drawPattern(const Pattern &pattern) {
    int left = 5, right = -1;
    for (uint8_t row : pattern.rows)
        for (int c = 0; c < 5; ++c)
            if (row & (0x10 >> c)) {
                left = std::min(left, c);
                right = std::max(right, c);
            }
    const int columns = right - left + 1;
    Cell wide = drawDoubled(pattern, left, columns);
    Cell cell;
    const int inked = (wide.width * kSqueezeNum + kSqueezeDen - 1) / kSqueezeDen;
    cell.width = inked; // the printer's one-pixel advance keeps neighbours apart
    cell.texels.assign(size_t(cell.width) * kRows, 0);
    // Texel x covers [x * den, (x + 1) * den) of the doubled drawing measured in units of 1 / num.
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < inked; ++x) {
            int sum = 0;
            for (int unit = x * kSqueezeDen; unit < (x + 1) * kSqueezeDen; ++unit) {
                const int source = unit / kSqueezeNum;
                if (source < wide.width)
                    sum += wide.at(source, y);
            }
            cell.at(x, y) = uint8_t(std::min(kFull, (sum + kSqueezeDen / 2) / kSqueezeDen));
        }
    return cell;
}

// Draws a shape given by an inside test over a width x 16 cell, with 4 x 4 samples per texel.
Cell drawShape(int width, const std::function<bool(double, double)> &inside) {
    Cell cell;
    cell.width = width;
    cell.texels.assign(size_t(width) * kRows, 0);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
            cell.at(x, y) = uint8_t((hits * kFull + 8) / 16);
        }
    return cell;
}

// Distance from point p to the segment a-b.
double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The round face buttons: a disc with the button's symbol cut out of it.
Cell drawFaceButton(int symbol) {
    const double cx = 7.5, cy = 8.0, radius = 7.4;
    return drawShape(15, [=](double x, double y) {
        if (std::hypot(x - cx, y - cy) > radius)
            return false;
        const double ux = x - cx, uy = y - cy;
        switch (symbol) {
        case 0: // cross
            return segmentDistance(ux, uy, -3.5, -3.5, 3.5, 3.5) > 0.9 && segmentDistance(ux, uy, -3.5, 3.5, 3.5, -3.5) > 0.9;
        case 1: // circle
            return std::fabs(std::hypot(ux, uy) - 3.6) > 0.9;
        case 2: { // triangle
            const double ax = 0, ay = -4.0, bx = -3.8, by = 3.0, qx = 3.8, qy = 3.0;
            return segmentDistance(ux, uy, ax, ay, bx, by) > 0.8 && segmentDistance(ux, uy, bx, by, qx, qy) > 0.8 &&
                   segmentDistance(ux, uy, qx, qy, ax, ay) > 0.8;
        }
        default: // square
            return !(std::fabs(ux) < 4.0 && std::fabs(uy) < 4.0 && (std::fabs(ux) > 2.4 || std::fabs(uy) > 2.4));
        }
    });
}

// The shoulder buttons: a rounded plate with the letter cut out.
Cell drawShoulderButton(char letter) {
    return drawShape(15, [=](double x, double y) {
        const double dx = std::max({1.5 - x, x - 13.5, 0.0}), dy = std::max({3.0 - y, y - 13.0, 0.0});
        if (std::hypot(dx, dy) > 1.5)
            return false;
        const bool stem = x > 4.5 && x < 6.5 && y > 4.0 && y < 12.0;
        bool mark;
        if (letter == 'L') {
            mark = stem || (x > 4.5 && x < 10.5 && y > 10.0 && y < 12.0);
        } else {
            const bool bowl = std::fabs(std::hypot((x - 7.5) / 1.0, (y - 6.25) / 1.0) - 2.25) < 1.0 && x > 6.0;
            const bool top = x > 4.5 && x < 8.0 && ((y > 4.0 && y < 6.0) || (y > 7.5 && y < 9.5));
            const bool leg = segmentDistance(x, y, 7.5, 9.0, 10.0, 12.0) < 1.0;
            mark = stem || bowl || top || leg;
        }
        return !mark;
    });
}

Cell drawArrow(bool right) {
    return drawShape(9, [=](double x, double y) {
        const double tipX = right ? 8.0 : 1.0, baseX = right ? 1.0 : 8.0;
        const double along = (x - baseX) / (tipX - baseX); // 0 at the base, 1 at the tip
        return along >= 0.0 && along <= 1.0 && std::fabs(y - 8.0) <= 6.0 * (1.0 - along);
    });
}

} // namespace

FontBlockSpec makeProjectFont() {
    FontBlockSpec spec;
    spec.palette.push_back({16, 16, 16, 0});
    for (int i = 1; i < kColours; ++i)
        spec.palette.push_back({235, 235, 235, uint8_t((i * 255 + kFull / 2) / kFull)});
    spec.lineHeight = kRows;
    spec.imageHeight = kImageHeight;
    spec.image.assign(size_t(kSheetWidth) * kImageHeight, 0);

    std::vector<std::pair<uint8_t, Cell>> cells;
    for (const Pattern &pattern : kPatterns)
        cells.emplace_back(pattern.code, drawPattern(pattern));
    for (int symbol = 0; symbol < 4; ++symbol)
        cells.emplace_back(uint8_t(0x80 + symbol), drawFaceButton(symbol));
    cells.emplace_back(uint8_t(0x84), drawShoulderButton('L'));
    cells.emplace_back(uint8_t(0x85), drawShoulderButton('R'));
    cells.emplace_back(uint8_t(0x86), drawArrow(false));
    cells.emplace_back(uint8_t(0x87), drawArrow(true));

    // Shelf packing with a spare texel around each glyph, so that filtering never mixes neighbours.
    int x = 0, y = 0;
    for (auto &[code, cell] : cells) {
        if (x + cell.width > kSheetWidth) {
            x = 0;
            y += kRows + 1;
        }
        if (y + kRows > kImageHeight)
            throw std::runtime_error("makeProjectFont: the glyphs do not fit the sheet");
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < cell.width; ++column)
                spec.image[size_t(y + row) * kSheetWidth + size_t(x + column)] = cell.at(column, row);
        spec.glyphs[code] = {uint16_t(x), uint16_t(y), uint16_t(cell.width), uint16_t(kRows)};
        x += cell.width + 1;
    }
    // The space keeps width 0 (the reader derives it) but has the glyph height.
    spec.glyphs[' '] = {0, 0, 0, uint16_t(kRows)};
    return spec;
}

} // namespace testkit
