// The engine voices: the gear model's trace under repeated accelerates, the frequency formula, drop and
// restart, and a seeded fuzz of random actions that must keep every table read inside its table; the
// voice calls reaching the player.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "games/ald/AldEngineVoice.h"
#include "games/ald/AldSound.h"

namespace {

struct FrequencyLog : AldVoiceOutput {
    std::vector<int> hz;
    void SetEngineFrequency(int, int h) override { hz.push_back(h); }
};

// Ticks until the voice has acted on what is pending (at most 200 ticks).
void RunUntilIdle(AldEngineVoice &v, FrequencyLog &out) {
    for (int i = 0; i < 200 && v.pending != AldEngineVoice::kNone; ++i)
        v.Tick(out, 0);
}

} // namespace

TEST(AldEngine, RepeatedAcceleratesClimbThroughTheGears) {
    AldEngineVoice v;
    v.call = 250;
    v.Reset();
    FrequencyLog out;
    struct Step {
        int speed, gear;
    };
    std::vector<Step> trace;
    // The top gear's steps shrink to 1/64 of a unit: 1,500 accelerates reach the top and stay there.
    for (int i = 0; i < 1500; ++i) {
        v.pending = AldEngineVoice::kAccelerate;
        RunUntilIdle(v, out);
        trace.push_back({v.Speed(), v.gear});
        ASSERT_LE(v.Speed(), 35) << "accelerate " << i;
    }
    // Gear 0 climbs until it passes 25, then gear 1 starts at 14 and, after passing 19, gear 2 at 12.
    int firstGear1 = -1, firstGear2 = -1;
    for (size_t i = 0; i < trace.size(); ++i) {
        if (firstGear1 < 0 && trace[i].gear == 1)
            firstGear1 = int(i);
        if (firstGear2 < 0 && trace[i].gear == 2)
            firstGear2 = int(i);
    }
    ASSERT_GT(firstGear1, 0);
    ASSERT_GT(firstGear2, firstGear1);
    EXPECT_EQ(trace[size_t(firstGear1)].speed, 14);
    EXPECT_GE(trace[size_t(firstGear1) - 1].speed, 24);
    EXPECT_EQ(trace[size_t(firstGear2)].speed, 12);
    EXPECT_GE(trace[size_t(firstGear2) - 1].speed, 18);
    for (int i = 0; i < firstGear1; ++i)
        EXPECT_LE(trace[size_t(i)].speed, 25);
    EXPECT_EQ(trace.back().speed, 35);
    EXPECT_EQ(v.tableFaults, 0);
    // The shift sets the frequency of the speed it passed before that of the new gear.
    EXPECT_GT(out.hz.size(), 120u);
}

TEST(AldEngine, FrequencyFormulaAndRates) {
    EXPECT_EQ(AldEngineVoice::Frequency(0, 0), 23152); // (22 x 11025 + 220500) / 20
    EXPECT_EQ(AldEngineVoice::Frequency(35, 5), (60 * 11025 + 220500) / 20);
    struct Case {
        int gear;
        AldEngineVoice::Pending action;
        int rate;
    } cases[] = {{0, AldEngineVoice::kAccelerate, 24}, {1, AldEngineVoice::kAccelerate, 12},
                 {2, AldEngineVoice::kAccelerate, 6},  {0, AldEngineVoice::kDecelerate, 22},
                 {1, AldEngineVoice::kDecelerate, 16}, {2, AldEngineVoice::kDecelerate, 16}};
    for (const Case &c : cases) {
        AldEngineVoice v;
        v.gear = uint8_t(c.gear);
        v.SetSpeed(c.gear == 0 ? 5 : c.gear == 1 ? 16 : 20);
        v.pending = c.action;
        FrequencyLog out;
        v.Tick(out, 0);
        EXPECT_EQ(v.rate, c.rate) << "gear " << c.gear << " action " << int(c.action);
        EXPECT_EQ(v.countdown, kAldVoiceReload);
    }
}

TEST(AldEngine, IdleVoiceReissuesItsFrequencyEvery139OverRateTicks) {
    AldEngineVoice v;
    v.Reset();
    v.countdown = kAldVoiceReload;
    FrequencyLog out;
    for (int i = 0; i < 9 * 4; ++i)
        v.Tick(out, 0);
    EXPECT_EQ(out.hz, std::vector<int>(4, 23152)); // rate 16: every ceil(139 / 16) = 9 ticks
    v.rate = 0;                                    // counts as 1
    v.countdown = 2;
    v.Tick(out, 0);
    v.Tick(out, 0);
    EXPECT_EQ(out.hz.size(), 5u);
}

