// The disc generator's IMA ADPCM encoder against the mixer that plays its ".apm" samples.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/sound/SoundMixer.h"
#include "testkit/common/ImaAdpcm.h"

namespace {

TEST(ImaAdpcm, TheMixerDecodesWhatTheEncoderMeant) {
    struct Case {
        const char *name;
        double hz, amplitude;
    };
    const Case cases[] = {
        {"quiet low tone", 220, 3000}, {"loud tone", 1000, 30000}, {"high tone", 4000, 12000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int16_t> pcm(4000);
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = int16_t(c.amplitude * std::sin(2 * M_PI * c.hz * double(i) / 44100.0));
        const std::vector<uint8_t> codes = testkit::encodeImaAdpcm(pcm);
        ASSERT_EQ(codes.size(), pcm.size() / 2);
        const std::vector<int16_t> decoded = testkit::decodeImaAdpcm(codes, pcm.size());

        // Close to the input once the step size has adapted.
        double error = 0, power = 0;
        for (size_t i = 200; i < pcm.size(); ++i) {
            error += std::pow(double(decoded[i]) - pcm[i], 2);
            power += std::pow(double(pcm[i]), 2);
        }
        EXPECT_LT(error / power, 0.01);

        // The mixer's own decoder gives the same samples (one output frame per sample at 44,100 Hz).
        WAVEFORMATEX format;
        format.wFormatTag = WAVE_FORMAT_IMA_ADPCM;
        format.nChannels = 1;
        format.nSamplesPerSec = 44100;
        format.wBitsPerSample = 4;
        DSBUFFERDESC desc;
        desc.dwBufferBytes = uint32_t(codes.size());
        desc.lpwfxFormat = &format;
        std::vector<uint8_t> data(codes);
        data.push_back(0);
        DIRECTSOUNDBUFFER voice(desc, data.data());
        std::vector<int32_t> acc(2 * pcm.size(), 0);
        voice.MixVoice(acc.data(), int(pcm.size()));
        ASSERT_NE(voice.leftGain, 0);
        for (size_t i = 0; i < pcm.size(); ++i)
            ASSERT_EQ(acc[2 * i], decoded[i] * voice.leftGain * 2) << "sample " << i; // ADPCM at full scale
    }
}

} // namespace
