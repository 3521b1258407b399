// The software mixer on small synthetic buffers: exact output samples for volume, routing, frequency,
// looping, ADPCM, saturation, the voice limit, notifications and the output checks.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "framework/sound/SoundBuild.h"
#include "framework/sound/SoundMixer.h"

namespace {

// Interleaved stereo output of 256 frames, prefilled with 0x5A5A so a sample the mixer never wrote
// differs from a written zero; L and R read frame f's left and right sample. The 16-byte alignment
// is what the aligned output case relies on: an offset of 2 samples moves the start 4 bytes off
// it.
struct Output {
    alignas(16) int16_t samples[2 * 256];
    Output() { std::fill(std::begin(samples), std::end(samples), int16_t(0x5A5A)); }
    int16_t L(int f) const { return samples[2 * f]; }
    int16_t R(int f) const { return samples[2 * f + 1]; }
};

// A 16-bit PCM format in which only the rate and channel count vary; nBlockAlign stays 2 for
// stereo too. The byte rate is channels × rate × 2, for example 2 × 44,100 × 2 = 176,400.
WAVEFORMATEX pcm(int channels, int rate) {
    WAVEFORMATEX f;
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = uint16_t(channels);
    f.nSamplesPerSec = uint32_t(rate);
    f.nBlockAlign = 2;
    f.wBitsPerSample = 16;
    f.nAvgBytesPerSec = uint32_t(channels * rate * 2);
    return f;
}

// Sample data as the channels keep it: little-endian bytes with two spare bytes.
std::vector<uint8_t> bytesOf(const std::vector<int16_t> &samples) {
    // Two bytes per sample plus two spare zero bytes, low byte first: -1000 is 0xFC18 as uint16,
    // stored as 0x18 then 0xFC, and three samples give 8 bytes.
    std::vector<uint8_t> b(samples.size() * 2 + 2, 0);
    for (size_t i = 0; i < samples.size(); ++i) {
        b[2 * i] = uint8_t(samples[i]);
        b[2 * i + 1] = uint8_t(uint16_t(samples[i]) >> 8);
    }
    return b;
}

// Each test starts from the VX build with an initialised, enabled mixer and no playing voices, and
// ends with the voices stopped and the VX build put back, since FullVoiceTableStealsNothing
// switches builds.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        soundSetBuild(kSoundBuildVX);
        HXSound::Initialize();
        HXSound::StopAllVoices();
        HXSound::Enable(true);
    }
    void TearDown() override {
        HXSound::StopAllVoices();
        soundSetBuild(kSoundBuildVX);
    }
    // Keeps a heap copy of the bytes in data so the pointer handed to CreateBuffer stays valid for
    // the fixture's life; size is passed on its own, so the copy may hold more bytes than the
    // buffer uses. A refused format yields null, which callers assert against.
    DIRECTSOUNDBUFFER *make(const WAVEFORMATEX &f, const std::vector<uint8_t> &bytes, uint32_t size) {
        data.push_back(std::make_unique<std::vector<uint8_t>>(bytes));
        buffers.push_back(HXSound::CreateBuffer(&f, size, data.back()->data()));
        return buffers.back().get();
    }
    DIRECTSOUNDBUFFER *make(const WAVEFORMATEX &f, const std::vector<int16_t> &samples) {
        // The size counts only the samples at 2 bytes each, so the two spare bytes from bytesOf
        // lie outside the buffer.
        return make(f, bytesOf(samples), uint32_t(samples.size() * 2));
    }
    // Declared before buffers, so these copies are destroyed after the buffers that point into
    // them.
    std::vector<std::unique_ptr<std::vector<uint8_t>>> data;
    std::vector<std::unique_ptr<DIRECTSOUNDBUFFER>> buffers;
};

