// Minimal form until fonts and layer text land: text layers hold no characters.
#include "framework/Layer.h"

void Layer::AllocTextItems(int) {}
void Layer::ClearText() {}
// The cursor is stored even though nothing is drawn, so GetTextCursor returns the last values set.
void Layer::SetTextCursor(int x, int y) {
    textCursorX = x;
    textCursorY = y;
}
void Layer::SetTextCursorX(int x) { textCursorX = x; }
void Layer::SetTextCursorY(int y) { textCursorY = y; }
void Layer::GetTextCursor(int &x, int &y) const {
    x = textCursorX;
    y = textCursorY;
}
// Colour and scale are kept as fields only; no text uses them.
void Layer::SetTextColour(uint16_t colour) { textColour = colour; }
void Layer::SetTextScale(float scale) { textScale = scale; }
void Layer::SetDefaultTextPalette() {}
void Layer::RecolourText(uint16_t) {}
void Layer::PrintText(const char *) {}
void Layer::Printf(const char *, ...) {}
// Every measurement is 0 for any string, so layout built on these sizes sees empty text.
int Layer::TextWidth(const char *) const { return 0; }
int Layer::TextHeight(const char *) const { return 0; }
int Layer::TextWidthOnScreen(const char *) const { return 0; }
int Layer::TextHeightOnScreen(const char *) const { return 0; }
