// A module's sound table over its sample archive: the samples' formats and data come from the archive, so
// every call type that loads, queues, loops or streams a sample is played and mixed. The first input
// byte is the number of calls that follow (at most 16), the rest is the archive.
#include <cmath>

#include "FuzzSupport.h"
#include "framework/files/ResourceArchive.h"
#include "framework/flow/PSPFramework.h"
#include "framework/sound/SoundCall.h"
#include "framework/sound/SoundMixer.h"
#include "host/Scheduler.h"
#include "testkit/common/ArchiveWriter.h"
#include "testkit/common/ImaAdpcm.h"

namespace {

// Twelve calls numbered 0 to 11, ending with an entry numbered -1; some calls share a file and
// three name none. Call numbers reach 15 after the `% 16` below, so calls 12 to 15, which are not
// in the list, are played too.
const sSoundListEntry kList[] = {
    {0, "once.wav", 3, 0, 0},   {1, "loop.wav", 5, 0, 0},  {2, "stereo.wav", 10, 0, 0},
    {3, "adpcm.apm", 10, 0, 0}, {4, "once.wav", 10, 0, 0}, {5, "music.wav", 14, 1, 0},
    {6, nullptr, 18, 1, 0},     {7, nullptr, 21, 0, 0},    {8, "loop.wav", 32, 0, 0},
    {9, "raw.pcm", 2, 0, 0},    {10, nullptr, 15, 1, 0},   {11, "adpcm.apm", 14, 0, 0},
    {-1, nullptr, 0, 0, 0},
};

class Player : public VX::Sound65 {
public:
    // Registers the list above as this player's sound table.
    void LoadSoundTable() override { RegisterSoundTable(kList); }
};

// Builds `count` little-endian 16-bit samples of a sine wave, `period` samples per cycle. For
// example, with period 30 and amplitude 12000, sample 7 is lround(12000 · sin(2π·7/30)) = 11934.
FuzzBytes pcmBytes(int count, int period, int amplitude) {
    FuzzBytes b;
    for (int i = 0; i < count; ++i) {
        const auto s = int16_t(std::lround(amplitude * std::sin(6.283185307179586 * i / period)));
        // The low byte comes first, then the high byte.
        b.push_back(uint8_t(s));
        b.push_back(uint8_t(uint16_t(s) >> 8));
    }
    return b;
}

} // namespace

std::vector<FuzzBytes> qvlFuzzSeeds() {
    // A sawtooth from -10000 up to 9500 in steps of 500, repeating every 40 samples, encoded as
    // the ADPCM sample.
    std::vector<int16_t> pcm(600);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t((i % 40) * 500 - 10000);
    const FuzzBytes archive = testkit::buildSrArchive({
        {"once.wav", pcmBytes(300, 30, 12000), 1, 22050, 16},
        {"loop.wav", pcmBytes(500, 100, 6000), 1, 44100, 16},
        {"stereo.wav", pcmBytes(200, 50, 8000), 2, 44100, 16},
        {"adpcm.apm", testkit::encodeImaAdpcm(pcm), 1, 22050, 4},
        {"music.wav", pcmBytes(6000, 70, 3000), 1, 44100, 16},
        {"raw.pcm", pcmBytes(100, 10, 1000), 1, 22050, 16},
    });
    std::vector<FuzzBytes> seeds;
    // One list plays each kind of sample once. The other plays the music and the nameless calls,
    // then the same ADPCM call twice in a row.
    for (const FuzzBytes &calls : {FuzzBytes{0, 1, 2, 3, 4, 5, 9}, FuzzBytes{5, 11, 6, 10, 8, 7, 3, 3}}) {
        // The first byte is the call count. The target keeps only its low four bits, so a list
        // must stay below 16 calls.
        FuzzBytes seed{uint8_t(calls.size())};
        seed.insert(seed.end(), calls.begin(), calls.end());
        seed.insert(seed.end(), archive.begin(), archive.end());
        seeds.push_back(seed);
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::setUp();
    fuzz::Input input(data, size);
    // Only the low four bits count, capped by what is left. A first byte of 0x27 asks for 7 calls.
    const size_t count = std::min<size_t>(input.byte() & 15, input.left());
    FuzzBytes calls;
    for (size_t i = 0; i < count; ++i)
        calls.push_back(input.byte());
    const FuzzBytes archive = input.rest();
    fuzz::writeFile(fuzz::discFile("SND.SR"), archive.data(), archive.size());
    fuzz::runOnMainThread([&calls] {
        // Closes the archive of the previous input before this one is opened.
        srCloseArchive();
        // An archive that does not open ends the run with nothing played.
        if (srOpenArchive("SND.SR") < 0)
            return;
        HXSound::StopAllVoices();
        HXSound::Initialize();
        HXSound::Enable(true);
        {
            Player player;
            player.LoadSoundTable();
            alignas(16) static int16_t out[2 * 1024];
            // Four more passes after the last call let queued, looping and streamed samples keep
            // mixing.
            for (size_t mix = 0; mix < calls.size() + 4; ++mix) {
                if (mix < calls.size())
                    player.PlayCall(calls[mix] % 16);
                player.Update();
                // Mixes 1024 frames into the stereo buffer, with the two channels interleaved from
                // `out` and `out + 1`.
                HXSound::Mix(out, out + 1, 1024, 2);
                // 23220 matches the length of 1024 samples at 44100 Hz in microseconds.
                host::hostDelay(23220);
            }
            // Channels are released while the player still exists, before it leaves scope.
            player.ReleaseAllChannels();
        }
        // Voices are stopped and the archive closed, so the next input starts from nothing.
        HXSound::StopAllVoices();
        srCloseArchive();
    });
    return 0;
}
