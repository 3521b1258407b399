// What each type of sound call does on its channel n.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "SoundCall.h"

void Sound65::PlaySound(int n, const sSoundListEntry *e, int type) {
    CSound *c = Channel(n);
    // Types above the build's last type are ignored. Many cases below re-enter with type 4 (play
    // once) or type 5 (play looped).
    if (!c || !e || type < 0 || type > build.lastType)
        return;
    switch (type) {
    case 2:
    case 3:
    case 4:
        if (!PassesPriority(e))
            return;
        // Type 2 is reloaded raw so a released channel comes back in the same form it was
        // registered in.
        LoadSample(n, type == 2); // a raw sample released since registration comes back raw
        c->PlayFromStart();
        return;
    case 5:
        if (!PassesPriority(e))
            return;
        LoadSample(n, false);
        c->PlayLoopedFromStart();
        return;
    case 6:
    case 7:
    case 8:
    case 9:
        LoadSample(n, false);
        // Types 6 and 8 sound left and 7 and 9 right; 6 and 7 play once, 8 and 9 loop.
        if (type == 6 || type == 8)
            c->RouteLeft();
        else
            c->RouteRight();
        PlaySound(n, e, type <= 7 ? 4 : 5);
        return;
    case 10:
        if (!PassesPriority(e))
            return;
        // Only one queued call sounds at a time. Later ones wait in the ring until Update sees
        // that channel stop, and 0 stands for no queued channel.
        if (queuedChannel) {
            EnterQueue(n);
        } else {
            PlaySound(n, e, 4);
            queuedChannel = n;
        }
        return;
    case 11:
        Stop(e->param);
        PlaySound(n, e, 4);
        return;
    case 13: {
        if (!PassesPriority(e))
            return;
        StopStreamChannel(n);
        CancelFades(n);
        // The volume is zeroed before and after opening, so a new stream starts silent.
        c->SetVolume(0);
        const std::string path = std::string(GetSampleFolder()) + (e->name ? e->name : "");
        if (c->OpenStream(path.c_str(), false))
            c->SetVolume(0);
        return;
    }
    case 14:
    case 19:
        if (PassesPriority(e))
            PlayMusic(n, e, type == 14);
        return;
    case 15:
        Stop(e->param);
        return;
    case 16:
        Stop(e->param);
        Stop(SoundEntryNumber(*e));
        return;
    case 17:
        PlayCall(e->param);
        return;
    case 18:
        FadeOut(e->param, 1);
        return;
    case 20:
        ReleaseMusic(e->param);
        return;
    case 21:
        StopMusic();
        return;
    case 22:
        musicVolume = std::clamp(e->param, 0, 15);
        if (music && musicVolumeApplies)
            music->SetVolume((15 - musicVolume) * 2);
        return;
    case 23:
        if (queuedChannel)
            Stop(queuedChannel);
        queueHead = queueTail = 0;
        return;
    case 24:
        threshold = e->param;
        return;
    case 25:
        threshold = 0;
        return;
    case 26:
        threshold = 60;
        return;
    case 27:
        Reset();
        return;
    case 28:
        queueHead = queueTail = 0;
        // Everything stops except the queued call's channel, and the waiting calls are dropped.
        for (int i = 0; i < build.channels; ++i)
            if (i != queuedChannel)
                Channel(i)->StopAndClose();
        return;
    case 29:
    case 30:
    case 31: {
        // The parameter picks one of four groups, each holding the channel of its last sound (0
        // means empty). Types 29 and 30 replace that sound, looped or once, and type 31 fades it
        // out.
        if (e->param < 0 || e->param >= kGroups)
            return;
        int32_t &group = groups[e->param];
        if (type == 31) {
            if (group)
                FadeOut(group, 1);
            return;
        }
        if (group)
            Stop(group);
        group = n;
        PlaySound(n, e, type == 29 ? 5 : 4);
        return;
    }
    case 32:
    case 33:
        Stop(n);
        Stop(e->param);
        if (!PassesPriority(e))
            return;
        LoadSample(n, false);
        if (type == 32)
            LoadSample(e->param, false);
        // The channel gets an end-of-data event. ArmNotification records it, so that when the
        // sound ends OnBufferEvent plays call param, which type 32 preloads.
        c->MakeNotifier();
        PlaySound(n, e, 4);
        ArmNotification(c->notifyEvent, n, c->playCount);
        return;
    case 34: {
        const int base = SoundEntryNumber(*e);
        if (e->param <= 0)
            return;
        for (int i = 0; i < e->param; ++i)
            Stop(base + i);
        // Picks one of param consecutive calls: with 3 calls and a low random byte of 200, 200 × 3
        // / 256 = 2 plays base + 2.
        PlayCall(base + ((std::rand() & 255) * e->param) / 256);
        return;
    }
    case 35:
        FadeOut(e->param, SoundEntryNumber(*e));
        return;
    case 36:
        KillList(n, e);
        return;
    case 37:
    case 38: {
        // The high nibble picks ramp 0 or 1 and the low nibble the target: 0x15 gives ramp 1 and 5
        // × 24 + 120 = 240. ApplyPitch then sets channel 193 to 240 × 5512 / 120 = 11024 Hz.
        const int r = e->param >> 4;
        if (!build.pitchRamps || r < 0 || r > 1)
            return;
        if (type == 37) {
            Stop(192 + r);
            rampValue[r] = -1;
            return;
        }
        const int value = (e->param & 15) * 24 + 120;
        // Only the first type 38 starts the ramp channel; later ones move the target, and Update
        // steps toward it by 10.
        if (rampValue[r] < 0) {
            PlayCall(192 + r);
            if (CSound *ramp = Channel(192 + r))
                ramp->SetVolume(10);
            rampValue[r] = rampTarget[r] = value;
            ApplyPitch(r);
        } else {
            rampTarget[r] = value;
        }
        return;
    }
    default: // 0, 1, 12 and unknown types: nothing
        return;
    }
}

void Sound65::PlayMusic(int n, const sSoundListEntry *e, bool looped) {
    CSound *c = Channel(n);
    if (music)
        StopStreamChannel(MusicChannelNumber());
    music = c;
    const std::string path = std::string(GetSampleFolder()) + (e->name ? e->name : "");
    // A stream that fails to open leaves no music set, unless the build keeps it.
    if (!c->OpenStream(path.c_str(), looped) && !build.keepsFailedMusic) {
        music = nullptr;
        return;
    }
    // An entry with param 0 plays at volume 0 and ignores type 22's music volume.
    musicVolumeApplies = e->param != 0;
    c->SetVolume(musicVolumeApplies ? (15 - musicVolume) * 2 : 0);
}

void Sound65::KillList(int n, const sSoundListEntry *e) {
    if (!e->name)
        return;
    soundLog("Sound %02x(%d) kills a list\n", unsigned(n), n);
    if (build.wideKillLists) {
        // The name points at a zero-terminated list of channel numbers, 16 bits each in wide
        // builds, otherwise one byte each.
        for (const uint16_t *p = reinterpret_cast<const uint16_t *>(e->name); *p; ++p)
            Stop(*p);
    } else {
        for (const uint8_t *p = reinterpret_cast<const uint8_t *>(e->name); *p; ++p) {
            soundLog("[%02x]", unsigned(*p));
            Stop(*p);
        }
    }
    soundLog("\n");
}
