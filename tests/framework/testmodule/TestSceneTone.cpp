// The test scene's sound: a square tone of QVL_TEST_TONE_HZ at a quarter of full scale, so a headless run
// shows that the Game's mix reaches the output.
#include <cstdlib>

#include "TestSceneGame.h"

void TestSceneGame::MixAudio(int16_t *left, int16_t *right, int count, int step) {
    static const long hz = [] {
        const char *v = std::getenv("QVL_TEST_TONE_HZ");
        return v ? std::strtol(v, nullptr, 10) : 0L;
    }();
    static long phase = 0; // in 1/44,100 s of the tone's period
    if (hz <= 0 || hz > 22050)
        return;
    for (int k = 0; k < count; ++k) {
        const int16_t v = (phase * hz * 2 / 44100) % 2 ? -8192 : 8192;
        phase = (phase + 1) % 44100;
        if (left)
            left[k * step] = v;
        if (right)
            right[k * step] = v;
    }
}
