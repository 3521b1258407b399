/*
 * Stands in for a board's sound processor. The last command written becomes the state, and
 * ReadReply answers from it: the packed coin counters for the coin command, 0 for status, and 0xFF
 * while held in reset. Any other state answers kIdleReply. Other commands go to the sample player.
 */
#include "SoundSubstitute.h"

#include "framework/sound/SoundCall.h"

namespace {
constexpr uint8_t kCommandCoins = 3;
constexpr uint8_t kCommandStatus = 7;
constexpr int kIdleReply = 0xAA;
} // namespace

void machine6502::SetResetLine(int line) {
    // Only a change of the line acts, and any nonzero level resets.
    if (line == resetLine)
        return;
    resetLine = line;
    if (line != 0)
        Reset();
}

void machine6502::Reset() {
    state = kHeldInReset;
    board.SetSoundReady(1);
    board.PostSoundReply();
}

void machine6502::WriteCommand(uint8_t command) {
    board.GetSoundReady();
    state = command;
    replyPending = 0;
    // The coin and status commands post a reply instead of playing a call.
    if (command == kCommandCoins || command == kCommandStatus) {
        board.PostSoundReply();
        return;
    }
    PlayCommand(command);
}

int machine6502::ReadReply() {
    board.SetSoundReady(0);
    switch (state) {
    case kCommandStatus:
        return 0;
    case kCommandCoins: {
        const int coins = coinCounters;
        // Reading the coin reply clears all four counters at once.
        coinCounters = 0;
        return coins;
    }
    case kHeldInReset:
        return 0xFF;
    default:
        return kIdleReply;
    }
}

void machine6502::AddCoins(int count, int slot) {
    if (slot < 0 || slot > 3 || count <= 0)
        return;
    // Slot s occupies bits 2s and 2s+1. For example, slot 1 holding 2, plus 3 coins, saturates at
    // 3.
    const int shift = 2 * slot;
    int counter = (coinCounters >> shift) & 3;
    counter = counter + count > 3 ? 3 : counter + count;
    coinCounters = uint8_t((coinCounters & ~(3 << shift)) | counter << shift);
}

void machine6502::PlayCommand(uint8_t command) {
    if (player)
        player->PlayCall(command);
}

void machine6502::Tick() {
    if (player)
        player->Update();
}

void machine6502::LoadSamples() {
    if (player)
        player->LoadSoundTable();
}

void machine6502::StopSound() {
    for (int n = 0; player && n < player->ChannelCount(); ++n)
        player->Stop(n);
}
