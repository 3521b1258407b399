// SOLLUMBRA's GameProps: two players' trackballs emulated from the stick or the d-pad (turned by 45
// degrees), the two start buttons, the game-screen checks that steer joining, the difficulty in the
// EEPROM option word, the players in the game read from game RAM, and the high-score table.
#pragma once

#include <cstdint>

#include "machines/m68k/GameProps.h"

class EepromWindow;
class machine6502;

// Game RAM.
constexpr uint32_t kSollumbraGameState = 0x400390;
constexpr uint32_t kSollumbraPlayerCount = 0x400396;
constexpr uint32_t kSollumbraPlayerRecords = 0x400030; // 226 bytes a player; byte 0 its state
constexpr uint32_t kSollumbraAloneText = 0xA03C8E;     // alphanumerics row 25, column 7
constexpr uint32_t kSollumbraSideText = 0xA03218;
constexpr int kSollumbraPlayers = 2;
constexpr int kSollumbraStartIgnoredFrames = 110;
constexpr uint32_t kPadStart2 = 1u << 31;

struct SollumbraPlayer {
    uint8_t buttons = 0; // bit 0 start 1, bit 1 start 2
    int32_t trackX = 0, trackY = 0;
    int speed = 40;
    bool coin = false, previousCoin = false;
};

// The trackball gain of a pad word in a game state, and one frame's turn of the counters.
int SollumbraSpeed(uint32_t word, unsigned gameState);
void SollumbraTurnTrackball(SollumbraPlayer &player, uint32_t word, int x, int y);

class SollumbraInputSettings : public GameProps {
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
    uint16_t GetOptionWord() override { return optionWord; }
    void Restart() override;

    // The two screen texts the joining rules look for.
    bool AloneMessageShown() const;
    bool SideTextShown(int player) const;

    SollumbraPlayer players[kSollumbraPlayers];
    unsigned gameState = 0;
    bool aloneMessage = false;
    int twoPlayerMode = 1; // 2 once wireless play was seen: start then reaches the board as start 2
    uint16_t optionWord = 0;

private:
    uint16_t Word(uint32_t a) const { return uint16_t(image[a] << 8 | image[a + 1]); }
    uint8_t *image = nullptr;
    EepromWindow *eeprom = nullptr;
    machine6502 *sound = nullptr;
};

SollumbraInputSettings &SollumbraInputs();

// The module's input step: two players, start ignored for the first frames, start 2 in wireless play.
void SollumbraInputStep(int id, const uint32_t buttons[4], const int16_t x[16], const int16_t y[16]);
