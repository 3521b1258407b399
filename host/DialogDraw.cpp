/*
 * Draws the message dialog straight into the draw buffer in video memory, using 16-bit 5551 or
 * 32-bit 8888 pixels as the display format says. A built-in 5 x 7 font, scaled by kScale, renders
 * text through Target, whose put clips each pixel to the screen. wrap splits the message into
 * lines that fit the box. dialogDraw fills the box and its two borders, writes as many lines as
 * fit, and right-aligns the button line at the bottom.
 */
#include "DialogDraw.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "GraphicsEngine.h"

namespace host {
namespace {

// A 5 x 7 bitmap font: seven rows of five bits (bit 4 = left column). Letters are drawn upper case;
// characters without a glyph are left blank.
struct Glyph {
    char c;
    uint8_t rows[7];
};
// glyphFor scans this table in order, so a character listed twice would use its first entry.
constexpr Glyph kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},  {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},  {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},  {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},  {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},  {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},  {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},  {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},  {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},  {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},  {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},  {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},  {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},  {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},  {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},  {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},  {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},  {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},  {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},  {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},  {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},  {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'\'', {0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}}, {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},  {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},  {'=', {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}},
};

// Each font pixel becomes a 2 x 2 square. A cell is 6 x 9 font pixels (one column and two rows of
// spacing), so 12 x 18 screen pixels.
constexpr int kScale = 2;
constexpr int kCellW = 6 * kScale, kCellH = 9 * kScale;
// Box position and size in screen pixels.
constexpr int kBoxX = 40, kBoxY = 56, kBoxW = 400, kBoxH = 160;
// Pixels per buffer row, the stride; put clips x by kScreenWidth, not by this value.
constexpr int kRowLength = 512;

const Glyph *glyphFor(char c) {
    // Lower-case letters fold onto the upper-case glyphs; every other character must match
    // exactly.
    if (c >= 'a' && c <= 'z')
        c = char(c - 'a' + 'A');
    for (const Glyph &g : kFont)
        if (g.c == c)
            return &g;
    return nullptr;
}

struct Target {
    uint8_t *base;
    bool wide; // 8888 rather than 5551

    void put(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        // Off-screen pixels are dropped, so text and boxes near an edge are clipped instead of
        // spilling into the next row.
        if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight)
            return;
        size_t index = size_t(y) * kRowLength + size_t(x);
        if (wide) {
            // Alpha 0xFF in the top byte, then blue and green, with red in the low byte.
            uint32_t v = 0xFF000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | r;
            std::memcpy(base + index * 4, &v, 4);
        } else {
            // Keeps the top five bits of each channel, red lowest, with the top bit set; white
            // 255,255,255 gives 0xFFFF.
            uint16_t v = uint16_t(0x8000 | (b >> 3) << 10 | (g >> 3) << 5 | (r >> 3));
            std::memcpy(base + index * 2, &v, 2);
        }
    }
    void fill(int x0, int y0, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                put(x, y, r, g, b);
    }
    void text(int x, int y, const std::string &s) {
        for (char c : s) {
            if (const Glyph *g = glyphFor(c))
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (g->rows[row] & (0x10 >> col))
                            fill(x + col * kScale, y + row * kScale, kScale, kScale, 255, 255, 255);
            // The pen advances a cell even for characters without a glyph, so spaces and unknown
            // characters leave blank cells.
            x += kCellW;
        }
    }
};

// Greedy word wrap at the box width; '\n' breaks a line.
std::vector<std::string> wrap(const std::string &text, size_t columns) {
    std::vector<std::string> lines;
    std::string line, word;
    auto flushWord = [&] {
        if (word.empty())
            return;
        // A word that would make the line too long starts a new line; the +1 counts the joining
        // space.
        if (!line.empty() && line.size() + 1 + word.size() > columns) {
            lines.push_back(line);
            line.clear();
        }
        // A word longer than the column count is cut to fit and the rest of it is dropped.
        line += (line.empty() ? "" : " ") + word.substr(0, columns);
        word.clear();
    };
    for (char c : text) {
        if (c == '\n') {
            flushWord();
            // Pushed even when empty, so "\n\n" yields a blank line.
            lines.push_back(line);
            line.clear();
        } else if (c == ' ' || c == '\t') {
            flushWord();
        } else {
            word += c;
        }
    }
    flushWord();
    // An empty last line is dropped, so trailing spaces add no line.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace

void dialogDraw(const MsgDialogParams &params) {
    GePixelFormat format = geDisplayFormat();
    bool wide = format == kGeFormat8888;
    // Size of a full buffer at this stride; the check below keeps every write of put inside video
    // memory.
    size_t frameBytes = size_t(kRowLength) * kScreenHeight * (wide ? 4 : 2);
    uint32_t offset = geDrawBufferOffset();
    // The first test keeps the unsigned subtraction in the second from wrapping.
    if (offset > kVideoMemorySize || kVideoMemorySize - offset < frameBytes)
        return;
    Target t{geVideoMemory() + offset, wide};
    t.fill(kBoxX, kBoxY, kBoxW, kBoxH, 24, 32, 80);
    t.fill(kBoxX, kBoxY, kBoxW, 2, 200, 200, 220);
    t.fill(kBoxX, kBoxY + kBoxH - 2, kBoxW, 2, 200, 200, 220);
    std::string text;
    if (params.mode == kDialogModeErrorNumber) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "An error occurred. (%08X)", params.errorValue);
        text = buffer;
    } else {
        text.assign(params.message, strnlen(params.message, sizeof params.message));
    }
    // (400 - 24) / 12 = 31 characters per line, leaving 12 pixels of margin on each side.
    size_t columns = size_t((kBoxW - 24) / kCellW);
    std::vector<std::string> lines = wrap(text, columns);
    // (160 - 48) / 18 = 6 lines; lines after the sixth are not drawn, which keeps the button row
    // clear.
    int maxLines = (kBoxH - 48) / kCellH;
    int y = kBoxY + 14;
    for (int i = 0; i < int(lines.size()) && i < maxLines; ++i, y += kCellH)
        t.text(kBoxX + 12, y, lines[size_t(i)]);
    // The letters follow the same buttonSwap rule as the pad test in hostMsgDialogUpdate.
    const char *confirm = params.buttonSwap ? "X" : "O";
    const char *back = params.buttonSwap ? "O" : "X";
    std::string buttons = (params.options & kDialogOptionYesNo)
                              ? std::string(confirm) + " YES   " + back + " NO"
                              : std::string(confirm) + " OK";
    // Right-aligned with a 12-pixel margin: "X YES   O NO" is 12 cells, 144 pixels, so it starts
    // at x = 284, y = 188.
    t.text(kBoxX + kBoxW - 12 - int(buttons.size()) * kCellW, kBoxY + kBoxH - 28, buttons);
}

} // namespace host
