// A 16-bit stereo 44.1 kHz WAV file that stays valid after every append: the sizes in its header are
// rewritten each time, because a module may end at any moment (exec, frame limit) without closing it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace host {

class AudioWavFile {
public:
    ~AudioWavFile() { Close(); }
    bool Open(const std::string &path);
    void Append(const int16_t *frames, int count);
    void Close();
    bool IsOpen() const { return file != nullptr; }

private:
    void WriteHeader();
    std::FILE *file = nullptr;
    uint64_t dataBytes = 0;
};

} // namespace host
