// The first driver's GameProps: three trackball players written into the board's active-low button
// bytes and counter bytes, the difficulty and option word in the EEPROM, the in-game state read from game
// RAM and the high-score tables of its NVRAM area.
#pragma once

#include <cstdint>

#include "machines/m68k/GameProps.h"

class EepromWindow;

// Game RAM of the first game.
constexpr uint32_t kFerrondStateWord1 = 0x3E1948;
constexpr uint32_t kFerrondInGame = 0x3E1949;
constexpr uint32_t kFerrondStateWord2 = 0x3E194A;
constexpr uint32_t kFerrondStateByte = 0x3E194C;
constexpr uint32_t kFerrondFlagByte = 0x3E194E;
constexpr uint32_t kFerrondPlayerRecords = 0x3E1968; // three of 126 bytes
constexpr int kFerrondNvramBytes = 150;              // 3 tables x 10 entries x 5 bytes
constexpr uint16_t kFerrondOptionWord = 0xC015;
constexpr uint16_t kFerrondWord53 = 0xE01F;
constexpr int kFerrondOptionNibble = 57;
constexpr int kFerrondWord53Nibble = 53;

struct FerrondPlayer {
    uint8_t buttons = 0; // bit 0 first button, bit 1 second
    uint8_t counterX = 0, counterY = 0;
    uint8_t deltaX = 0, deltaY = 0;
};

class FerrondInputSettings : public GameProps {
public:
    // image: the address space; eeprom: the board's EEPROM window.
    void Bind(uint8_t *image, EepromWindow *eeprom);

    void LatchInputs() override;
    void ClearInputs() override;
    void WriteInputs() override;
    void SetPlayerInput(int player, uint32_t word, const int16_t *x, const int16_t *y) override;
    void ApplySettings(int selector, int value, int zero, const uint8_t *options, int zero2) override;
    int GetActivePlayers() override;
    int IsInGame() override { return inGame ? 1 : 0; }
    void ResetNvram() override;
    void LoadNvram(const uint8_t *image, int length) override;
    void SaveNvram(uint8_t *image, int length) override;
    int GetHighScoreEntry(int entry, int table, const uint8_t *image, int32_t *score, char *name) override;
    const uint8_t *GetDefaultNvram() override;
    void FrameHook(int frameCount) override;
    void Restart() override;
    uint16_t GetOptionWord() override { return kFerrondOptionWord; }
    void ClearPlayerInput(int player) override;
    void ClearCoinFlag() override { coinFlag = 0; }

    int playerCount = 3;
    uint8_t state[2] = {};
    FerrondPlayer players[3];
    uint8_t inGame = 0;
    uint8_t coinFlag = 0;
    uint16_t optionWord = 0;

private:
    uint8_t *image = nullptr;
    EepromWindow *eeprom = nullptr;
};

// Index of the first entry equal to value, 0 when none is.
int FindOptionIndex(int value, const int *table, int count);
// The module's one instance.
FerrondInputSettings &FerrondInputs();
