// The front end's sound-call player and its table. Every call is also kept in a log that tests read.
#pragma once

#include <cstdint>
#include <vector>

struct sFrontEndSoundEntry {
    int32_t id;
    const char *file;
    uint32_t type;
    uint32_t parameter;
    uint32_t priority;
};
extern const sFrontEndSoundEntry gFrontEndSoundTable[14];

class cFrontEndSound {
public:
    void LoadSoundTable();
    void PlayCall(int id);
    void Update();
    void Reset() { tableLoaded = false; }

    bool tableLoaded = false;
};

extern cFrontEndSound gFrontEndSound;

// Every PlayCall since the log was last cleared, in order.
std::vector<int> &feSoundCallLog();
// HXSound's part the front end drives: stop every voice, create the device, mix.
void feSoundStopAllVoices();
void feSoundInitialize();
void feSoundMix(int16_t *left, int16_t *right, int count, int step);
