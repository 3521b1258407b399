// Text operations of text layers: a ring of positioned characters, printing with word wrap, measuring
// and the text colours. The characters are drawn from the framework font by the layer drawing.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "Font.h"
#include "framework/flow/Framework.h"
#include "framework/video/Layer.h"

namespace {

// One formatting buffer shared by every text layer.
char gPrintfBuffer[1024];

// A font whose attach failed has no glyph table, so null is returned and every text call draws and
// measures nothing.
const Font *currentFont() {
    const Font *font = gFramework ? gFramework->font : nullptr;
    return font && font->glyphs ? font : nullptr;
}

struct DefaultTextColour {
    uint8_t r, g, b;
};

// Colour c uses palette entry 8c + 1, so these 15 colours take entries 1, 9, …, 113.
const DefaultTextColour kDefaultTextColours[15] = {
    {0, 0, 0},       {255, 0, 0},     {0, 255, 0},     {0, 0, 255},     {255, 255, 0},
    {255, 0, 255},   {0, 255, 255},   {255, 255, 255}, {255, 128, 128}, {128, 255, 128},
    {128, 128, 255}, {255, 255, 128}, {255, 128, 255}, {128, 255, 255}, {196, 196, 196},
};

// Colour c is drawn from palette entry 8c + 1; colours whose entry would lie past the 256-entry palette
// are drawn as colour 7 (the font's own colours) instead of reading beyond it.
uint16_t safeTextColour(uint16_t colour) { return 8 * uint32_t(colour) + 1 < 256 ? colour : 7; }

} // namespace

// Clears all 256 entries. Each colour's entry 8c + 1 gets its table colour and entry 8c + 2 gets
// black, all at alpha 0xC8. Colour 0's second entry is then set to white, which must come after
// the loop that made it black.
void Layer::SetDefaultTextPalette() {
    if (!palette)
        return;
    std::memset(palette, 0, sizeof(PaletteEntry) * 256);
    for (int c = 0; c < 15; ++c)
        palette[8 * c + 1] = {kDefaultTextColours[c].r, kDefaultTextColours[c].g, kDefaultTextColours[c].b, 0xC8};
    for (int c = 0; c < 15; ++c)
        palette[8 * c + 2] = {0, 0, 0, 0xC8};
    palette[2] = {255, 255, 255, 0xC8};
}

// Frees any old ring and resets the cursor. A count of zero or less, or a failed allocation,
// leaves no ring and a capacity of 0, and PrintText then does nothing.
void Layer::AllocTextItems(int count) {
    delete[] textItems;
    textItems = nullptr;
    textCapacity = 0;
    ClearText();
    if (count <= 0)
        return;
    textItems = new (std::nothrow) sTextItem[static_cast<size_t>(count)]();
    if (textItems)
        textCapacity = count;
}

// first == next means an empty ring; the cursor goes to the top-left of the source rectangle.
void Layer::ClearText() {
    textFirst = textNext = textWordStart = 0;
    textCursorX = source.left;
    textCursorY = source.top;
}

// Starting a new word at textNext means a later wrap moves only characters printed after the
// cursor was set.
void Layer::SetTextCursor(int x, int y) {
    textCursorX = x;
    textCursorY = y;
    textWordStart = textNext;
}

void Layer::SetTextCursorX(int x) {
    textCursorX = x;
    textWordStart = textNext;
}

void Layer::SetTextCursorY(int y) {
    textCursorY = y;
    textWordStart = textNext;
}

void Layer::GetTextCursor(int &x, int &y) const {
    x = textCursorX;
    y = textCursorY;
}

void Layer::SetTextScale(float scale) { textScale = scale; }

void Layer::SetTextColour(uint16_t colour) { textColour = safeTextColour(colour); }

// An unchanged colour returns at once. Otherwise items 0 to textNext − 1 are recoloured and the
// new colour applies to later text.
void Layer::RecolourText(uint16_t colour) {
    colour = safeTextColour(colour);
    if (colour == textColour)
        return;
    if (textItems)
        for (int i = 0; i < textNext && i < textCapacity; ++i)
            textItems[i].colour = static_cast<int16_t>(colour);
    textColour = colour;
}

