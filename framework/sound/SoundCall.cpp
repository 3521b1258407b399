/*
 * Keeps one list entry and one CSound per build channel and turns call numbers into sounds on
 * them. The constructor sizes both tables, makes itself the player that Current returns and
 * resets. RegisterSoundTable fills the entries from a list ending at id -1 and preloads sample
 * types; with remapping it also builds a call-number-to-slot table, widened by runs. PlayCall maps
 * a number through that table, finds the entry with GetEntry and passes it to the virtual
 * PlaySound. The remaining methods act on one channel or all of them, the five fade slots or the
 * queue ring.
 */
#include "SoundCall.h"

#include <algorithm>
#include <cstdarg>
#include <string>

#include "host/Log.h"

namespace {
// The most recently constructed player; DispatchNotifications reaches it through Current, and a
// destructor clears it only while it still points at that player.
Sound65 *gPlayer = nullptr;
constexpr int kMaxCallDepth = 8;
constexpr int kMaxFaultLines = 32;
// What an unknown call stands for once it has been asked for: nothing.
const sSoundListEntry kSilentFallback{255, " NOT_a_file", 0, 0, 0};
} // namespace

Sound65::Sound65(const SoundBuild &b)
    : build(b), entries(size_t(b.channels), nullptr), channels(new CSound[size_t(b.channels)]) {
    soundSetBuild(b);
    gPlayer = this;
    // Qualified so the base Reset runs; a derived class's part does not exist yet during
    // construction anyway.
    Sound65::Reset();
}

Sound65::~Sound65() {
    if (gPlayer == this)
        gPlayer = nullptr;
    // The first notification event is allocated only on the first ArmNotification, so it is freed
    // only if that happened.
    if (notifyInitialised)
        FreeSoundEvent(notifyRows[0].event);
}

Sound65 *Sound65::Current() {
    return gPlayer;
}

CSound *Sound65::Channel(int n) {
    return n >= 0 && n < build.channels ? &channels[size_t(n)] : nullptr;
}

int Sound65::ChannelNumberOf(const CSound *channel) const {
    // Rejects null and any pointer outside the channel array, so MusicChannelNumber gives -1 when
    // no music is set.
    if (!channel || channel < channels.get() || channel >= channels.get() + build.channels)
        return -1;
    return int(channel - channels.get());
}

int Sound65::MusicChannelNumber() const {
    return ChannelNumberOf(music);
}

const char *Sound65::GetSampleFolder() {
    return build.sampleFolder;
}

void Sound65::LogFault(const char *format, ...) {
    // Call numbers come from the emulated program: a broken one could say so every frame.
    if (faultLines >= kMaxFaultLines)
        return;
    // The 32nd fault prints this notice instead of its own text, so 31 faults are logged in full
    // and every later one is dropped.
    if (++faultLines == kMaxFaultLines) {
        host::hostLog("Sound65: further faults are not logged\n");
        return;
    }
    va_list args;
    va_start(args, format);
    host::hostLogV(format, args);
    va_end(args);
}

