// The PCM ring and its playback thread on the virtual clock with the null sink writing a WAV file.
#include <gtest/gtest.h>

#include <vector>

#include "FilesFixture.h"
#include "framework/sound/PcmOutput.h"
#include "framework/flow/Services.h"
#include "host/Audio.h"

namespace {

// Marks every buffer it mixes with the number of the fill, so the WAV tells which fill was played.
class MarkerGame : public Game {
public:
    void Init() override {}
    void Update() override {}
    void RenderToLayers() override {}
    // Only every step-th sample is written, and left and right take the same value. So the first
    // sample of each mixed buffer holds the fill number that filled it: 1 for the first MixAudio
    // call, 2 for the second, and so on.
    void MixAudio(int16_t *left, int16_t *right, int count, int step) override {
        ++fills;
        for (int k = 0; k < count; ++k)
            left[k * step] = right[k * step] = int16_t(fills);
    }
    int fills = 0;
};

class PcmOutputTest : public FrameworkFilesFixture {
protected:
    // The null sink writes its output to pcm.wav under the fixture root, and the marker game is
    // installed as gGame before each test.
    void SetUp() override {
        FrameworkFilesFixture::SetUp();
        wav = (root / "pcm.wav").string();
        host::hostOptionsForTest().headless = true;
        host::hostOptionsForTest().wavPath = wav;
        gGame = &game;
        framework->paused = 0;
        framework->gameEnded = 0;
    }
    void TearDown() override {
        // gGame is cleared before the base teardown, so the global never points at this fixture's
        // game after it is gone.
        gGame = nullptr;
        FrameworkFilesFixture::TearDown();
    }
    // The markers of the frames in the WAV file, one per buffer.
    std::vector<int> playedMarkers() {
        std::vector<uint8_t> bytes = testkit::readFile(wav);
        std::vector<int> markers;
        // A 44-byte header precedes the samples, and each frame takes 4 bytes (two 16-bit
        // channels). Stepping 4 * kPcmFrames bytes therefore reads the first left sample of each
        // buffer as a little-endian int16.
        for (size_t at = 44; at + 4 <= bytes.size(); at += 4 * kPcmFrames)
            markers.push_back(int16_t(bytes[at] | bytes[at + 1] << 8));
        return markers;
    }
    MarkerGame game;
    std::string wav;
};

TEST_F(PcmOutputTest, RingPlaysEveryFillInOrderAfterTheFirst) {
    int fillsFirst = 0, fillsAgain = 0;
    host::AudioStats stats;
    runOnMainThread([&] {
        // Before PCM_Setup there is no ring, so this update must not call MixAudio.
        fwUpdateSound(); // before set-up there is nothing to fill
        EXPECT_EQ(game.fills, 0);
        ASSERT_EQ(PCM_Setup(), 1);
        // The first update after set-up fills all three ring buffers, which is why fillsFirst is
        // expected to be 3.
        fwUpdateSound();
        fillsFirst = game.fills;
        fwUpdateSound();
        fillsAgain = game.fills - fillsFirst;
        for (int frame = 0; frame < 60; ++frame) {
            // Each vertical blank advances the virtual clock by a frame, letting the playback
            // thread take buffers that the next update refills.
            host::hostWaitVblank();
            fwUpdateSound();
        }
        stats = host::hostAudioStats();
        PCM_Cleanup();
    });
    EXPECT_EQ(fillsFirst, 3);
    EXPECT_EQ(fillsAgain, 0) << "all three buffers full: nothing is mixed";
    std::vector<int> markers = playedMarkers();
    ASSERT_GT(markers.size(), 15u);
    // Fill 1 went into buffer 0, which is released unplayed, so the WAV starts with marker 2. Each
    // later buffer must be exactly one fill higher, so no buffer is skipped or repeated.
    EXPECT_EQ(markers[0], 2) << "buffer 0 of the first fill is released unplayed";
    for (size_t i = 1; i < markers.size(); ++i)
        EXPECT_EQ(markers[i], markers[i - 1] + 1) << "buffer " << i;
    EXPECT_EQ(stats.underruns, 0u);
    // One second of frames at 60 Hz: the output kept pace with the clock.
    EXPECT_NEAR(double(stats.framesPlayed), 44100.0, 2.0 * kPcmFrames);
}

TEST_F(PcmOutputTest, MuteReleasesBuffersUnplayed) {
    uint64_t beforeMute = 0, afterMute = 0, end = 0;
    int fillsWhileMuted = 0;
    runOnMainThread([&] {
        ASSERT_EQ(PCM_Setup(), 1);
        for (int frame = 0; frame < 20; ++frame) {
            fwUpdateSound();
            host::hostWaitVblank();
        }
        beforeMute = host::hostAudioStats().framesPlayed;
        // Muting starts after 20 frames of normal output, so beforeMute already counts played
        // frames.
        framework->pcmMute = 1;
        const int fills = game.fills;
        for (int frame = 0; frame < 30; ++frame) {
            fwUpdateSound();
            host::hostWaitVblank();
        }
        fillsWhileMuted = game.fills - fills;
        afterMute = host::hostAudioStats().framesPlayed;
        framework->pcmMute = 0;
        for (int frame = 0; frame < 20; ++frame) {
            fwUpdateSound();
            host::hostWaitVblank();
        }
        end = host::hostAudioStats().framesPlayed;
        PCM_Cleanup();
        framework->pcmMute = 0;
    });
    EXPECT_GT(fillsWhileMuted, 20) << "the mix keeps running while muted";
    // Only the buffer the playback thread had already taken may still play once the mute is set.
    EXPECT_LE(afterMute - beforeMute, uint64_t(kPcmFrames)) << "at most the buffer taken before the mute";
    EXPECT_GT(end, afterMute) << "clearing the flag resumes the output";
}

TEST_F(PcmOutputTest, DryRingWaitsAndResumes) {
    host::AudioStats stats;
    runOnMainThread([&] {
        ASSERT_EQ(PCM_Setup(), 1);
        for (int frame = 0; frame < 10; ++frame) {
            fwUpdateSound();
            host::hostWaitVblank();
        }
        // The half-second delay without fillling lets the ring run dry; exactly one underrun must
        // be counted.
        host::hostDelay(500000); // a long load: nothing is filled
        for (int frame = 0; frame < 10; ++frame) {
            fwUpdateSound();
            host::hostWaitVblank();
        }
        stats = host::hostAudioStats();
        PCM_Cleanup();
    });
    EXPECT_EQ(stats.underruns, 1u) << "the output ran dry once and came back";
    std::vector<int> markers = playedMarkers();
    // After the output resumes, markers still rise by one, so the underrun did not replay a stale
    // buffer.
    for (size_t i = 1; i < markers.size(); ++i)
        EXPECT_EQ(markers[i], markers[i - 1] + 1) << "no buffer is played twice, at " << i;
}

} // namespace
