// The framework's audio callback: the Game's mix while it runs, otherwise silence with the UI clip.
#include <gtest/gtest.h>

#include <vector>

#include "FilesFixture.h"
#include "framework/files/ResourceArchive.h"
#include "framework/files/UiResources.h"
#include "framework/sound/PcmOutput.h"

namespace {

std::vector<uint8_t> pcmBytes(const std::vector<int16_t> &samples) {
    std::vector<uint8_t> b(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        b[2 * i] = uint8_t(samples[i]);
        b[2 * i + 1] = uint8_t(uint16_t(samples[i]) >> 8);
    }
    return b;
}

class ToneGame : public Game {
public:
    void Init() override {}
    void Update() override {}
    void RenderToLayers() override {}
    void MixAudio(int16_t *left, int16_t *, int count, int step) override {
        for (int k = 0; k < count; ++k)
            left[k * step] = 7;
    }
};

class UiSoundTest : public FrameworkFilesFixture {
protected:
    void SetUp() override {
        FrameworkFilesFixture::SetUp();
        std::vector<int16_t> ramp, flat(50, 1000), stereo;
        for (int i = 0; i < 40; ++i)
            ramp.push_back(int16_t((i + 1) * 100));
        for (int i = 0; i < 10; ++i)
            stereo.insert(stereo.end(), {-30000, -5000});
        for (int i = 0; i < 10; ++i)
            stereo.insert(stereo.end(), {30000, 5000});
        testkit::writeSrArchive(discFile("UI.SR"), {
                                                       {"backbutton.wav", pcmBytes(ramp), 1, 22050, 16},
                                                       {"popup.wav", pcmBytes(flat), 1, 44100, 16},
                                                       {"selectbutton.wav", pcmBytes(stereo), 2, 44100, 16},
                                                       {"scroll.wav", pcmBytes(flat), 1, 0, 16},
                                                   });
        LoadUiResources();
        framework->exitRequested = 0;
        framework->paused = 1;
    }
    void TearDown() override {
        gGame = nullptr;
        FrameworkFilesFixture::TearDown();
    }
    // Mixes `count` interleaved frames into a buffer that starts out full of noise.
    std::vector<int16_t> mix(int count) {
        std::vector<int16_t> out(size_t(count) * 2, int16_t(0x1234));
        framework->MixAudio(out.data(), out.data() + 1, count, 2);
        return out;
    }
};

TEST_F(UiSoundTest, PausedWithoutClipIsSilence) {
    for (int16_t v : mix(64))
        EXPECT_EQ(v, 0);
}

TEST_F(UiSoundTest, HalfRateMonoClipAdvancesEverySecondSample) {
    framework->PlayUiSound(kUiBackButtonClip);
    std::vector<int16_t> out = mix(100);
    for (int k = 0; k < 80; ++k) {
        EXPECT_EQ(out[2 * k], (k / 2 + 1) * 100) << k;
        EXPECT_EQ(out[2 * k + 1], (k / 2 + 1) * 100) << k;
    }
    EXPECT_EQ(out[160], 0);
    EXPECT_EQ(framework->uiClip, -1);
}

TEST_F(UiSoundTest, ClipOfHundredBytesPlaysFiftySamplesAndEnds) {
    framework->PlayUiSound(kUiPopupClip);
    std::vector<int16_t> out = mix(30);
    EXPECT_EQ(framework->uiClip, kUiPopupClip) << "still playing after 30";
    out = mix(30);
    EXPECT_EQ(out[2 * 19], 1000);
    EXPECT_EQ(out[2 * 20], 0);
    EXPECT_EQ(framework->uiClip, -1);
}

TEST_F(UiSoundTest, SumsSaturate) {
    framework->PlayUiSound(kUiSelectButtonClip);
    // One output for both sides: each frame's left and right values land on the same sample.
    std::vector<int16_t> out(20, int16_t(0x1234));
    framework->MixAudio(out.data(), out.data(), 20, 1);
    EXPECT_EQ(out[0], -32768) << "-30,000 + -5,000";
    EXPECT_EQ(out[19], 32767) << "30,000 + 5,000";
}

TEST_F(UiSoundTest, NewClipRestartsAtOnce) {
    framework->PlayUiSound(kUiBackButtonClip);
    mix(10);
    framework->PlayUiSound(kUiBackButtonClip);
    EXPECT_EQ(mix(1)[0], 100);
    framework->PlayUiSound(kUiPopupClip);
    EXPECT_EQ(mix(1)[0], 1000);
}

TEST_F(UiSoundTest, SilentAfterTheExitRequest) {
    framework->PlayUiSound(kUiPopupClip);
    framework->exitRequested = 1;
    for (int16_t v : mix(16))
        EXPECT_EQ(v, 0);
}

TEST_F(UiSoundTest, ClipWithoutUsableRateIsDropped) {
    framework->PlayUiSound(kUiScrollClip);
    for (int16_t v : mix(16))
        EXPECT_EQ(v, 0);
    EXPECT_EQ(framework->uiClip, -1) << "a rate of 0 would never reach the clip's end";
}

TEST_F(UiSoundTest, ClipPlaysItsLengthAtEveryRateThatAdvances) {
    // 50 mono samples last 50 x 44,100 / rate output samples; fast clips are stepped through, not refused.
    // The fraction of a sample starts afresh with every call, so a slow clip moves by whole samples a call:
    // in calls of 2,048 frames, as the PCM output makes them, 22 Hz moves one sample a call (after 2,005
    // frames, so the last sample ends inside the 50th call) and 20 Hz none.
    struct Case {
        int32_t rate;
        int frames; // frames a call
        int calls;
        int played; // output samples that carry the clip (0: refused)
    };
    const Case cases[] = {{44100, 64, 1, 50},    {48001, 64, 1, 46},
                          {88200, 64, 1, 25},    {96000, 64, 1, 23},
                          {192000, 64, 1, 12},   {22, kPcmFrames, 51, 49 * kPcmFrames + 2005},
                          {20, kPcmFrames, 1, 0}};
    for (const Case &c : cases) {
        srCloseArchive(); // the clip is read again from the rewritten archive
        testkit::writeSrArchive(discFile("UI.SR"),
                                {{"scroll.wav", pcmBytes(std::vector<int16_t>(50, 1000)), 1, c.rate, 16}});
        LoadUiResources();
        framework->PlayUiSound(kUiScrollClip);
        std::vector<int16_t> out;
        for (int call = 0; call < c.calls; ++call) {
            const std::vector<int16_t> part = mix(c.frames);
            out.insert(out.end(), part.begin(), part.end());
        }
        const int total = c.calls * c.frames;
        int played = 0;
        while (played < total && out[2 * size_t(played)] == 1000)
            ++played;
        EXPECT_EQ(played, c.played) << "rate " << c.rate;
        ASSERT_LT(played, total) << "rate " << c.rate;
        EXPECT_EQ(out[2 * size_t(played)], 0) << "rate " << c.rate << ": silence after the clip";
        EXPECT_EQ(framework->uiClip, -1) << "rate " << c.rate << ": the clip has ended";
    }
}

TEST_F(UiSoundTest, RunningGameMixesItself) {
    ToneGame game;
    gGame = &game;
    framework->PlayUiSound(kUiPopupClip);
    framework->paused = 0;
    std::vector<int16_t> out = mix(8);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[1], 0x1234) << "the game's mix is all there is";
    EXPECT_EQ(framework->uiClip, kUiPopupClip) << "the clip waits while the game runs";
    framework->paused = 1;
    EXPECT_EQ(mix(1)[0], 1000) << "and resumes where it was";
}

} // namespace