void Sound65::RegisterSoundTable(const sSoundListEntry *list, bool remapCalls, const uint8_t *runs) {
    if (!list)
        return;
    if (remapCalls && !build.remapping) {
        LogFault("Sound65: the %s build has no call-number remapping; list entered by call number\n",
                 build.name);
        remapCalls = false;
    }
    remapOn = remapCalls;
    if (remapCalls)
        remap.assign(kRemapSlots, -1);
    int slot = 0;
    for (const sSoundListEntry *e = list; e->id != -1; ++e) {
        int n = e->id;
        if (remapCalls) {
            // With remapping, list order picks the channel: entries with ids 300, 17, 300 take
            // slots 1, 2 and 3, and remap[300] keeps 1 because the first mapping of an id wins.
            n = ++slot;
            if (e->id >= 0 && e->id < kRemapSlots && remap[size_t(e->id)] == -1)
                remap[size_t(e->id)] = int16_t(slot);
        }
        if (n < 0 || n >= build.channels) {
            LogFault("Sound65: list entry for call %d has no channel (0..%d); skipped\n", e->id,
                     build.channels - 1);
            continue;
        }
        if (entries[size_t(n)])
            continue; // the first registration of a call wins
        entries[size_t(n)] = e;
        // Types 1 to 12 are loaded now; type 2 is raw PCM, the rest are sound files.
        if (e->type >= 1 && e->type <= 12)
            LoadSample(n, e->type == 2);
    }
    if (remapCalls && runs) {
        int p = 0;
        // Runs are (skip, count) byte pairs ending at a zero skip: {100, 3} moves p to call 100
        // and lends its slot to calls 101 to 103, but only if 100 itself is mapped.
        for (const uint8_t *r = runs; r[0] != 0; r += 2) {
            p += r[0];
            if (p >= kRemapSlots)
                break;
            const int16_t to = remap[size_t(p)];
            for (int i = 1; i <= r[1] && to != -1 && p + i < kRemapSlots; ++i)
                remap[size_t(p + i)] = to;
        }
    }
    // Registration ends by stopping every channel and clearing the player state; the entries and
    // remap table stay.
    Reset();
}

void Sound65::PlayCall(int n) {
    // A call may stand for another (types 17 and 34); a list whose calls lead round in a circle stops here.
    if (callDepth >= kMaxCallDepth) {
        LogFault("Sound65: call %d: calls lead to each other too deep; not played\n", n);
        return;
    }
    int slot = n;
    if (remapOn) {
        if (n >= kRemapSlots)
            return;
        slot = -1;
        // Below call 80 only an exact mapping counts; from 80 up an unmapped call borrows the
        // nearest mapped call up to six numbers below it. For example, with remap[83] = 4, call 85
        // tries 85, 84 and 83 and plays slot 4.
        for (int k = n, tries = 0; k >= 0 && tries < 7; --k, ++tries) {
            if (remap[size_t(k)] != -1) {
                slot = remap[size_t(k)];
                break;
            }
            if (k < 80)
                break;
        }
        // An unmapped non-negative call is dropped without a log line; a negative one falls
        // through to the range check and is logged.
        if (slot < 0 && n >= 0)
            return;
    }
    if (slot < 0 || slot >= build.channels) {
        LogFault("Sound65: call %d outside the module's calls (0..%d); not played\n", n, build.channels - 1);
        return;
    }
    const sSoundListEntry *entry = GetEntry(slot);
    if (!entry)
        return;
    // The depth counts nested PlayCall calls made through PlaySound, which the check at the top
    // limits to eight.
    ++callDepth;
    PlaySound(slot, entry, entry->type);
    --callDepth;
}

const sSoundListEntry *Sound65::GetEntry(int n) {
    if (n < 0 || n >= build.channels)
        return nullptr;
    if (const sSoundListEntry *e = entries[size_t(n)])
        return e;
    // In builds with more than 255 channels the empty slot is filled with a fallback, so only this
    // first lookup logs and returns null. Later lookups return the fallback.
    if (build.channels > 255)
        entries[size_t(n)] = build.silentFallback ? &kSilentFallback : entries[255];
    soundLog("Unknown sound call $%02x(%d)(0%o)\n", unsigned(n), n, unsigned(n));
    return nullptr;
}

void Sound65::LoadSample(int n, bool raw) {
    CSound *c = Channel(n);
    const sSoundListEntry *e = n >= 0 && n < build.channels ? entries[size_t(n)] : nullptr;
    // A channel that already holds a buffer is not loaded again, so this is cheap to call before
    // each play.
    if (!c || c->HasBuffer() || !e || !e->name)
        return;
    c->channelNumber = n;
    const std::string path = std::string(GetSampleFolder()) + e->name;
    if (raw)
        c->LoadRawPCM(path.c_str());
    else
        c->LoadSound(path.c_str());
}

bool Sound65::PassesPriority(const sSoundListEntry *entry) const {
    return entry && entry->priority >= threshold && HXSound::IsEnabled();
}

