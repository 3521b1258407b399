// ALD's inputs, settings and active players.
#include "games/ald/AldInputs.h"

#include <algorithm>
#include <cstdio>

#include "games/ald/AldSoundBoard.h"
#include "games/ald/AldTables.h"

// Difficulty, drones and wrenches come from record bytes 3-5, all 0 when record is null.
// Difficulty and drones are masked to two bits each and go into bits 0-1 and 2-3. Wrenches is
// replaced by its position in the four-entry kAldWrenches list, placed in bits 4-5; a value not in
// the list gives position 4, which &3 turns into 0. Bits 6 and up of word are kept. Example: a
// wrenches value at position 1 gives low bits 0x10.
uint16_t aldOptionWord(uint16_t word, const uint8_t *record) {
    const int difficulty = record ? record[3] : 0;
    const int drones = record ? record[4] : 0;
    const int wrenches = record ? record[5] : 0;
    const int w = static_cast<int>(std::find(kAldWrenches, kAldWrenches + 4, wrenches) - kAldWrenches) & 3;
    return static_cast<uint16_t>((word & ~0x3F) | (difficulty & 3) | (drones & 3) << 2 | w << 4);
}

AldInputSettings::AldInputSettings(T11HiscoreTable &store, T11SoundBoardSettings &settings, T11Board &board,
                                   mac65_ZPH &soundBoard)
    : GamePropsT11(store, 0), settings_(settings), board_(board), soundBoard_(soundBoard) {
    // The cartridge sets the layout ALD runs with (one table of 30) when it loads.
    store.SetLayout(2, 15);
}

void AldInputSettings::LatchInputs() {
    // Clearing zeroes the step, pedal and start but not lastStep, so the write still sends the
    // last wheel step and a released pedal byte of 255.
    ClearInputs();
    WriteInputs();
}

void AldInputSettings::ClearInputs() {
    for (AldWheelInput &w : wheel) {
        w.step = 0;
        w.pedal = 0;
        w.start = 0;
    }
    switchWord = 0;
}

void AldInputSettings::SetPlayerInput(int player, uint32_t word, const int16_t *x, const int16_t *y) {
    // Out-of-range players are ignored. A null x means centred steering and a null y means pedal
    // 0.
    if (player < 0 || player >= kAldPlayers)
        return;
    AldWheelInput &w = wheel[player];
    const int steer = x ? x[0] : kAldSteeringCentre;
    w.pedal = y ? y[0] : 0;
    w.step = steering[player].Step(steer, analogSteering[player]);
    w.start = (word & kAldStartButton) ? 1 : 0;
    // START holds the pedal at 255 in every game state except 3.
    if (w.start && board_.workRam[kAldGameState] != 3)
        w.pedal = 255;
    w.pedal = std::clamp(w.pedal, 0, 255);
    // The step adds into wheelPosition and is kept in lastStep for WriteInputs, then cleared.
    w.wheelPosition += w.step;
    w.lastStep = w.step;
    w.step = 0;
}

void AldInputSettings::WriteInputs() {
    // Player 0's START sets 0x80 and player 1's sets 0x40; the word's other bits are kept. The
    // board takes only the bits in kAldSwitchMask.
    switchWord = static_cast<uint16_t>((switchWord & ~0xC0) | (wheel[1].start ? 0x40 : 0) |
                                       (wheel[0].start ? 0x80 : 0));
    board_.SetInputBits(switchWord, kAldSwitchMask);
    for (int p = 0; p < kAldPlayers; ++p) {
        soundBoard_.SetWheelStep(p, wheel[p].lastStep);
        // The pedal byte is inverted: full pedal 255 is written as 0.
        board_.SetInputMuxByte(p, static_cast<uint8_t>(255 - wheel[p].pedal));
    }
}

void AldInputSettings::ApplySettings(int /*selector*/, int /*value*/, int /*zero*/, const uint8_t *options,
                                     int /*zero2*/) {
    // The board's current option word keeps its upper bits; only the low six come from the record.
    const uint16_t word = aldOptionWord(static_cast<uint16_t>(settings_.GetOptionWord()), options);
    if (log) {
        char line[32];
        std::snprintf(line, sizeof line, "Low level SETOPTIONS %04x\n", unsigned(word));
        log(line);
    }
    settings_.SetOptionWord(word);
    settings_.SetSettingIfHigh(11, kAldCoinSetting);
}

// Returns a bit per car. States 2 or 12 with aux 0 read the three playing flags. State 6, or 2/12
// with aux set, keep the last mask but drop car 0 or car 1 once its out flag is set. States 3-10
// other than 6 read the playing flags. Any other state gives 0. Example: last mask 3 and car 1 out
// in state 6 gives 1.
int AldInputSettings::GetActivePlayers() {
    const uint8_t *ram = board_.workRam.data();
    const int state = ram[kAldGameState];
    const int aux = ram[kAldGameAux];
    auto playing = [&] {
        int mask = 0;
        for (int p = 0; p < 3; ++p)
            if (ram[kAldCarsPlaying + p])
                mask |= 1 << p;
        return mask;
    };
    auto dropOuts = [&](int mask) {
        if (ram[kAldCarsOut])
            mask &= ~1;
        if (ram[kAldCarsOut + 1])
            mask &= ~2;
        return mask;
    };
    int result = 0;
    if ((state == 2 || state == 12) && aux == 0)
        result = playing();
    else if (state == 6 || state == 2 || state == 12)
        result = dropOuts(previousActive_);
    else if (state >= 3 && state <= 10)
        result = playing();
    previousActive_ = result;
    return result;
}

int AldInputSettings::IsInGame() {
    const int state = board_.workRam[kAldGameState];
    return (state == 6 || state == 12) ? 1 : 0;
}

int AldInputSettings::GetHighScoreEntry(int, int, const uint8_t *, int32_t *score, char *name) {
    // Always reports no entry: score -1, empty name, result -1.
    if (score)
        *score = -1;
    if (name)
        name[0] = 0;
    return -1;
}

void AldInputSettings::ResetHighScoreTable(int) {
    // Each default goes into table 0 at its own position, in order.
    for (int i = 0; i < kAldHiscoreEntries; ++i)
        store_.InsertAt(0, i, kAldHiscoreDefaults[size_t(i)]);
}
