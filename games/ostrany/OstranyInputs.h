// OSTRANY's GameProps: four players' pads into the board's active-low input bytes, joining by start
// (which inserts that player's coin), the front end's options in the EEPROM option word and the
// four-player program, the players in the game read from game RAM, and the high-score area.
#pragma once

#include <cstdint>

#include "machines/m68k/GameProps.h"
#include "machines/m68k/TrobInput.h"

class EepromWindow;
class machine6502;

// Game RAM of the four-player build.
constexpr uint32_t kOstranyGameState = 0x904852;
constexpr uint32_t kOstranyPlaying = 0x904936;  // a byte per player, non-zero while playing
constexpr uint32_t kOstranyCounters = 0x9048D6; // a 32-bit counter per player
constexpr int kOstranyPlayers = 4;
constexpr int kOstranyOptionRecord = 33;
constexpr int kOstranyOptionWord = 12; // byte offsets into the decoded EEPROM area
constexpr int kOstranyWord10 = 10;

// Pad bits of the remapped pad word beyond the glue's.
constexpr uint32_t kPadMagic = 1u << 19;
constexpr uint32_t kPadCoin = 1u << 20;

struct OstranyPlayer {
    uint8_t buttons = 0; // bit 0 Magic/Start, bit 1 Fire, bits 4-7 the stick
    bool coin = false;
    bool previousCoin = false;
};

// What a settings record gives: the option word and whether the four-player build is wanted.
struct OstranyOptions {
    uint16_t word;
    int players;
};
// Health per credit: 100-250 in 25s, 300-1000 in 50s, 1100-2000 in 100s; an index outside 0-31 gives 0.
int OstranyHealthAmount(int index);
OstranyOptions OstranyOptionsFrom(int value, const uint8_t *record);

// The hooks the settings step uses to reach the board: EEPROM words, the variant and a power-on.
struct OstranyBoardAccess {
    virtual ~OstranyBoardAccess() = default;
    virtual void WriteEepromWord(int n, uint16_t value) = 0;
    virtual int SelectVariant(int variant) = 0;
    virtual void PowerOn() = 0;
    virtual void WriteBusLong(uint32_t address, uint32_t value) = 0;
};

class OstranyInputSettings : public GameProps {
public:
    void Bind(uint8_t *image, EepromWindow *eeprom, machine6502 *sound, OstranyBoardAccess *board);

    void LatchInputs() override;
    void ClearInputs() override;
    void WriteInputs() override;
    void SetPlayerInput(int player, uint32_t word, const int16_t *x, const int16_t *y) override;
    void ApplySettings(int selector, int value, int zero, const uint8_t *options, int zero2) override;
    int GetActivePlayers() override;
    int IsInGame() override { return gameState < 2 ? 1 : 0; }
    void PlayerDropped(int controller) override;
    void ResetNvram() override;
    void LoadNvram(const uint8_t *image, int length) override;
    void SaveNvram(uint8_t *image, int length) override;
    int GetHighScoreEntry(int entry, int table, const uint8_t *image, int32_t *score, char *name) override;
    const uint8_t *GetDefaultNvram() override;
    uint16_t GetOptionWord() override { return optionWord; }
    void ClearPlayerInput(int player) override;

    // Joining and the idle count start afresh with each module run.
    void Restart() override;

    int playerCount = kOstranyPlayers;
    OstranyPlayer players[kOstranyPlayers];
    bool joined[kOstranyPlayers] = {};
    bool wasActive[kOstranyPlayers] = {};
    int startPresses[kOstranyPlayers] = {};
    int activeMask = 0;
    bool inGame = false;
    unsigned gameState = 0xFFFF;
    int idleCalls = 0;
    uint16_t optionWord = 0;

private:
    uint8_t *image = nullptr;
    EepromWindow *eeprom = nullptr;
    machine6502 *sound = nullptr;
    OstranyBoardAccess *board = nullptr;
};

OstranyInputSettings &OstranyInputs();

// The module's input step: four players, Magic and coin only for players in the game.
void OstranyInputStep(int id, const uint32_t buttons[4], const int16_t x[16], const int16_t y[16]);
