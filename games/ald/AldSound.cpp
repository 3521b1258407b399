// ALD's sample player and engine voices.
#include "games/ald/AldSound.h"

#include "games/ald/AldTables.h"

SoundZPH::SoundZPH() : Sound65(kSoundBuildAld) {
    aldBuildSoundTable(table_);
    for (int v = 0; v < kAldVoices; ++v) {
        // Voices 0-2 take calls 250-252, matching the voice index that PlaySound derives from a
        // call's parameter.
        voices[size_t(v)].call = kAldEngineCall + v;
        voices[size_t(v)].Reset();
    }
}

void SoundZPH::LoadSoundTable() {
    RegisterSoundTable(table_.Entries());
}

void SoundZPH::Reset() {
    // The voices are reset before the base player.
    for (AldEngineVoice &v : voices)
        v.Reset();
    Sound65::Reset();
}

void SoundZPH::Update() {
    // Every voice steps before the base update. random3 is the generator's low three bits; the
    // fixed seed repeats the same sequence each run.
    for (AldEngineVoice &v : voices)
        v.Tick(*this, int(random() & 7));
    Sound65::Update();
}

void SoundZPH::SetEngineFrequency(int call, int hz) {
    // The channel frequency is always set. Only the three voice calls are logged, and only when
    // the frequency changes from the voice's last, which starts at 0.
    SetChannelFrequency(call, hz);
    const int v = call - kAldEngineCall;
    if (v < 0 || v >= kAldVoices || lastFrequency_[size_t(v)] == hz)
        return;
    lastFrequency_[size_t(v)] = hz;
    if (frequencyLog)
        frequencyLog(call, hz);
}

void SoundZPH::PlaySound(int n, const sSoundListEntry *entry, int type) {
    // Sound 0 is ignored.
    if (n == 0)
        return;
    // These sounds are not restarted while they play.
    if ((type == 3 || type == 4) && (n == 97 || n == 99 || n == 101)) {
        if (CSound *c = Channel(n); c && c->IsPlaying())
            return;
    }
    const int v = entry ? entry->param : -1;
    const bool voiceType = type >= kAldEngineStart && type <= kAldEngineDrop;
    // Engine types with no entry or a parameter outside 0-2 are dropped here, so voice is never
    // null in the engine cases below.
    if (voiceType && (v < 0 || v >= kAldVoices))
        return;
    AldEngineVoice *voice = voiceType ? &voices[size_t(v)] : nullptr;
    switch (type) {
    case kAldEngineStart:
        voice->Reset();
        PlayCall(voice->call);
        return;
    case kAldEngineAccelerate:
        voice->pending = AldEngineVoice::kAccelerate;
        return;
    case kAldEngineDecelerate:
        voice->pending = AldEngineVoice::kDecelerate;
        return;
    case kAldEngineStop:
        voice->Reset();
        Stop(voice->call);
        return;
    case kAldEngineRestart:
        voice->mode = AldEngineVoice::kRestart;
        // The restart and drop samples are 240+v and 243+v. mode tells the voice's Tick which one
        // is playing.
        PlayCall(kAldRestartSample + v);
        return;
    case kAldEngineDrop:
        voice->mode = AldEngineVoice::kDrop;
        PlayCall(kAldDropSample + v);
        return;
    default:
        Sound65::PlaySound(n, entry, type);
        return;
    }
}
