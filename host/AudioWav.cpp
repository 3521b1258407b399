/*
 * Writes 16-bit stereo PCM WAV. Open truncates the file and writes a 44-byte header with no data.
 * Each Append adds little-endian samples at the end, rewrites the header sizes and flushes. Close
 * rewrites the header once more.
 */
#include "AudioWav.h"

#include <cstring>

#include "Audio.h"
#include "Log.h"

namespace host {
namespace {

void put16(uint8_t *p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t *p, uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

// The RIFF sizes are 32-bit: a longer recording keeps growing but its header says the largest size.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

} // namespace

bool AudioWavFile::Open(const std::string &path) {
    Close();
    file = std::fopen(path.c_str(), "wb");
    if (!file) {
        hostLog("host audio: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    dataBytes = 0;
    WriteHeader();
    return true;
}

void AudioWavFile::WriteHeader() {
    uint8_t h[44];
    // Clamping keeps 36 + data within 32 bits. The RIFF size at offset 4 counts everything after
    // its own eight bytes.
    const uint32_t data = uint32_t(dataBytes > kMaxDataBytes ? kMaxDataBytes : dataBytes);
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, 36 + data);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1); // PCM
    put16(h + 22, 2);
    put32(h + 24, kAudioRate);
    // The byte rate is 44100 frames × 4 bytes = 176400. The block align below is 4, for two 16-bit
    // channels.
    put32(h + 28, kAudioRate * 4);
    put16(h + 32, 4);
    put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, data);
    std::fseek(file, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, file);
    std::fseek(file, 0, SEEK_END);
}

void AudioWavFile::Append(const int16_t *frames, int count) {
    if (!file || count <= 0)
        return;
    uint8_t bytes[4 * 256];
    for (int done = 0; done < count;) {
        // Converts in chunks of at most 256 frames through the stack buffer, so 600 frames go out
        // as 256, 256 and 88.
        const int n = count - done < 256 ? count - done : 256;
        for (int i = 0; i < n * 2; ++i)
            put16(bytes + 2 * i, uint16_t(frames[2 * done + i])); // little-endian whatever the host
        std::fwrite(bytes, 4, size_t(n), file);
        done += n;
    }
    dataBytes += uint64_t(count) * 4;
    WriteHeader();
    std::fflush(file);
}

void AudioWavFile::Close() {
    if (!file)
        return;
    WriteHeader();
    std::fclose(file);
    file = nullptr;
}

} // namespace host
