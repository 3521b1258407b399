// The framework's sound seams: set-up at Init, the per-frame fill, the release before a hand-over.
#include "PcmOutput.h"
#include "framework/flow/Services.h"
#include "host/Audio.h"

void fwStartSound() {
    InitAudioSystem();
}

void fwUpdateSound() {
    PCM_FillBuffers();
}

void fwStopSound() {
    PCM_Stop();
    host::hostAudioClose();
}
