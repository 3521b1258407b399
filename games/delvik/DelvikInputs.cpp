// DELVIK's input conversions and settings.
#include "games/delvik/DelvikInputs.h"

#include <algorithm>

#include "games/delvik/DelvikSoundBoard.h"
#include "games/delvik/DelvikTables.h"
#include "machines/base/CGame.h"

namespace {
// This returns the value's index in the list, or 0 when the value is absent, so an unknown value
// takes the first entry's position.
int PositionIn(const int (&list)[4], int value) {
    const int *at = std::find(list, list + 4, value);
    return at == list + 4 ? 0 : static_cast<int>(at - list);
}
} // namespace

uint16_t delvikOptionWord(uint16_t word, int lives, int bonus, int difficulty) {
    static constexpr uint16_t kDifficulty[4] = {1, 2, 0, 3};
    static constexpr int kBonus[4] = {15000, 0, 10000, 20000};
    static constexpr int kLives[4] = {4, 0, 3, 5};
    // A difficulty outside 0-3 takes kDifficulty[0]. For example, difficulty 1 gives level 2.
    const uint16_t level = difficulty >= 0 && difficulty < 4 ? kDifficulty[difficulty] : kDifficulty[0];
    // The high byte of word is kept. In the low byte, bits 0-1 hold the level, bits 2-3 the bonus
    // index and bits 4-5 the lives index. For example, lives 5 (index 3), bonus 10000 (index 2)
    // and difficulty 0 (level 1) give 0x30 | 0x08 | 0x01 = 0x39.
    return static_cast<uint16_t>((word & 0xFF00) | level | PositionIn(kBonus, bonus) << 2 |
                                 PositionIn(kLives, lives) << 4);
}

DelvikInputSettings::DelvikInputSettings(T11HiscoreTable &store, T11SoundBoardSettings &settings,
                                         T11Board &board, mac65_delvi &soundBoard)
    : GamePropsT11(store, 4), settings_(settings), board_(board), soundBoard_(soundBoard) {
    store.SetLayout(kDelvikHiscoreTables, kDelvikHiscoreEntries);
}

void DelvikInputSettings::ResetHook() {
    steer = speed = 0;
    buttonBits = 0;
    coin = previousCoin = 0;
}

void DelvikInputSettings::ClearInputs() {
    previousCoin = coin;
    buttonBits = 0;
    coin = 0;
}

void DelvikInputSettings::LatchInputs() {
    ClearInputs();
    WriteInputs();
}

void DelvikInputSettings::WriteInputs() {
    // While gHoldMask is nonzero, nothing reaches the board and the stored inputs stay as they
    // are.
    if (gHoldMask != 0)
        return;
    steer = std::clamp(steer, -127, 127);
    speed = std::clamp(speed, -127, 127);
    // This shifts -127..127 to bytes 1..255, with 0 centred at 128.
    board_.SetInputMuxByte(0, static_cast<uint8_t>(steer + 128));
    board_.SetInputMuxByte(1, static_cast<uint8_t>(speed + 128));
    board_.SetInputBits(buttonBits, 0x00C0);
    // A credit is added only on a 0-to-1 change of coin, so a coin held across calls adds one
    // credit.
    if (coin == 1 && previousCoin == 0)
        soundBoard_.AddCredit();
}

void DelvikInputSettings::SetPlayerInput(int player, uint32_t word, const int16_t *x, const int16_t *y) {
    if (player != 0)
        return;
    // A missing axis reads as centre 128. For example, x 200 gives steer 72, and x 0 gives -128,
    // which is clamped to -120.
    steer = std::clamp((x ? x[0] : 128) - 128, -120, 120);
    speed = std::clamp((y ? y[0] : 128) - 128, -120, 120);
    // Digital directions override the axis with ±128, beyond the analog ±120. WriteInputs then
    // clamps them to ±127.
    if (word & 0x040)
        speed = -128;
    if (word & 0x080)
        speed = 128;
    if (word & 0x100)
        steer = -128;
    if (word & 0x200)
        steer = 128;
    // Bit 18 or bit 4 is throw, bit 31 is 2P start and bit 20 is the coin. These flags only
    // accumulate until ClearInputs.
    if (word & (1u << 18 | 1u << 4))
        buttonBits |= 0x80;
    if (word & 1u << 31)
        buttonBits |= 0x40;
    if (word & 1u << 20)
        coin = 1;
}

void DelvikInputSettings::ApplySettings(int selector, int value, int /*zero*/, const uint8_t *options,
                                        int /*zero2*/) {
    // Without an options array, the difficulty is 0.
    const int difficulty = options ? options[3] : 0;
    settings_.SetOptionWord(
        delvikOptionWord(static_cast<uint16_t>(settings_.GetOptionWord()), selector, value, difficulty));
    settings_.SetSettingIfHigh(11, kT11FreePlay);
}

// The player byte comes from game RAM: a value past the player bits names nobody.
int DelvikInputSettings::GetActivePlayers() {
    const uint8_t state = board_.workRam[kDelvikGameState];
    // States 4 and 12 mean nobody is playing, so no player bit is set.
    if (state == 4 || state == 12)
        return 0;
    const uint8_t player = board_.workRam[kDelvikPlayer];
    // The player number becomes a one-bit mask, so player 0 gives 1 and player 1 gives 2.
    return player < 31 ? 1 << player : 0;
}
