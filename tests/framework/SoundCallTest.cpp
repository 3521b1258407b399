// The sound-call player and its sample channels on a generated archive of tiny samples: a scripted run of
// calls gives the expected mixer calls and, rendered through the null sink, a WAV of a known hash; streams
// reproduce their entry in order; remapped call numbers look down as the fighting games expect.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "FilesFixture.h"
#include "framework/sound/SoundCall.h"
#include "host/Audio.h"
#include "host/Log.h"

namespace {

// Samples are stored little-endian, low byte first, so -2 becomes 0xFE, 0xFF.
std::vector<uint8_t> pcmBytes(const std::vector<int16_t> &samples) {
    std::vector<uint8_t> b(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        b[2 * i] = uint8_t(samples[i]);
        b[2 * i + 1] = uint8_t(uint16_t(samples[i]) >> 8);
    }
    return b;
}

// One sine cycle spans `period` samples and values are rounded, so sample period/4 is exactly
// `amplitude` and sample 0 is 0.
std::vector<int16_t> tone(int count, int period, int amplitude) {
    std::vector<int16_t> s(size_t(count), 0);
    for (int i = 0; i < count; ++i)
        s[size_t(i)] = int16_t(std::lround(amplitude * std::sin(6.283185307179586 * i / period)));
    return s;
}

// The stream's samples: even, never 0, so an offline render at half scale gives them back exactly.
int16_t streamSample(int i) {
    // Values run from 2 to 2000 and repeat every 1000 samples: i = 999 gives 2000 and i = 1000
    // gives 2 again, so halving yields 1 to 1000 with no rounding.
    return int16_t(2 * (i % 1000 + 1));
}

// Nine entries are written; each test asserts that srOpenArchive reports 9. Each entry lists name,
// bytes, channels, rate and bits, and the last three are built to be refused: rate 0, 8 bits and
// 96000 Hz.
std::vector<testkit::SrEntrySpec> soundArchive() {
    std::vector<int16_t> music(40000);
    for (int i = 0; i < 40000; ++i)
        music[size_t(i)] = streamSample(i);
    // The second stream is the first negated, so when both play on separate sides each side can be
    // told apart by sign.
    std::vector<int16_t> negated(music.size());
    for (size_t i = 0; i < music.size(); ++i)
        negated[i] = int16_t(-music[i]);
    std::vector<int16_t> stereo = tone(200, 50, 8000);
    return {
        {"s-once.wav", pcmBytes(tone(300, 30, 12000)), 1, 22050, 16},
        {"s-loop.wav", pcmBytes(tone(1500, 100, 6000)), 1, 44100, 16},
        {"s-stereo.wav", pcmBytes(stereo), 2, 44100, 16},
        {"s-adpcm.apm", std::vector<uint8_t>(200, 0x71), 1, 22050, 4},
        {"music.wav", pcmBytes(music), 1, 44100, 16},
        {"music2.wav", pcmBytes(negated), 1, 44100, 16},
        {"bad-rate.wav", pcmBytes(tone(100, 10, 1000)), 1, 0, 16},
        {"bad-bits.wav", pcmBytes(tone(100, 10, 1000)), 1, 22050, 8},
        {"bad-fast.wav", pcmBytes(tone(100, 10, 1000)), 1, 96000, 16},
    };
}

// Every table is ended by a row with call number -1; rows without a name take their target from
// the type and parameter fields.
const sSoundListEntry kList[] = {
    {10, "s-once.wav", 3, 0, 0},   {11, "s-loop.wav", 5, 0, 0},   {12, "s-stereo.wav", 10, 0, 0},
    {13, "s-adpcm.apm", 10, 0, 0}, {14, "s-once.wav", 10, 0, 0},  {20, "music.wav", 14, 1, 0},
    {21, nullptr, 18, 11, 0},      {22, nullptr, 21, 0, 0},       {23, "s-loop.wav", 32, 10, 0},
    {24, nullptr, 24, 50, 0},      {25, nullptr, 25, 0, 0},       {26, "s-once.wav", 3, 0, 40},
    {27, nullptr, 15, 12, 0},      {28, nullptr, 22, 5, 0},       {30, "bad-rate.wav", 3, 0, 0},
    {31, "bad-bits.wav", 3, 0, 0}, {32, "bad-fast.wav", 3, 0, 0}, {40, nullptr, 17, 40, 0},
    {-1, nullptr, 0, 0, 0},
};

// The table registers only when LoadSoundTable is called, so a test can inspect channels right
// after registration and before any call plays.
class TestPlayer : public VX::Sound65 {
public:
    void LoadSoundTable() override { RegisterSoundTable(kList); }
};

// These globals connect the trace hook, a plain function, to the running test; TearDown resets
// them to null so the hook ignores calls once a test ends.
std::vector<std::string> *gLog = nullptr;
TestPlayer *gTestPlayer = nullptr;
int gMixIndex = 0;

// The hook finds the channel by linear search for the buffer pointer and logs -1 when no channel
// owns it; each line reads "mix op channel value".
void traceHook(const char *op, const DIRECTSOUNDBUFFER *buffer, int32_t value) {
    if (!gLog || !gTestPlayer)
        return;
    int channel = -1;
    for (int i = 0; i < gTestPlayer->ChannelCount() && channel < 0; ++i)
        if (gTestPlayer->Channel(i)->Buffer() == buffer)
            channel = i;
    gLog->push_back(std::to_string(gMixIndex) + " " + op + " " + std::to_string(channel) + " " +
                    std::to_string(value));
}

// 64-bit FNV-1a with the standard offset basis and prime: each byte is XORed in and then
// multiplied.
uint64_t fnv1a(const std::vector<uint8_t> &bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

class SoundCallTest : public FilesFixture {
protected:
    void SetUp() override {
        FilesFixture::SetUp();
        // The archive is written anew for each test, so no test depends on another's files.
        testkit::writeSrArchive(discFile("SND.SR"), soundArchive());
        saved = host::hostOptionsForTest();
    }
    void TearDown() override {
        // The hook is removed first so no mixer call after the test logs through pointers to state
        // that is gone.
        mixerSetTraceHook(nullptr);
        gLog = nullptr;
        gTestPlayer = nullptr;
        // Only the two options these tests change are put back.
        host::hostOptionsForTest().headless = saved.headless;
        host::hostOptionsForTest().wavPath = saved.wavPath;
        FilesFixture::TearDown();
    }
    // Voices left over from an earlier test are stopped before the mixer is initialised and
    // enabled.
    static void startMixer() {
        HXSound::StopAllVoices();
        HXSound::Initialize();
        HXSound::Enable(true);
    }
    host::HostOptions saved;
};

struct ScriptStep {
    int mix;  // before this mix
    int call; // sound call
};

// Play, loop, queue, fade, stop, priorities, music with its volume, a chained call and bad samples.
const ScriptStep kScript[] = {
    {0, 10}, {0, 11}, {1, 12}, {1, 13},  {1, 14},  {2, 20},  {4, 24},  {4, 26},  {5, 25},  {5, 26},
    {6, 21}, {8, 23}, {9, 28}, {12, 30}, {12, 31}, {12, 32}, {13, 40}, {14, 27}, {20, 22},
};
// 26 mixes fix the WAV length at 44 + 26 × 2048 × 4 = 213036 bytes.
constexpr int kScriptMixes = 26;

TEST_F(SoundCallTest, ScriptedCallsGiveTheExpectedMixerCallsAndWav) {
    const std::string wav = (root / "calls.wav").string();
    host::hostOptionsForTest().headless = true;
    host::hostOptionsForTest().wavPath = wav;
    std::vector<std::string> log;
    runOnMainThread([&] {
        ASSERT_EQ(srOpenArchive("snd.sr"), 9);
        startMixer();
        TestPlayer player;
        gTestPlayer = &player;
        player.LoadSoundTable();
        // These are checked before the hook is attached, so loading leaves no lines in the log.
        EXPECT_FALSE(player.Channel(30)->HasBuffer()) << "rate 0 is refused";
        EXPECT_FALSE(player.Channel(31)->HasBuffer()) << "8-bit samples are refused";
        EXPECT_FALSE(player.Channel(32)->HasBuffer()) << "rates above 48,000 are refused";
        EXPECT_FALSE(player.Channel(20)->HasBuffer()) << "streams are not preloaded";
        gLog = &log;
        mixerSetTraceHook(traceHook);
        ASSERT_TRUE(host::hostAudioOpen());
        // Static storage keeps the 8 KB interleaved stereo buffer off the user_main thread's
        // stack; out and out + 1 with stride 2 are its left and right samples.
        alignas(16) static int16_t out[2 * 2048];
        size_t step = 0;
        for (gMixIndex = 0; gMixIndex < kScriptMixes; ++gMixIndex) {
            // `step` only moves forward, so kScript must be sorted by mix; every call due at this
            // mix is made before Update and the mix.
            for (; step < std::size(kScript) && kScript[step].mix == gMixIndex; ++step)
                player.PlayCall(kScript[step].call);
            player.Update();
            // The buffer is cleared before each mix, so every block holds only that mix's output.
            std::fill(std::begin(out), std::end(out), int16_t(0));
            HXSound::Mix(out, out + 1, 2048, 2);
            host::hostAudioOutputBlocking(0x8000, 0x8000, out, 2048);
        }
        mixerSetTraceHook(nullptr);
        host::hostAudioClose();
        player.ReleaseAllChannels();
        HXSound::StopAllVoices();
        srCloseArchive();
    });
    std::string joined;
    for (const std::string &line : log)
        joined += line + "\n";
    // The calls in order: once (10), loop (11), queued stereo (12) with two waiting calls behind it, music
    // (20) at attenuation (15 - 15) * 2, the threshold keeping call 26 out until it is lowered, the fade of
    // 11 one step every other update, the chained call 23 setting off call 10 at its end, the music
    // volume, bad samples silent, the self-referring call stopped, and the queue moving on.
    const std::vector<std::string> expected = {
        "0 SetCurrentPosition 10 0", "0 SetVolume 10 0", "0 Play 10 0",
        "0 SetCurrentPosition 11 0", "0 SetVolume 11 0", "0 Play 11 1",
        "1 SetCurrentPosition 12 0", "1 SetVolume 12 0", "1 Play 12 0",
    };
    // The first nine lines are compared in order; later lines are checked only for presence, so
    // their position in the log may shift.
    ASSERT_GE(log.size(), expected.size()) << joined;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(log[i], expected[i]) << joined;
    auto has = [&](const std::string &line) { return std::find(log.begin(), log.end(), line) != log.end(); };
    EXPECT_FALSE(has("4 Play 26 0")) << "below the threshold";
    EXPECT_TRUE(has("5 Play 26 0")) << joined;
    EXPECT_TRUE(has("2 Play 20 3")) << "music streams looping";
    EXPECT_TRUE(has("2 Play 13 0") && has("3 Play 14 0")) << "queued calls follow one another";
    EXPECT_TRUE(has("7 SetVolume 11 -100")) << "a fade of period 1 steps every other update";
    EXPECT_TRUE(has("9 SetVolume 11 -200"));
    EXPECT_TRUE(has("8 Play 10 0")) << "call 23 ran out within its mix and set off call 10";
    EXPECT_TRUE(has("20 Stop 20 0")) << "type 21 stops the music";
    EXPECT_TRUE(has("9 SetVolume 20 -2000")) << "music volume 5 gives attenuation 20";
    const std::vector<uint8_t> bytes = testkit::readFile(wav);
    // Header plus 26 mixes × 2048 frames × 2 channels × 2 bytes.
    ASSERT_EQ(bytes.size(), 44u + kScriptMixes * 2048 * 4);
    const uint64_t hash = fnv1a(bytes);
    // Setting QVL_PRINT_GOLDEN prints the hash and the full log, to be pasted in as the new
    // golden.
    if (std::getenv("QVL_PRINT_GOLDEN"))
        std::printf("golden WAV hash 0x%016llx\n%s", static_cast<unsigned long long>(hash), joined.c_str());
    // Remade with QVL_PRINT_GOLDEN=1 when the mixer's output changes on purpose (and say why in the commit).
    EXPECT_EQ(hash, 0x6096295795a7ff53ull) << joined;
}

TEST_F(SoundCallTest, StreamsReproduceTheirEntryInOrder) {
    // The same check runs for a stream played once and for a looped stream; each gets its own run
    // of the scheduler.
    for (bool looped : {false, true}) {
        SCOPED_TRACE(looped ? "looped" : "once");
        std::vector<int16_t> heard;
        bool stillPlaying = true;
        runOnMainThread([&] {
            ASSERT_EQ(srOpenArchive("snd.sr"), 9);
            startMixer();
            Sound65 player(kSoundBuildPlain);
            CSound *c = player.Channel(5);
            ASSERT_TRUE(c->OpenStream("music.wav", looped));
            alignas(16) static int16_t out[2 * 2048];
            // 48 mixes of 2048 frames make 98304 frames; the 46440 µs delay per mix matches 2048
            // frames at 44100 Hz (46439.9 µs), so the stream's reader keeps pace with the virtual
            // clock.
            for (int mix = 0; mix < 48; ++mix) {
                std::fill(std::begin(out), std::end(out), int16_t(0));
                HXSound::Mix(out, out + 1, 2048, 2);
                for (int f = 0; f < 2048; ++f)
                    heard.push_back(out[2 * f]);
                host::hostDelay(46440);
            }
            stillPlaying = c->IsPlaying();
            c->StopAndClose();
            HXSound::StopAllVoices();
            srCloseArchive();
        });
        // Silence while the first half is read, then the entry from its start at half scale.
        size_t start = 0;
        // Stream samples are never 0, so the first nonzero sample marks where playback began.
        while (start < heard.size() && heard[start] == 0)
            ++start;
        // A looped stream must match all the way to the end of the recording; a stream played once
        // must match its 40000 samples.
        const size_t total = looped ? heard.size() - start : 40000;
        ASSERT_GE(heard.size() - start, total);
        for (size_t i = 0; i < total; ++i)
            ASSERT_EQ(heard[start + i], streamSample(int(i % 40000)) / 2) << "sample " << i;
        if (!looped) {
            for (size_t i = start + 40000; i < heard.size(); ++i)
                ASSERT_EQ(heard[i], 0) << "after the end of a stream played once comes silence, at " << i;
            EXPECT_FALSE(stillPlaying) << "a stream played once runs out";
        } else {
            // 98304 frames minus the leading silence must still exceed 80000, two full passes of
            // the entry.
            EXPECT_GT(total, 80000u) << "the loop went round at least twice";
            EXPECT_TRUE(stillPlaying);
        }
    }
}

TEST_F(SoundCallTest, TwoStreamsAtOnceKeepTheirOwnData) {
    std::vector<int16_t> heard;
    runOnMainThread([&] {
        ASSERT_EQ(srOpenArchive("snd.sr"), 9);
        startMixer();
        Sound65 player(kSoundBuildPlain);
        ASSERT_TRUE(player.Channel(5)->OpenStream("music.wav", false));
        ASSERT_TRUE(player.Channel(6)->OpenStream("music2.wav", false));
        player.Channel(6)->RouteRight();
        player.Channel(5)->RouteLeft();
        alignas(16) static int16_t out[2 * 2048];
        for (int mix = 0; mix < 24; ++mix) {
            HXSound::Mix(out, out + 1, 2048, 2);
            // All 4096 interleaved samples of each mix are kept; frame f's left is at 2f and right
            // at 2f + 1.
            heard.insert(heard.end(), out, out + 4096);
            host::hostDelay(46440);
        }
        HXSound::StopAllVoices();
        srCloseArchive();
    });
    // Each side starts when its own first half has arrived; both then play the whole entry.
    for (int side = 0; side < 2; ++side) {
        size_t start = 0;
        // `side` picks the left (0) or right (1) sample of each frame, and each side finds its own
        // start.
        while (start < heard.size() / 2 && heard[2 * start + side] == 0)
            ++start;
        ASSERT_GE(heard.size() / 2 - start, 40000u);
        for (size_t i = 0; i < 40000; ++i)
            ASSERT_EQ(heard[2 * (start + i) + side], (side ? -1 : 1) * streamSample(int(i)) / 2)
                << "side " << side << ", sample " << i;
    }
}

// The runs table {110, 2, 0} is passed along with the list; channels 1 to 4 stand for the list's
// entries in order.
TEST_F(SoundCallTest, RemappedCallsLookDownAtMostSixNumbers) {
    static const sSoundListEntry list[] = {
        {100, "s-once.wav", 3, 0, 0}, {110, "s-once.wav", 3, 0, 0}, {200, "s-once.wav", 3, 0, 0},
        {75, "s-once.wav", 3, 0, 0},  {-1, nullptr, 0, 0, 0},
    };
    static const uint8_t runs[] = {110, 2, 0};
    struct Case {
        int call, slot; // slot -1: nothing plays
    };
    // Each case names the channel expected to play: 100 to 106 reach entry 100 and 107 nothing;
    // 110 to 118 reach entry 110 and 119 nothing; 206 reaches 200; and 78 and 81 stay silent even
    // though 75 is listed.
    const Case cases[] = {{100, 1}, {106, 1}, {107, -1}, {110, 2}, {113, 2},    {118, 2}, {119, -1},
                          {206, 3}, {75, 4},  {78, -1},  {81, -1}, {30000, -1}, {-5, -1}, {599, -1}};
    runOnMainThread([&] {
        ASSERT_EQ(srOpenArchive("snd.sr"), 9);
        startMixer();
        Sound65 player(kSoundBuildKelvish);
        player.RegisterSoundTable(list, true, runs);
        for (const Case &c : cases) {
            // Stopping everything first means only the current case's channel can be playing.
            player.StopAll();
            player.PlayCall(c.call);
            for (int slot = 1; slot <= 4; ++slot)
                EXPECT_EQ(player.Channel(slot)->IsPlaying(), slot == c.slot) << "call " << c.call;
        }
        player.ReleaseAllChannels();
        HXSound::StopAllVoices();
        srCloseArchive();
    });
}

TEST_F(SoundCallTest, CallNumbersOutsideTheModuleAreSilent) {
    runOnMainThread([&] {
        ASSERT_EQ(srOpenArchive("snd.sr"), 9);
        startMixer();
        TestPlayer player;
        player.LoadSoundTable();
        // None of these numbers is in kList; 99 is inside the range but unlisted.
        for (int call : {-1, 512, 600, 1 << 30, 99})
            player.PlayCall(call);
        EXPECT_EQ(HXSound::ActiveVoices(), 0);
        player.ReleaseAllChannels();
        HXSound::StopAllVoices();
        srCloseArchive();
    });
}

TEST_F(SoundCallTest, PauseKeepsChannelsQuietUntilResumed) {
    runOnMainThread([&] {
        ASSERT_EQ(srOpenArchive("snd.sr"), 9);
        startMixer();
        TestPlayer player;
        player.LoadSoundTable();
        player.PlayCall(11); // looping
        player.PauseAll();
        EXPECT_FALSE(player.Channel(11)->IsPlaying());
        // The paused looping channel reports state 3 rather than stopped.
        EXPECT_EQ(player.Channel(11)->playState, 3);
        player.PlayCall(10);
        EXPECT_FALSE(player.Channel(10)->IsPlaying()) << "no call sounds while the player is paused";
        player.ResumeAll();
        EXPECT_TRUE(player.Channel(11)->IsPlaying());
        // With the mixer disabled, a call after resume still plays nothing.
        HXSound::Enable(false);
        player.PlayCall(10);
        EXPECT_FALSE(player.Channel(10)->IsPlaying()) << "with the mixer's sound off no priority call plays";
        HXSound::Enable(true);
        player.ReleaseAllChannels();
        HXSound::StopAllVoices();
        srCloseArchive();
    });
}

TEST_F(SoundCallTest, TypesActOnTheirChannels) {
    // Both kill lists name 50 and 51 and end with 0; which one call 57 uses depends on the build's
    // wideKillLists.
    static const uint8_t killBytes[] = {50, 51, 0};
    static const uint16_t killWide[] = {50, 51, 0};
    struct Case {
        const char *what;
        const SoundBuild *build;
        std::vector<int> before;  // calls made first
        int call;                 // the call under test
        std::vector<int> playing; // channels 50..59 and 192, 193 that play afterwards
        int mask50;               // channel mask of channel 50 afterwards (0: not checked)
    };
    static const sSoundListEntry list[] = {
        {50, "s-loop.wav", 5, 0, 0},   {51, "s-loop.wav", 5, 0, 0},
        {52, "s-loop.wav", 8, 0, 0},                                 // looped, left only
        {53, "s-loop.wav", 11, 50, 0},                               // stop 50, play once
        {54, nullptr, 16, 50, 0},      {55, "s-loop.wav", 29, 1, 0}, // group 1, looped
        {56, "s-loop.wav", 29, 1, 0},  {57, nullptr, 36, 0, 0},
        {58, nullptr, 28, 0, 0},       {59, nullptr, 34, 2, 0}, // random pick of 50 or 51
        {60, nullptr, 37, 0x10, 0},    {61, nullptr, 38, 0x13, 0},
        {192, "s-loop.wav", 5, 0, 0},  {193, "s-loop.wav", 5, 0, 0},
        {-1, nullptr, 0, 0, 0},
    };
    // The list is copied once into static storage so its name fields can carry a call number
    // (SoundListNumber) or a kill-list pointer instead of a file name.
    static std::vector<sSoundListEntry> entries(std::begin(list), std::end(list));
    entries[4].name = SoundListNumber(51);
    entries[9].name = SoundListNumber(50);
    const Case cases[] = {
        {"looped call", &kSoundBuildVX, {}, 50, {50}, 3},
        {"left-only loop", &kSoundBuildVX, {}, 52, {52}, 0},
        {"type 11 stops its param first", &kSoundBuildVX, {50}, 53, {53}, 0},
        {"type 16 stops param and name", &kSoundBuildVX, {50, 51, 52}, 54, {52}, 0},
        {"a group holds one channel", &kSoundBuildVX, {55}, 56, {56}, 0},
        {"kill list of bytes", &kSoundBuildVX, {50, 51, 52}, 57, {52}, 0},
        {"kill list of 16-bit numbers", &kSoundBuildKelvish, {50, 51, 52}, 57, {52}, 0},
        {"type 28 stops everything", &kSoundBuildVX, {50, 51}, 58, {}, 0},
        {"pitch ramp starts its channel", &kSoundBuildVX, {}, 61, {193}, 0},
        {"pitch ramps only in the first build", &kSoundBuildPlain, {}, 61, {}, 0},
        {"pitch ramp off stops its channel", &kSoundBuildVX, {61}, 60, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The pointer is repointed for each case, because the byte or 16-bit list must match the
        // build under test.
        entries[7].name =
            reinterpret_cast<const char *>(c.build->wideKillLists ? static_cast<const void *>(killWide)
                                                                  : static_cast<const void *>(killBytes));
        runOnMainThread([&] {
            ASSERT_EQ(srOpenArchive("snd.sr"), 9);
            startMixer();
            Sound65 player(*c.build);
            player.RegisterSoundTable(entries.data());
            for (int call : c.before)
                player.PlayCall(call);
            player.PlayCall(c.call);
            // Only channels that hold a sample are checked; calls 54 and 57 to 61 have none.
            for (int ch : {50, 51, 52, 53, 55, 56, 192, 193}) {
                const bool expected = std::find(c.playing.begin(), c.playing.end(), ch) != c.playing.end();
                EXPECT_EQ(player.Channel(ch)->IsPlaying(), expected) << "channel " << ch;
            }
            if (c.mask50) {
                EXPECT_EQ(player.Channel(50)->Buffer()->channelMask, c.mask50);
            }
            if (c.call == 52) {
                EXPECT_EQ(player.Channel(52)->Buffer()->channelMask, 1) << "left only";
            }
            if (c.call == 61 && c.build->pitchRamps) {
                // (3 × 24 + 120) × 5512 / 120 in integer arithmetic is 192 × 5512 / 120 = 8819.
                EXPECT_EQ(player.Channel(193)->Buffer()->frequency, float((3 * 24 + 120) * 5512 / 120));
            }
            player.ReleaseAllChannels();
            HXSound::StopAllVoices();
            srCloseArchive();
        });
    }
}

TEST_F(SoundCallTest, RandomPickStaysInItsRange) {
    static sSoundListEntry list[] = {{50, "s-loop.wav", 5, 0, 0},
                                     {51, "s-loop.wav", 5, 0, 0},
                                     {59, nullptr, 34, 2, 0},
                                     {-1, nullptr, 0, 0, 0}};
    list[2].name = SoundListNumber(50);
    runOnMainThread([&] {
        ASSERT_EQ(srOpenArchive("snd.sr"), 9);
        startMixer();
        Sound65 player(kSoundBuildPlain);
        player.RegisterSoundTable(list);
        // Twenty tries make it likely that both picks occur, and each try must leave exactly one
        // of the two playing.
        for (int i = 0; i < 20; ++i) {
            player.PlayCall(59);
            EXPECT_NE(player.Channel(50)->IsPlaying(), player.Channel(51)->IsPlaying())
                << "exactly one of the two";
        }
        player.ReleaseAllChannels();
        HXSound::StopAllVoices();
        srCloseArchive();
    });
}

} // namespace
