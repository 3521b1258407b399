// The sound-call player: the sound commands of an emulated board ("call n") mapped to recorded samples.
// Each module that makes sound derives one class from Sound65 and registers a static list of calls; call
// n always sounds on sample channel n, so a call that comes again restarts its own sound.
//
//   SoundCall.cpp        construction, registration and remapping, look-up, channel operations
//   SoundCallTypes.cpp   PlaySound: what each type of call does
//   SoundCallUpdate.cpp  Update (fades, queue, pitch ramps), chained calls through mixer events
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "SampleChannel.h"
#include "SoundBuild.h"

struct sSoundListEntry {
    int32_t id;       // call number, also the channel number; -1 ends a list
    const char *name; // sample file name; a number (types 16, 34, 35) or a channel list (type 36)
    int32_t type;
    int32_t param;
    int32_t priority;
};

// The name field of the types that carry a number or a list there.
inline const char *SoundListNumber(intptr_t n) {
    return reinterpret_cast<const char *>(n);
}
inline int32_t SoundEntryNumber(const sSoundListEntry &e) {
    return int32_t(reinterpret_cast<intptr_t>(e.name));
}

class Sound65 {
public:
    static constexpr int kFadeSlots = 5;
    static constexpr int kQueueSize = 16;
    static constexpr int kGroups = 4;
    static constexpr int kNotifyRows = 10;
    static constexpr int kRemapSlots = 30000;

    explicit Sound65(const SoundBuild &build = kSoundBuildPlain);
    virtual ~Sound65();
    Sound65(const Sound65 &) = delete;
    Sound65 &operator=(const Sound65 &) = delete;

    // Virtual operations, in the order the modules override them.
    virtual void Update();
    virtual void PlaySound(int n, const sSoundListEntry *entry, int type);
    virtual const char *GetSampleFolder();
    virtual void LoadSoundTable() {}
    virtual void Reset();

    void RegisterSoundTable(const sSoundListEntry *list, bool remap = false, const uint8_t *runs = nullptr);
    void PlayCall(int n);
    const sSoundListEntry *GetEntry(int n);
    void LoadSample(int n, bool raw);
    bool PassesPriority(const sSoundListEntry *entry) const;
    void FadeOut(int n, int period);
    void Stop(int n);
    void StopMusic();
    void ReleaseMusic(int n);
    void CancelFades(int n);
    void SetChannelVolume(int n, int level);
    void SetChannelFrequency(int n, int hz);
    void PauseAll();
    void ResumeAll();
    void StopAll();
    void ReleaseAllChannels();
    void SetSoundEnabled(bool on);
    void OnBufferEvent(int channel, int playCount);
    void ArmNotification(int event, int channel, int playCount);
    void ApplyPitch(int ramp);

    // Checked channel access: null outside 0 .. channels - 1.
    CSound *Channel(int n);
    int ChannelCount() const { return build.channels; }
    const SoundBuild &Build() const { return build; }
    static Sound65 *Current();
    // The end-of-mix callback: runs the chained calls whose events the last mix signalled.
    static int DispatchNotifications(int);

    struct Fade {
        CSound *channel = nullptr;
        int32_t level = 0, countdown = 0, endLevel = 0, step = 0, period = 0, playCount = 0;
    };

    // Player state.
    Fade fades[kFadeSlots];
    int32_t queuedChannel = 0;
    int32_t threshold = 0;
    int32_t musicVolume = 15;
    bool musicVolumeApplies = false;
    CSound *music = nullptr;
    int32_t rampValue[2] = {-1, -1};
    int32_t rampTarget[2] = {-1, -1};

    // Library state.
    bool paused = false;
    int32_t groups[kGroups] = {};
    int32_t queue[kQueueSize] = {};
    int32_t queueHead = 0, queueTail = 0;
    struct NotifyRow {
        int32_t event = 0, channel = 0, playCount = 0;
    };
    NotifyRow notifyRows[kNotifyRows];
    int32_t notifyCount = 0;
    bool notifyInitialised = false;

protected:
    void EnterQueue(int n);
    int MusicChannelNumber() const;
    int ChannelNumberOf(const CSound *channel) const;

private:
    void PlayCallAt(int n, int depth);
    void PlayEntry(int n, const sSoundListEntry *entry, int type, int depth);
    void PlayMusic(int n, const sSoundListEntry *entry, bool looped);
    void StopStreamChannel(int n);
    void KillList(int n, const sSoundListEntry *entry);
    void StepFades();
    void LogFault(const char *format, ...) __attribute__((format(printf, 2, 3)));

    const SoundBuild &build;
    std::vector<const sSoundListEntry *> entries;
    std::unique_ptr<CSound[]> channels;
    std::vector<int16_t> remap;
    bool remapOn = false;
    int callDepth = 0;
    int faultLines = 0;
};

namespace VX {
// The front end's, ULTHANE's, GRIDMOOR's, KRELLOS's and QUELLMAW's player.
class Sound65 : public ::Sound65 {
public:
    Sound65() : ::Sound65(kSoundBuildVX) {}
};
} // namespace VX