TEST_F(MixerTest, VoicesGiveExactSamples) {
    struct Case {
        const char *what;
        int channels, rate;
        std::vector<int16_t> samples;
        int volume, mask, frequency;
        bool loop;
        std::vector<int16_t> left, right; // first frames of the output
    };
    // Volume is in hundredths of a dB, and mask bit 0 is left and bit 1 is right; frequency 0
    // keeps the format's rate. A mono voice at full volume comes out at half scale on each side:
    // 1000 becomes 500 and 3 becomes 2. At -2400 the gain is 16/256, so 1600 × 16 / 256 = 100,
    // halved to 50. Trailing zeros check that nothing follows the data.
    const std::vector<Case> cases = {
        {"mono at half scale on both sides",
         1,
         44100,
         {1000, -1000, 3},
         0,
         3,
         0,
         false,
         {500, -500, 2, 0},
         {500, -500, 2, 0}},
        {"stereo at full scale", 2, 44100, {1000, -2000, 7, 8}, 0, 3, 0, false, {1000, 7, 0}, {-2000, 8, 0}},
        {"-24 dB gives a gain of 16/256", 1, 44100, {1600, -1600}, -2400, 3, 0, false, {50, -50}, {50, -50}},
        {"silent volume still plays", 1, 44100, {30000, 30000}, -10000, 3, 0, false, {0, 0}, {0, 0}},
        {"left only", 1, 44100, {1000}, 0, 1, 0, false, {500}, {0}},
        {"right only", 1, 44100, {1000}, 0, 2, 0, false, {0}, {500}},
        {"stereo takes the left gain on both sides", 2, 44100, {1000, 1000}, 0, 2, 0, false, {0}, {0}},
        {"22,050 Hz outputs every sample twice",
         1,
         44100,
         {100, 200, 300},
         0,
         3,
         22050,
         false,
         {50, 50, 100, 100, 150, 150, 0},
         {50, 50, 100, 100, 150, 150, 0}},
        {"stereo at 22,050 Hz stays frame-aligned",
         2,
         22050,
         {10, 20, 30, 40},
         0,
         3,
         0,
         false,
         {10, 10, 30, 30, 0},
         {20, 20, 40, 40, 0}},
        {"looping restarts at 0",
         1,
         44100,
         {2, 4, 6},
         0,
         3,
         0,
         true,
         {1, 2, 3, 1, 2, 3, 1, 2},
         {1, 2, 3, 1, 2, 3, 1, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DIRECTSOUNDBUFFER *b = make(pcm(c.channels, c.rate), c.samples);
        ASSERT_NE(b, nullptr);
        b->SetVolume(c.volume);
        b->SetChannelMask(c.mask);
        if (c.frequency)
            b->SetFrequency(c.frequency);
        b->Play(c.loop ? DSBPLAY_LOOPING : 0);
        Output out;
        // Mixes 16 frames: left from samples[0], right from samples[1], 2 samples apart per frame.
        // At 22,050 Hz on 44,100 Hz data the step halves, so each of 100, 200 and 300 is output
        // twice at half scale.
        HXSound::Mix(out.samples, out.samples + 1, 16, 2);
        for (size_t f = 0; f < c.left.size(); ++f) {
            EXPECT_EQ(out.L(int(f)), c.left[f]) << "frame " << f;
            EXPECT_EQ(out.R(int(f)), c.right[f]) << "frame " << f;
        }
        // After 16 frames, a voice that does not loop has used up its data and left the table,
        // while a looping one is still in it.
        uint32_t status = 0;
        b->GetStatus(&status);
        EXPECT_EQ(bool(status & DSBSTATUS_INTABLE), c.loop)
            << "a voice that does not loop ends with its data";
        // Stops the voice so the next case's output holds only its own voice.
        b->Stop();
    }
}

TEST_F(MixerTest, AdpcmDecodesHighNibbleFirst) {
    WAVEFORMATEX f = pcm(1, 44100);
    f.wFormatTag = WAVE_FORMAT_IMA_ADPCM;
    f.wBitsPerSample = 4;
    // Nibble 7 with step 7: 7/4 * 7.5 = 13.125; index 8 gives step 16, nibble 0: + 16/4 * 0.5 = 2.
    DIRECTSOUNDBUFFER *b = make(f, std::vector<uint8_t>{0x70, 0x00, 0x00, 0x00}, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->lengthSamples, 4);
    b->Play(0);
    Output out;
    HXSound::Mix(out.samples, out.samples + 1, 8, 2);
    EXPECT_EQ(out.L(0), 13);
    EXPECT_EQ(out.R(0), 13);
    EXPECT_EQ(out.L(1), 15);
    EXPECT_GT(out.L(2), 15); // nibble 0 still adds half a step
    EXPECT_EQ(out.L(4), 0);  // finished
}

// Two stereo voices at full scale sum to 35,000 and -35,000, which the mix clamps to 32,767 and
// -32,768 instead of wrapping.
TEST_F(MixerTest, MixingSaturates) {
    DIRECTSOUNDBUFFER *a = make(pcm(2, 44100), {30000, -30000});
    DIRECTSOUNDBUFFER *b = make(pcm(2, 44100), {5000, -5000});
    a->Play(0);
    b->Play(0);
    Output out;
    HXSound::Mix(out.samples, out.samples + 1, 4, 2);
    EXPECT_EQ(out.L(0), 32767);
    EXPECT_EQ(out.R(0), -32768);
}

// Starts one voice more than the build allows. The extra voice is refused rather than taking
// another's place, so the first stays in the table. Voice i plays 100 × (i + 1), heard at half
// scale as 50 × (i + 1); with n voices the left sample is 50 × n(n + 1)/2, capped at 32,767.
TEST_F(MixerTest, FullVoiceTableStealsNothing) {
    for (const SoundBuild *build : {&kSoundBuildVX, &kSoundBuildPlain}) {
        SCOPED_TRACE(build->name);
        soundSetBuild(*build);
        std::vector<DIRECTSOUNDBUFFER *> voices;
        for (int i = 0; i <= build->voices; ++i) {
            voices.push_back(make(pcm(1, 44100), {int16_t(100 * (i + 1))}));
            voices.back()->Play(DSBPLAY_LOOPING);
        }
        EXPECT_EQ(HXSound::ActiveVoices(), build->voices);
        uint32_t status = 0;
        voices.back()->GetStatus(&status);
        EXPECT_FALSE(status & DSBSTATUS_INTABLE);
        voices[0]->GetStatus(&status);
        EXPECT_TRUE(status & DSBSTATUS_INTABLE);
        Output out;
        HXSound::Mix(out.samples, out.samples + 1, 4, 2);
        int expected = 0;
        for (int i = 0; i < build->voices; ++i)
            expected += 50 * (i + 1);
        EXPECT_EQ(out.L(0), std::min(expected, 32767)) << "the voice left out is not heard";
        // Empties the table so the next build starts with no voice playing.
        HXSound::StopAllVoices();
    }
}

// Each voice signals its event at position 0. The looping voice has 4 samples and each pass mixes
// 4 frames, so 5 passes give 5 wraps; the silent 2-sample voice ends in the first pass and signals
// once. TakeSignalledEvent gives an index into ids, or a negative value when none is left, so the
// inner loop drains every signal after each pass.
TEST_F(MixerTest, NotificationsSignalAtEveryEndOfData) {
    DIRECTSOUNDBUFFER *looping = make(pcm(1, 44100), {1, 2, 3, 4});
    DIRECTSOUNDBUFFER *silent = make(pcm(1, 44100), {1, 2});
    const int loopEvent = AllocSoundEvent(), silentEvent = AllocSoundEvent();
    ASSERT_GT(loopEvent, 0);
    looping->SetNotificationPositions({0, loopEvent});
    silent->SetNotificationPositions({0, silentEvent});
    silent->SetVolume(-10000);
    looping->Play(DSBPLAY_LOOPING);
    silent->Play(0);
    const int ids[2] = {loopEvent, silentEvent};
    Output out;
    int signals[2] = {0, 0};
    for (int pass = 0; pass < 5; ++pass) {
        HXSound::Mix(out.samples, out.samples + 1, 4, 2);
        for (int i; (i = TakeSignalledEvent(2, ids)) >= 0;)
            ++signals[i];
    }
    EXPECT_EQ(signals[0], 5) << "one wrap per 4 frames";
    EXPECT_EQ(signals[1], 1) << "a voice at -10,000 still reaches its end";
    FreeSoundEvent(loopEvent);
    FreeSoundEvent(silentEvent);
}

TEST_F(MixerTest, OutputChecksAndCallback) {
    // Static because the callback is a lambda without captures; it counts calls to the mix
    // callback.
    static int callbacks;
    callbacks = 0;
    HXSound::SetMixCallback([](int) { return ++callbacks; });
    DIRECTSOUNDBUFFER *b = make(pcm(2, 44100), std::vector<int16_t>(64, 1000));
    b->Play(DSBPLAY_LOOPING);
    // A null left pointer returns before the callback runs, so the count stays 0.
    HXSound::Mix(nullptr, nullptr, 16, 2);
    EXPECT_EQ(callbacks, 0) << "a null left pointer does nothing at all";

    struct Case {
        const char *what;
        int offset, rightOffset, count, step;
        bool written;
    };
    // The looping buffer of 1000s makes the first written left sample 1000. Each refused case
    // keeps the 0x5A5A fill: an offset of 2 samples breaks the 16-byte alignment, a right pointer
    // 2 samples on is not interleaved, 6 frames is not a multiple of 4, and a step of 1 would
    // overlap frames.
    const Case cases[] = {
        {"aligned and interleaved", 0, 1, 8, 2, true},
        {"misaligned", 2, 1, 8, 2, false},
        {"not interleaved", 0, 2, 8, 2, false},
        {"chunk not a multiple of 4", 0, 1, 6, 2, false},
        {"step too small for interleaved frames", 0, 1, 8, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Output out;
        HXSound::Mix(out.samples + c.offset, out.samples + c.offset + c.rightOffset, c.count, c.step);
        EXPECT_EQ(out.samples[c.offset] == 1000, c.written);
        if (!c.written) {
            EXPECT_EQ(out.samples[c.offset], int16_t(0x5A5A)) << "the caller's buffer keeps what it held";
        }
    }
    // The callback ran once for each of the five cases, refused ones included, but not for the
    // null pointer.
    EXPECT_EQ(callbacks, 5);
    // Cleared so later tests mix without it.
    HXSound::SetMixCallback(nullptr);
}

TEST_F(MixerTest, RefusedFormatsAndSizes) {
    struct Case {
        const char *what;
        WAVEFORMATEX format;
        uint32_t bytes;
    };
    WAVEFORMATEX zeroRate = pcm(1, 0), fast = pcm(1, 48001), eightBit = pcm(1, 22050),
                 threeChannels = pcm(3, 22050), adpcmStereo = pcm(2, 22050), atrac = pcm(2, 44100);
    eightBit.wBitsPerSample = 8;
    adpcmStereo.wFormatTag = WAVE_FORMAT_IMA_ADPCM;
    atrac.wFormatTag = 4;
    // Each case must give null: rate 0 or above 48,000, 8 bits, three channels, stereo ADPCM, a
    // tag other than PCM and IMA ADPCM, no bytes, or 0x2000000 bytes. That last size is 2^24
    // 16-bit samples, one past the largest index a 24-bit integer part holds.
    const Case cases[] = {
        {"rate 0", zeroRate, 64},          {"rate above 48,000", fast, 64},
        {"8-bit", eightBit, 64},           {"3 channels", threeChannels, 64},
        {"stereo ADPCM", adpcmStereo, 64}, {"ATRAC", atrac, 64},
        {"empty", pcm(1, 22050), 0},       {"too long for 24.8 positions", pcm(1, 22050), 0x2000000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HXSound::CreateBuffer(&c.format, c.bytes, nullptr), nullptr);
    }
    const WAVEFORMATEX fastest = pcm(1, 48000);
    // 48,000 Hz is the highest rate accepted.
    EXPECT_NE(HXSound::CreateBuffer(&fastest, 64, nullptr), nullptr);
}

TEST_F(MixerTest, GainsFollowVolumeAndMask) {
    DIRECTSOUNDBUFFER *b = make(pcm(1, 44100), {0});
    const struct {
        int volume, mask, left, right;
    } cases[] = {{0, 3, 256, 256}, {-2400, 3, 16, 16}, {-10000, 3, 0, 0}, {-600, 1, 128, 0}, {0, 2, 0, 256}};
    for (const auto &c : cases) {
        b->SetVolume(c.volume);
        b->SetChannelMask(c.mask);
        EXPECT_EQ(b->leftGain, c.left) << c.volume;
        EXPECT_EQ(b->rightGain, c.right) << c.volume;
    }
    b->SetFrequency(22050);
    // The step is 24.8 fixed point with 256 as one source sample per output frame: 22,050 / 44,100
    // × 256 = 128.
    EXPECT_EQ(b->step, 128u);
    EXPECT_EQ(b->SetFrequency(0), DSERR_INVALIDPARAM) << "a step of 0 would never end";
    // The refused frequency leaves the previous step in place.
    EXPECT_EQ(b->step, 128u);
}

} // namespace
