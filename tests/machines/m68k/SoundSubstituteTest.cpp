// The sound-processor substitute: its replies to the main CPU, coin counters and reset line.
#include <gtest/gtest.h>

#include "machines/m68k/SoundSubstitute.h"

namespace {

struct Hooks : SoundBoardHooks {
    int ready = 0, replies = 0, asked = 0;
    int GetSoundReady() override { return ++asked, ready; }
    void SetSoundReady(int on) override { ready = on; }
    void PostSoundReply() override { ++replies; }
};

TEST(SoundSubstitute, Replies) {
    Hooks hooks;
    machine6502 sound(hooks, nullptr);
    EXPECT_EQ(sound.ReadReply(), 0xFF); // held in reset until the first command
    struct Step {
        int command; // -1: read only
        int reply;
    } steps[] = {{0x10, 0xAA}, {-1, 0xAA}, {7, 0}, {-1, 0}, {3, 0}, {0x22, 0xAA}};
    for (const Step &s : steps) {
        if (s.command >= 0)
            sound.WriteCommand(uint8_t(s.command));
        EXPECT_EQ(sound.ReadReply(), s.reply) << s.command;
    }
    EXPECT_EQ(hooks.replies, 2); // commands 7 and 3 post a reply, the others play
    EXPECT_EQ(hooks.asked, 4);
    // Coins: counted per slot, saturating at 3, answered once after command 3.
    sound.AddCoins(1, 0);
    sound.AddCoins(5, 1);
    sound.AddCoins(2, 3);
    sound.AddCoins(2, 3);
    sound.AddCoins(1, 4); // no such slot
    sound.WriteCommand(3);
    EXPECT_EQ(sound.ReadReply(), 0x01 | 0x0C | 0xC0);
    EXPECT_EQ(sound.ReadReply(), 0);
}

TEST(SoundSubstitute, ResetLineResetsOnlyOnAChangeToNonZero) {
    Hooks hooks;
    machine6502 sound(hooks, nullptr);
    sound.WriteCommand(0x10);
    sound.SetResetLine(1);
    EXPECT_EQ(sound.state, machine6502::kHeldInReset);
    EXPECT_EQ(hooks.ready, 1);
    EXPECT_EQ(hooks.replies, 1);
    sound.WriteCommand(0x10);
    sound.SetResetLine(1); // the same value: no second reset
    EXPECT_EQ(sound.state, 0x10);
    sound.SetResetLine(0);
    EXPECT_EQ(hooks.replies, 1);
}

} // namespace
