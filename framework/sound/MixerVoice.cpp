// One voice into the accumulators. The accumulators hold 1/512 of an output step, so that a mono sample
// (fed at half scale) and a stereo sample (full scale) both stay exact integers: output = acc / 512.
#include <algorithm>
#include <cstring>

#include "SoundBuild.h"
#include "SoundMixer.h"

namespace {

inline int32_t pcmAt(const uint8_t *data, uint32_t index) {
    return int16_t(uint16_t(data[2 * index] | data[2 * index + 1] << 8));
}

} // namespace

int DIRECTSOUNDBUFFER::MixVoice(int32_t *acc, int frames) {
    if (!data || primary || end == 0) {
        position24 = 0;
        position = 0;
        return 0;
    }
    int32_t gl = leftGain, gr = rightGain;
    if (soundBuild().moduleVolume) {
        const int v = HXSound::ModuleVolume();
        gl = gl * v / 9;
        gr = gr * v / 9;
    }
    bool finished = false;
    const bool looping = playFlags & DSBPLAY_LOOPING;
    auto atEnd = [&] {
        if (notifyEvent && notifyPosition24 < end)
            SignalSoundEvent(notifyEvent);
        position24 = 0;
        ResetDecoder();
        if (!looping)
            finished = true;
    };
    const uint16_t tag = format.wFormatTag;
    const bool stereo = format.nChannels == 2;
    for (int f = 0; f < frames && !finished;) {
        if (position24 >= end) {
            atEnd();
            continue;
        }
        // The frames before the end of the data run without a test each.
        const uint32_t untilEnd = (end - position24 + step - 1) / step;
        const int n = int(std::min<uint32_t>(uint32_t(frames - f), untilEnd));
        int32_t *out = acc + 2 * f;
        uint32_t p = position24;
        if (tag == WAVE_FORMAT_IMA_ADPCM) {
            for (int i = 0; i < n; ++i, p += step) {
                // Every nibble up to the sample under the position is decoded in order, so a step above
                // one sample still follows the predictor the encoder assumed.
                const int32_t wanted = int32_t(p >> 8);
                while (lastDecoded < wanted) {
                    const int32_t k = ++lastDecoded;
                    const uint8_t byte = data[k / 2];
                    int nibble = (k & 1) ? (byte & 15) : (byte >> 4);
                    if (nibble >= 8)
                        nibble -= 16;
                    adpcm.Apply(nibble);
                    decodedSample = adpcm.Sample();
                }
                out[2 * i] += decodedSample * gl * 2;
                out[2 * i + 1] += decodedSample * gr * 2;
            }
        } else if (stereo) {
            for (int i = 0; i < n; ++i, p += step) {
                const uint32_t frame = p >> 9;
                out[2 * i] +=
                    pcmAt(data, 2 * frame) * gl * 2; // a stereo source takes the left gain on both sides
                out[2 * i + 1] += pcmAt(data, 2 * frame + 1) * gl * 2;
            }
        } else {
            for (int i = 0; i < n; ++i, p += step) {
                const int32_t v = pcmAt(data, p >> 8);
                out[2 * i] += v * gl;
                out[2 * i + 1] += v * gr;
            }
        }
        position24 = p;
        f += n;
        if (position24 >= end)
            atEnd();
    }
    position = position24 >> 8;
    if (streamCallback)
        streamCallback(streamUser);
    return finished ? 0 : 1;
}
