// QUIB's GameProps: two players' pads into the board's active-low input bytes (coins never inserted),
// the front end's difficulty in the EEPROM option word, the players in the game read from game RAM, and
// the two high-score tables.
#pragma once

#include <cstdint>

#include "machines/m68k/GameProps.h"

class EepromWindow;

// Game RAM.
constexpr uint32_t kQuibGameState = 0x3F3258;  // 2 while a game runs
constexpr uint32_t kQuibPlayerIdle = 0x3F3266; // a word per player, 1 while that player is not playing
constexpr int kQuibOptionWord = 16;            // byte offsets into the decoded EEPROM area
constexpr int kQuibWord14 = 14;
constexpr uint16_t kQuibOptionDefault = 0x46BA; // a blank EEPROM's option word
constexpr uint16_t kQuibWord14Default = 0xE01F;
constexpr int kQuibPlayers = 2;

// What the front end's control screen offers for QUIB.
inline constexpr const char *kQuibButtonLabels[] = {"[No Action]", "Flip",  "Up",         "Down",
                                                    "Left",        "Right", "Insert Coin"};
inline constexpr const char *kQuibAxisLabels[] = {"[No Action]", "Up & Down", "Left & Right"};
inline constexpr const char *kQuibStickLabels[] = {"[No Action]", "Move"};

struct QuibPlayer {
    bool coin = false;
    bool previousCoin = false;
    uint8_t buttons = 0; // bit 0 Flip (or start), bits 4-7 right, left, down, up
};

// The option word with the front end's difficulty (0 Easy, 1 Medium, 2 Hard) in bits 5-6 as 3, 0, 1.
uint16_t QuibOptionWord(uint16_t word, int difficulty);
// A player's buttons byte from the remapped pad word.
uint8_t QuibButtons(uint32_t word);

class QuibInputSettings : public GameProps {
public:
    void Bind(uint8_t *image, EepromWindow *eeprom);

    void LatchInputs() override;
    void ClearInputs() override;
    void WriteInputs() override;
    void ApplySettings(int selector, int value, int zero, const uint8_t *options, int zero2) override;
    int GetActivePlayers() override;
    void ResetNvram() override;
    void LoadNvram(const uint8_t *image, int length) override;
    void SaveNvram(uint8_t *image, int length) override;
    int GetHighScoreEntry(int entry, int table, const uint8_t *image, int32_t *score, char *name) override;
    const uint8_t *GetDefaultNvram() override;
    uint16_t GetOptionWord() override { return kQuibOptionDefault; }
    void Restart() override;

    // The decoded EEPROM area's word at byte offset n, read from (written back into) the records.
    uint16_t ReadEepromWord(int n);
    void WriteEepromWord(int n, uint16_t value);

    QuibPlayer players[kQuibPlayers];

private:
    uint8_t *image = nullptr;
    EepromWindow *eeprom = nullptr;
};

QuibInputSettings &QuibInputs();

// The module's input step: start and Flip masked by whether each player is in the game.
void QuibInputStep(int id, const uint32_t buttons[4], const int16_t x[16], const int16_t y[16]);
