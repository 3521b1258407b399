/*
 * Turns 16-bit PCM into IMA ADPCM nibbles and back. The encoder drives its own ImaAdpcmDecoder,
 * and for each sample it tries all sixteen codes from -8 to 7. It keeps the code whose predicted
 * output lies nearest the sample scaled by 1/32768, then applies it, so the next choice starts
 * from the state the mixer will reach.
 */
#include "ImaAdpcm.h"

#include "framework/sound/ImaAdpcm.h"

#include <algorithm>
#include <cmath>

namespace testkit {

std::vector<uint8_t> encodeImaAdpcm(const std::vector<int16_t> &pcm) {
    std::vector<uint8_t> out((pcm.size() + 1) / 2, 0);
    ImaAdpcmDecoder d;
    for (size_t i = 0; i < pcm.size(); ++i) {
        const float target = float(pcm[i]) / 32768.0f;
        int best = 0;
        float bestError = 2.0f;
        for (int n = -8; n <= 7; ++n) {
            const float e = std::fabs(d.Next(n) - target);
            if (e < bestError) {
                bestError = e;
                best = n;
            }
        }
        d.Apply(best);
        const uint8_t code = uint8_t(best & 15);
        // Even samples go in the high nibble and odd ones in the low: codes 3 and -2 give the byte
        // 0x3E.
        out[i / 2] |= (i & 1) ? code : uint8_t(code << 4);
    }
    return out;
}

std::vector<int16_t> decodeImaAdpcm(const std::vector<uint8_t> &codes, size_t samples) {
    std::vector<int16_t> out;
    ImaAdpcmDecoder d;
    for (size_t i = 0; i < samples && i / 2 < codes.size(); ++i) {
        int n = (i & 1) ? (codes[i / 2] & 15) : (codes[i / 2] >> 4);
        // A nibble of 8 or more is a negative code, so 0xE becomes -2.
        if (n >= 8)
            n -= 16;
        d.Apply(n);
        out.push_back(d.Sample());
    }
    return out;
}

} // namespace testkit