TEST(AldEngine, DropAndRestart) {
    AldEngineVoice v;
    v.Reset();
    v.gear = 2;
    v.SetSpeed(13);
    v.mode = AldEngineVoice::kDrop;
    FrequencyLog out;
    v.Tick(out, 5);
    EXPECT_EQ(v.Speed(), 9);
    EXPECT_EQ(v.gear, 0); // below 12 in gear 2
    EXPECT_EQ(v.mode, AldEngineVoice::kNormal);

    v.SetSpeed(22);
    v.gear = 0;
    v.mode = AldEngineVoice::kRestart;
    v.countdown = 1; // the step after the drop's pitch update
    v.Tick(out, 6);
    EXPECT_EQ(v.variant, 6);
    EXPECT_EQ(v.gear, 2); // restarted in gear 1 above 19: shifted up
    EXPECT_EQ(v.Speed(), 12);
    EXPECT_EQ(out.hz.back(), AldEngineVoice::Frequency(12, 6));
}

TEST(AldEngine, SeededRandomActionsStayInsideTheTables) {
    std::mt19937 rng(1234);
    AldEngineVoice v;
    v.Reset();
    FrequencyLog out;
    for (int i = 0; i < 200000; ++i) {
        switch (rng() % 8) {
        case 0:
            v.Reset();
            break;
        case 1:
            v.pending = AldEngineVoice::kAccelerate;
            break;
        case 2:
            v.pending = AldEngineVoice::kDecelerate;
            break;
        case 3:
            v.mode = AldEngineVoice::kRestart;
            break;
        case 4:
            v.mode = AldEngineVoice::kDrop;
            break;
        default:
            v.Tick(out, int(rng() & 7));
            break;
        }
        ASSERT_GE(v.Speed(), 0) << "step " << i;
        ASSERT_LE(v.Speed(), 35) << "step " << i;
    }
    EXPECT_EQ(v.tableFaults, 0);
}

TEST(AldEngine, VoiceCallsReachTheEngineChannels) {
    SoundZPH sound;
    sound.LoadSoundTable();
    sound.voices[1].SetSpeed(20);
    sound.PlayCall(72); // start voice 1: reset
    EXPECT_EQ(sound.voices[1].Speed(), 0);
    sound.PlayCall(73);
    EXPECT_EQ(sound.voices[1].pending, AldEngineVoice::kAccelerate);
    sound.PlayCall(74);
    EXPECT_EQ(sound.voices[1].pending, AldEngineVoice::kDecelerate);
    sound.PlayCall(81); // drop of voice 2
    EXPECT_EQ(sound.voices[2].mode, AldEngineVoice::kDrop);
    sound.PlayCall(94); // restart of voice 0
    EXPECT_EQ(sound.voices[0].mode, AldEngineVoice::kRestart);
    sound.voices[0].gear = 2;
    sound.PlayCall(71); // stop voice 0: reset
    EXPECT_EQ(sound.voices[0].gear, 0);
    EXPECT_EQ(sound.voices[0].mode, AldEngineVoice::kNormal);
    sound.voices[2].gear = 1;
    sound.PlayCall(5); // the sound object's reset resets the voices too
    EXPECT_EQ(sound.voices[2].gear, 0);
    EXPECT_EQ(sound.voices[2].mode, AldEngineVoice::kNormal);
}

TEST(AldEngine, AFailedMusicStreamStaysTheMusicChannelAndIsSafe) {
    SoundZPH sound; // no archive is open: every stream fails to open
    sound.LoadSoundTable();
    sound.Channel(40)->streaming = true; // as a stream stopped without its buffer given back leaves it
    sound.PlayCall(40);
    ASSERT_EQ(sound.music, sound.Channel(40));
    EXPECT_FALSE(sound.music->IsStreamActive());
    sound.PlayCall(41); // fade it
    for (int i = 0; i < 100; ++i)
        sound.Update();
    sound.PlayCall(42); // another tune over it
    sound.PlayCall(62); // stop the music channel
    EXPECT_EQ(sound.music, nullptr);
}
