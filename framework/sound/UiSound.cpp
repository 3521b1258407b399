// The framework's audio callback: the Game's mix while it runs unpaused, otherwise silence with the
// in-game menus' UI clip on top.
#include <cstdint>
#include <cstring>

#include "framework/files/UiResources.h"
#include "framework/flow/Framework.h"
#include "framework/sound/PcmOutput.h"
#include "host/Log.h"

namespace {

int16_t saturate(int32_t v) {
    return int16_t(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

int16_t sampleAt(const uint8_t *data, int32_t size, int32_t position) {
    // A stereo clip's last right value, or the odd byte of an odd-sized clip, lies past its end: silence.
    if (position < 0 || position + 2 > size)
        return 0;
    return int16_t(uint16_t(data[position] | data[position + 1] << 8));
}

} // namespace

void Framework::PlayUiSound(int clip) {
    uiClip = clip;
    uiClipPosition = 0;
}

void Framework::MixAudio(int16_t *left, int16_t *right, int count, int step) {
    if (gGame && !gameEnded && !paused) {
        gGame->MixAudio(left, right, count, step);
        return;
    }
    for (int k = 0; k < count; ++k) {
        if (left)
            left[k * step] = 0;
        if (right)
            right[k * step] = 0;
    }
    if (exitRequested || uiClip <= 0)
        return;
    int32_t size = 0, rate = 0, channels = 0;
    const uint8_t *data = GetUiSoundClip(uiClip, &size, &rate, &channels);
    if (!data || size <= 0)
        return;
    // The rate comes from the archive's directory. The fraction of a value starts afresh with every call, so
    // a clip whose increments over one of the PCM output's calls add up to less than one value never moves
    // and would never end: any rate <= 0, a mono clip below 44,100 / 2,048 = 21.5 Hz, a stereo one below
    // half that. Any faster rate steps through (a fast clip skips samples).
    const int64_t incrementsPerCall = int64_t(kPcmFrames) * (channels == 1 ? 1 : 2);
    if (rate <= 0 || int64_t(rate) * incrementsPerCall < 44100) {
        host::hostLog("MixAudio: UI clip %d has a sample rate of %d; not played\n", int(uiClip), int(rate));
        uiClip = -1;
        return;
    }
    const float inc = float(rate) / 44100.0f;
    float acc = 0.0f; // the fraction starts afresh with every call
    int32_t position = uiClipPosition;
    for (int k = 0; k < count && position < size; ++k) {
        int16_t l = sampleAt(data, size, position), r = l;
        acc += inc;
        if (channels != 1) {
            r = sampleAt(data, size, position + 2);
            acc += inc;
        }
        if (left)
            left[k * step] = saturate(left[k * step] + l);
        if (right)
            right[k * step] = saturate(right[k * step] + r);
        while (acc >= 1.0f) {
            position += 2;
            acc -= 1.0f;
        }
    }
    uiClipPosition = position;
    if (position >= size)
        uiClip = -1;
}