// Walks the text including its closing NUL. Each visible character with a width is stored as an
// item at the cursor, and the cursor moves on by width + 1. At a space, tab, newline or the end,
// the word just finished spans items textWordStart to textNext. If the cursor has passed
// source.right by then, the cursor moves to the next line and that word is moved along with it.
void Layer::PrintText(const char *text) {
    const Font *font = currentFont();
    if (!text || !font || !textItems || textCapacity < 2)
        return;
    // Truncated after scaling: a line height of 10 at scale 1.5 steps 15 pixels.
    const int lineStep = static_cast<int>(static_cast<float>(font->lineHeight) * textScale);
    auto nextLine = [&] {
        textCursorY += lineStep;
        textCursorX = source.left;
        if (textCursorY + lineStep >= source.bottom)
            textCursorY = source.top; // the text continues at the top, over the old lines
    };
    for (const char *p = text;; ++p) {
        const uint8_t c = static_cast<uint8_t>(*p);
        bool wrap = false;
        int wordStart = 0, wordEnd = 0;
        if (c == ' ' || c == '\t' || c == '\n' || c == 0) {
            wordStart = textWordStart;
            wordEnd = textNext;
            textWordStart = textNext;
            // Wrapping is decided only at a separator, so a word is never split. A single word
            // wider than the line stays overlong.
            wrap = textCursorX >= source.right;
        }
        const sFontGlyph &glyph = font->glyphs[c];
        if (c != 0 && c != '\n' && glyph.width > 0) {
            if (c != ' ' && c != '\t') {
                sTextItem &item = textItems[textNext];
                item.x = static_cast<int16_t>(textCursorX);
                item.y = static_cast<int16_t>(textCursorY);
                item.character = c;
                item.unused = 0;
                item.colour = static_cast<int16_t>(textColour);
                textNext = (textNext + 1) % textCapacity;
                // When the ring wraps around, textFirst moves up, dropping the oldest character.
                if (textNext == textFirst)
                    textFirst = (textFirst + 1) % textCapacity; // the ring is full: the oldest goes
            }
            // Moves to the next multiple of tabWidth. With a width of 32, x = 40 goes to 64, and x
            // = 64 goes to 96, so a tab always advances.
            if (c == '\t' && tabWidth > 0)
                textCursorX = tabWidth * ((textCursorX + tabWidth) / tabWidth);
            else
                textCursorX += glyph.width + 1;
            // Marks where the last word ends; the next character overwrites it.
            textItems[textNext].x = static_cast<int16_t>(textCursorX);
        }
        if (wrap) {
            nextLine();
            if (wordStart < wordEnd) {
                // items[wordEnd].x holds the cursor just past the word. For example, with
                // source.left 10, a word spanning x 300..340 moves to 10..50, and the cursor ends
                // at 10 + 40 = 50. If the ring wrapped inside the word, wordEnd is not above
                // wordStart and the word stays where it was.
                const int width = textItems[wordEnd].x - textItems[wordStart].x;
                const int shift = textItems[wordStart].x - source.left;
                for (int i = wordStart; i < wordEnd; ++i) {
                    textItems[i].y = static_cast<int16_t>(textCursorY);
                    textItems[i].x = static_cast<int16_t>(textItems[i].x - shift);
                }
                textCursorX += width;
            }
        }
        if (c == '\n')
            nextLine();
        if (c == 0)
            break;
    }
}

void Layer::Printf(const char *format, ...) {
    va_list args;
    va_start(args, format);
    // A longer text is cut to the buffer rather than written past it.
    std::vsnprintf(gPrintfBuffer, sizeof gPrintfBuffer, format, args);
    va_end(args);
    PrintText(gPrintfBuffer);
}

// Each line's width is the sum of its glyph widths plus one pixel between neighbours, matching
// PrintText's width + 1 step without the trailing gap. For example, glyphs 5 and 6 wide give 12.
// The widest line is returned, and a tab counts its glyph width, not a tab stop.
int Layer::TextWidth(const char *text) const {
    const Font *font = currentFont();
    if (!text || !font)
        return 0;
    int widest = 0, line = 0, count = 0;
    for (const char *p = text;; ++p) {
        const uint8_t c = static_cast<uint8_t>(*p);
        if (c == '\n' || c == 0) {
            if (count > 0)
                widest = std::max(widest, line + count - 1);
            line = count = 0;
            if (c == 0)
                break;
            continue;
        }
        line += font->glyphs[c].width;
        ++count;
    }
    return widest;
}

// Uses the height of 'M' for every line and counts one line more than there are newlines, so "A\n"
// measures two lines. An empty text gives 0.
int Layer::TextHeight(const char *text) const {
    const Font *font = currentFont();
    if (!text || !*text || !font)
        return 0;
    int lines = 1;
    for (const char *p = text; *p; ++p)
        lines += *p == '\n';
    return lines * font->glyphs[uint8_t('M')].height;
}

// Scales the width by the layer's horizontal pixel scale and truncates.
int Layer::TextWidthOnScreen(const char *text) const {
    float sx, sy;
    GetPixelScale(sx, sy);
    return static_cast<int>(static_cast<float>(TextWidth(text)) * sx);
}

int Layer::TextHeightOnScreen(const char *text) const {
    float sx, sy;
    GetPixelScale(sx, sy);
    return static_cast<int>(static_cast<float>(TextHeight(text)) * sy);
}
