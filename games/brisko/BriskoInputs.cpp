// Brisko's input conversions and settings.
#include "games/brisko/BriskoInputs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "games/brisko/BriskoSoundBoard.h"
#include "machines/base/CGame.h"

// Each axis maps 0..255 to about -1007..1000. While |sx| + |sy| stays below 401, the target
// remains the current facing and the step is 0. Example: x = 255 and y = 128 give sx = 1000 and sy
// = 0, so the target is 0; with facing 10, d = -10 is clamped to -8 and 8 is returned.
int16_t briskoSpinStep(int x, int y, int facing) {
    const int sx = (x * 1000 - 128000) / 127;
    const int sy = (y * 1000 - 128000) / 127;
    int target = facing;
    if (std::abs(sx) + std::abs(sy) >= 401) {
        // The circle is divided by 6.2830538, as the game's own conversion does.
        target = static_cast<int>(std::atan2(-sy / 1000.0, sx / 1000.0) * kBriskoFacings / 6.2830538);
        while (target < 0)
            target += kBriskoFacings;
        target %= kBriskoFacings;
    }
    // The turn wraps to the shorter way round. With facing 140 and target 0, d = -140 becomes 4,
    // and the result is -4.
    int d = (target - facing) % kBriskoFacings;
    if (d > 72)
        d -= kBriskoFacings;
    if (d < -72)
        d += kBriskoFacings;
    return static_cast<int16_t>(-std::clamp(d, -8, 8));
}

// Bits 0-5 and 8-9 are cleared, then refilled: the ticket index goes in bits 0-1, the timer in
// bits 2-3, continues in bits 4-5 and start tickets in bits 8-9. For example, 8000 tickets with
// continues byte 0 give 2 | 1 << 4.
uint16_t briskoOptionWord(uint16_t word, int tickets, const uint8_t *options) {
    static constexpr int kTickets[4] = {5000, 3000, 8000, 12000};
    static constexpr uint16_t kContinues[4] = {1, 2, 0, 3};
    static constexpr uint16_t kStartTickets[4] = {1, 0, 2, 3};
    auto pick = [](const uint16_t *list, uint8_t index) { return index < 4 ? list[index] : list[0]; };
    const uint8_t startTickets = options ? options[0] : 0;
    const uint8_t timer = options ? options[1] : 0;
    const uint8_t continues = options ? options[2] : 0;
    const uint16_t ticketIndex =
        static_cast<uint16_t>(std::find(kTickets, kTickets + 4, tickets) - kTickets) & 3; // 4 (absent) -> 0
    word = static_cast<uint16_t>(word & ~0x033F);
    return static_cast<uint16_t>(word | ticketIndex | (timer & 3) << 2 | pick(kContinues, continues) << 4 |
                                 pick(kStartTickets, startTickets) << 8);
}

BriskoInputSettings::BriskoInputSettings(T11HiscoreTable &store, T11SoundBoardSettings &settings,
                                         T11Board &board, mac65_Brisko &soundBoard)
    : GamePropsT11(store, 16), settings_(settings), board_(board), soundBoard_(soundBoard) {
    store.SetLayout(2, 15);
}

void BriskoInputSettings::ClearInputs() {
    // The coin is saved before it is zeroed, so the next frame can compare against it and add a
    // credit only on a rising edge.
    previousCoin = coin;
    buttonBits = 0;
    spinAdd = 0;
    coin = 0;
}

void BriskoInputSettings::ApplyButtonsAndCoin() {
    board_.SetInputBits(buttonBits, 0x00C0);
    if (coin == 1 && previousCoin == 0)
        soundBoard_.AddCredit();
}

void BriskoInputSettings::WriteInputs() {
    // While gHoldMask is nonzero, the buttons and the coin are not passed on.
    if (gHoldMask == 0)
        ApplyButtonsAndCoin();
}

void BriskoInputSettings::LatchInputs() {
    ClearInputs();
    // The second further-input byte is cleared before the hold check, so it is zeroed even while
    // inputs are held.
    soundBoard_.furtherInputs[1] = 0;
    if (gHoldMask != 0)
        return;
    board_.SetInputBits(buttonBits, 0x00C0);
    soundBoard_.spin = static_cast<int16_t>(soundBoard_.spin + spinAdd);
    if (coin == 1 && previousCoin == 0)
        soundBoard_.AddCredit();
}

void BriskoInputSettings::SetPlayerInput(int player, uint32_t word, const int16_t *x, const int16_t *y) {
    // Only player 0 drives the board.
    if (player != 0)
        return;
    if (word & (1u << 18 | 1u << 4))
        buttonBits |= 0x80;
    if (word & 1u << 31)
        buttonBits |= 0x40;
    // Bit 25 also gives Jump, but only when GetActivePlayers() returns 1, which means the player
    // byte is 0.
    if ((word & 1u << 25) && GetActivePlayers() == 1)
        buttonBits |= 0x40;
    if (word & 1u << 20)
        coin = 1;
    int sx = x ? x[0] : 128;
    int sy = y ? y[0] : 128;
    // Opposite pad directions cancel out. Left alone gives sx = 1, right alone gives 255, and both
    // give 1 + 127 = 128. Up and down work the same way on sy.
    if (word & 0x3C0) { // the pad overrides the stick
        sx = sy = 128;
        if (word & 0x100)
            sx = 1;
        if (word & 0x200)
            sx += 127;
        if (word & 0x040)
            sy -= 127;
        if (word & 0x080)
            sy += 127;
    }
    // The spin is set again on every call from the skater's facing in RAM. Any step the board has
    // not yet read is overwritten.
    soundBoard_.spin = briskoSpinStep(sx, sy, t11PeekWord(board_.cpu, kBriskoFacing));
    soundBoard_.furtherInputs[0] = soundBoard_.furtherInputs[1] = 0;
}

void BriskoInputSettings::ApplySettings(int /*selector*/, int value, int /*zero*/, const uint8_t *options,
                                        int /*zero2*/) {
    settings_.SetOptionWord(
        briskoOptionWord(static_cast<uint16_t>(settings_.GetOptionWord()), value, options));
    settings_.SetSettingIfHigh(11, kT11FreePlay);
}

// The player byte comes from game RAM: a value past the player bits names nobody.
int BriskoInputSettings::GetActivePlayers() {
    // The state is kept for IsInGame as well. Player bytes of 31 and up return 0, which keeps the
    // shift within an int.
    inGameState_ = board_.workRam[kBriskoGameState];
    if (inGameState_ == 4)
        return 0;
    const uint8_t player = board_.workRam[kBriskoPlayer];
    return player < 31 ? 1 << player : 0;
}