void Sound65::FadeOut(int n, int period) {
    CSound *c = Channel(n);
    if (!c)
        return;
    Fade *slot = nullptr;
    // A fade already running on the channel is restarted in place; otherwise the first free slot
    // is taken.
    for (Fade &f : fades)
        if (f.channel == c)
            slot = &f;
    for (Fade &f : fades)
        if (!slot && !f.channel)
            slot = &f;
    if (!slot)
        return; // all five fades busy
    slot->channel = c;
    slot->level = c->GetVolume();
    slot->countdown = period;
    // StepFades raises the level by one every period + 1 updates and stops the channel once the
    // level reaches 80. The saved playCount cancels the fade if the sound is started again.
    slot->endLevel = 80;
    slot->step = 1;
    slot->period = period;
    slot->playCount = c->playCount;
}

void Sound65::Stop(int n) {
    if (CSound *c = Channel(n))
        c->StopAndClose();
}

void Sound65::StopStreamChannel(int n) {
    if (CSound *c = Channel(n)) {
        if (build.stopReleasesStreams)
            c->StopAndRelease();
        else
            c->StopAndClose();
    }
}

void Sound65::StopMusic() {
    if (music)
        music->StopAndClose();
    music = nullptr;
}

void Sound65::ReleaseMusic(int n) {
    // An n of -1 releases whatever music is playing; any other n must name the music's own
    // channel.
    if (!music || (n != -1 && music != Channel(n)))
        return;
    FadeOut(MusicChannelNumber(), 1);
    music = nullptr;
}

void Sound65::CancelFades(int n) {
    CSound *c = Channel(n);
    if (!c)
        return;
    for (Fade &f : fades)
        if (f.channel == c) {
            // The channel is stopped only if the fade still belongs to the play it was started
            // for.
            if (f.playCount == c->playCount)
                c->StopAndClose();
            f = Fade{};
        }
}

void Sound65::SetChannelVolume(int n, int level) {
    if (CSound *c = Channel(n))
        c->SetVolume(std::clamp(level, 0, 15) * 25 / 16);
}

void Sound65::SetChannelFrequency(int n, int hz) {
    if (CSound *c = Channel(n))
        c->SetFrequency(hz);
}

void Sound65::PauseAll() {
    paused = true;
    // The static flag is set as well as each channel, so it covers every CSound, not only this
    // player's.
    CSound::channelsPaused = true;
    for (int i = 0; i < build.channels; ++i)
        channels[size_t(i)].Pause();
}

void Sound65::ResumeAll() {
    paused = false;
    CSound::channelsPaused = false;
    for (int i = 0; i < build.channels; ++i)
        channels[size_t(i)].Resume();
}

void Sound65::StopAll() {
    // Stopping everything also empties the waiting-call queue.
    queueHead = queueTail = 0;
    for (int i = 0; i < build.channels; ++i)
        channels[size_t(i)].StopAndClose();
}

void Sound65::ReleaseAllChannels() {
    for (int i = 0; i < build.channels; ++i)
        channels[size_t(i)].Release();
}

void Sound65::SetSoundEnabled(bool on) {
    HXSound::Enable(on);
}

void Sound65::EnterQueue(int n) {
    queue[queueHead] = n;
    queueHead = (queueHead + 1) % kQueueSize;
    // Head equal to tail means empty, so the ring holds at most 15 calls; entering a 16th drops
    // the oldest.
    if (queueHead == queueTail)
        queueTail = (queueTail + 1) % kQueueSize; // the oldest waiting call is lost
}

void Sound65::Reset() {
    for (Fade &f : fades)
        f = Fade{};
    // Fades are cleared before the channels stop so that none of them refers to a closed sound.
    StopAll();
    paused = false;
    musicVolume = 15;
    music = nullptr;
    queuedChannel = 0;
    threshold = 0;
    musicVolumeApplies = false;
    rampValue[0] = rampValue[1] = -1;
    rampTarget[0] = rampTarget[1] = -1;
}
