#include "KrellosRules.h"

#include "machines/m68k/MemoryPageTable.h"

namespace {
// Input bit n is held low by any of the buttons of kButtons[n].
constexpr uint32_t kButtons[8] = {
    0x10 | 0x80000, // start or circle
    0x40000,        // cross
    0x2000000,      // right shoulder
    0x1000000,      // left shoulder
    0x2200,         // right, pad or stick
    0x1100,         // left
    0x880,          // down
    0x440,          // up
};
} // namespace

uint8_t krellosInputByte(uint32_t pad) {
    uint8_t byte = 0xFF;
    for (int bit = 0; bit < 8; ++bit)
        if (pad & kButtons[bit])
            byte &= uint8_t(~(1u << bit));
    return byte;
}

KrellosGameState krellosReadState(MemoryPageTable &m) {
    KrellosGameState s;
    s.player1 = uint8_t(m.ReadByte(kKrellosPlayer1State));
    s.player2 = uint8_t(m.ReadByte(kKrellosPlayer2State));
    s.mode = uint16_t(m.ReadWord(kKrellosModeWord));
    return s;
}

uint32_t krellosActivePlayers(const KrellosGameState &s) {
    if (s.mode & 0x8000)
        return 0;
    auto playing = [](uint8_t state) { return state != 0 && state != 8; };
    return (playing(s.player1) ? 1u : 0u) | (playing(s.player2) ? 2u : 0u);
}

int krellosGameInProgress(const KrellosGameState &s) {
    if ((s.mode & 0x8000) || (s.player1 == 0 && s.player2 == 0))
        return 0;
    return 1;
}
