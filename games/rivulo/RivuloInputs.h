// RIVULO's GameProps: two players' four paddle controls and throw/start packed into the cabinet's
// active-low control word, the settings in the EEPROM option word, the game state read from game RAM
// (who plays, who enters a name) and the 50-byte high-score table.
#pragma once

#include <cstdint>

#include "machines/m68k/GameProps.h"

class EepromWindow;
class machine6502;

// Game RAM.
constexpr uint32_t kRivuloGameState = 0xFFD046;   // word: 8 playing, 13 attract, 23 high-score screens
constexpr uint32_t kRivuloScreenStep = 0xFFE1C8;  // byte: 5 while a name is entered
constexpr uint32_t kRivuloNamePlayer = 0xFFE1E4;  // byte: the player entering it
constexpr uint32_t kRivuloPlayerState = 0xFFDC72; // byte per player: 0 out, 14 finished
constexpr uint32_t kRivuloPlayerFlags = 0xFFDC3C; // word per player: bit 6 set while out
constexpr int kRivuloPlayers = 2;
constexpr uint16_t kRivuloDefaultOptions = 0x083B;

// Control bits of a player: the four paddle controls and throw/start.
constexpr uint32_t kRivuloThrow = 0x100;

struct RivuloPlayer {
    uint32_t bits = 0;
    bool coin = false, previousCoin = false;
    uint32_t latched[2] = {};
};

// The packed control word of the two players (before it is inverted into the cabinet word).
uint16_t RivuloPack(uint32_t player1, uint32_t player2);

class RivuloInputSettings : public GameProps {
public:
    void Bind(uint8_t *image, EepromWindow *eeprom, machine6502 *sound);

    void LatchInputs() override;
    void ClearInputs() override;
    void WriteInputs() override;
    void SetPlayerInput(int player, uint32_t word, const int16_t *x, const int16_t *y) override;
    void ApplySettings(int selector, int value, int zero, const uint8_t *options, int zero2) override;
    int GetActivePlayers() override;
    int IsInGame() override;
    void ResetNvram() override;
    void LoadNvram(const uint8_t *image, int length) override;
    void SaveNvram(uint8_t *image, int length) override;
    int GetHighScoreEntry(int entry, int table, const uint8_t *image, int32_t *score, char *name) override;
    const uint8_t *GetDefaultNvram() override;
    uint16_t GetOptionWord() override { return kRivuloDefaultOptions; }
    void Restart() override;

    // The players' records move on to a new frame; then their bits are packed.
    void LatchPlayers();
    void Pack() { packed = RivuloPack(players[0].bits, players[1].bits); }
    // 0, or the player (1 or 2) entering a name.
    int NameEntryPlayer() const;

    RivuloPlayer players[kRivuloPlayers];
    uint16_t packed = 0;

private:
    uint16_t Word(uint32_t a) const { return uint16_t(image[a] << 8 | image[a + 1]); }
    uint8_t *image = nullptr;
    EepromWindow *eeprom = nullptr;
    machine6502 *sound = nullptr;
};

RivuloInputSettings &RivuloInputs();

// The module's input step: the two players' pads as paddle controls.
void RivuloInputStep(int id, const uint32_t buttons[4], const int16_t x[16], const int16_t y[16]);
