#include "ClassicSound.h"

#include "ClassicState.h"
#include "cpu/cpu8/M6800State.h"

namespace {

// The module's volume byte: 9 of 9, which nothing changes.
constexpr int kVolume = 9;

inline int16_t scaled(int v) {
    return int16_t(v * kVolume / 9);
}

} // namespace

void MixClassicAudio(int gameId, int16_t *left, int16_t *right, int count, int step) {
    if (!left)
        return;
    for (int i = 0; i < count; ++i) {
        const int16_t v = ClassicIs6809(gameId) ? scaled(m6800Run(gameId)) : int16_t(0);
        left[i * step] = v;
        if (right)
            right[i * step] = v;
    }
}
