/*
 * Turns pad bits into the board's active-low input byte and derives the players and in-game words
 * from the game's state word. It also spots the two join-blocking screens by checking three cache
 * cells each.
 */
#include "GridmoorRules.h"

namespace {
// Each direction mask covers two pad bits, so either bit counts; for example, 0x440 is 0x400 |
// 0x40.
constexpr uint32_t kUp = 0x440, kDown = 0x880, kLeft = 0x1100, kRight = 0x2200;
constexpr uint32_t kStart = 0x10, kCross = 0x40000;

int32_t cell(const int32_t *cells, int column, int row) {
    // The cache is row-major with 42 columns, so cell (2, 21) is index 884.
    return cells[row * 42 + column];
}
} // namespace

uint8_t gridmoorInputByte(uint32_t pad, bool joinBlocked, bool *started) {
    uint8_t byte = 0xFF;
    const bool up = pad & kUp, down = pad & kDown, left = pad & kLeft, right = pad & kRight;
    // Opposite directions together cancel, as the joystick could not report them.
    if (up && !down)
        byte &= uint8_t(~0x01);
    if (down && !up)
        byte &= uint8_t(~0x02);
    if (left && !right)
        byte &= uint8_t(~0x08);
    if (right && !left)
        byte &= uint8_t(~0x04);
    // A blocked join leaves bit 0x20 high and leaves *started untouched.
    if ((pad & (kStart | kCross)) && !joinBlocked) {
        byte &= uint8_t(~0x20);
        if (started)
            *started = true;
    }
    return byte;
}

void gridmoorUpdatePlayers(GridmoorPlayers &p, uint16_t state, bool screenA, bool screenB) {
    const bool playing = state & 0xC0;
    // Bits 0x10 and 0x20 pick the remembered players only while 0x40 or 0x80 is set; otherwise the
    // last pick stays.
    if (playing) {
        if (state & 0x10)
            p.remembered[0] = p.remembered[1] = true;
        else if (state & 0x20)
            p.remembered[0] = false, p.remembered[1] = true;
        else
            p.remembered[0] = true, p.remembered[1] = false;
    }
    uint32_t players = (p.remembered[0] ? 1u : 0u) | (p.remembered[1] ? 2u : 0u);
    if (screenA)
        players &= ~1u;
    if (screenB)
        players &= ~2u;
    p.players = players;
    const int low = state & 0x0F;
    // For example, state 0x03 ends the game and forgets both players, 0x06 keeps inGame at 1, and
    // 0x00 keeps it at 1 only while a player is remembered.
    if (!playing && ((low >= 1 && low <= 5) || low >= 8)) {
        p.inGame = 0;
        p.remembered[0] = p.remembered[1] = false;
    } else {
        p.inGame = (playing || low != 0 || p.remembered[0] || p.remembered[1]) ? 1 : 0;
    }
}

bool gridmoorScreenA(const int32_t *cells) {
    return cell(cells, 2, 21) == 4813 && cell(cells, 9, 21) == 7889 && cell(cells, 10, 18) == 7872;
}

bool gridmoorScreenB(const int32_t *cells) {
    return cell(cells, 28, 21) == 4813 && cell(cells, 35, 21) == 7934 && cell(cells, 36, 18) == 7917;
}
