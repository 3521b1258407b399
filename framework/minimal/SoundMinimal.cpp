// Minimal form until the sound output lands: no PCM thread, nothing is mixed or played.
#include "framework/Framework.h"
#include "framework/Services.h"

void fwStartSound() {}
void fwUpdateSound() {}
void fwStopSound() {}
void Framework::MixAudio(int16_t *, int16_t *, int, int) {}
void Framework::PlayUiSound(int) {}
