// The player's per-mix step (fades, the queue of waiting calls, pitch ramps) and the chained calls that
// the mixer's end-of-data events set off.
#include <algorithm>

#include "SoundCall.h"

void Sound65::StepFades() {
    for (Fade &f : fades) {
        if (!f.channel)
            continue;
        if (f.channel->playCount != f.playCount) {
            f = Fade{}; // the sound was started again: the fade no longer applies
            continue;
        }
        if (--f.countdown >= 0)
            continue;
        f.level += f.step;
        f.countdown = f.period;
        f.channel->SetVolume(f.level);
        if (f.level >= f.endLevel) {
            f.channel->StopAndClose();
            f = Fade{};
        }
    }
}

void Sound65::Update() {
    if (paused)
        return;
    StepFades();
    if (queuedChannel) {
        CSound *c = Channel(queuedChannel);
        if (!c || !c->IsPlaying()) {
            queuedChannel = 0;
            if (queueHead != queueTail) {
                const int n = queue[queueTail];
                queueTail = (queueTail + 1) % kQueueSize;
                // The queue holds channel numbers, so the entry is played as it stands (no remapping).
                if (const sSoundListEntry *e = n ? GetEntry(n) : nullptr)
                    PlaySound(n, e, e->type);
            }
        }
    }
    if (!build.pitchRamps)
        return;
    for (int r = 0; r < 2; ++r) {
        if (rampValue[r] < 0 || rampValue[r] == rampTarget[r])
            continue;
        if (rampValue[r] < rampTarget[r])
            rampValue[r] = std::min(rampValue[r] + 10, rampTarget[r]);
        else
            rampValue[r] = std::max(rampValue[r] - 10, rampTarget[r]);
        ApplyPitch(r);
    }
}

void Sound65::ApplyPitch(int r) {
    if (r >= 0 && r < 2)
        SetChannelFrequency(192 + r, rampValue[r] * 5512 / 120);
}

void Sound65::ArmNotification(int event, int channel, int playCount) {
    if (!event) {
        LogFault("Sound65: call %d: no sound event left; its follow-up will not play\n", channel);
        return;
    }
    if (!notifyInitialised) {
        for (NotifyRow &row : notifyRows)
            row = NotifyRow{};
        notifyRows[0].event = AllocSoundEvent();
        notifyCount = 1;
        notifyInitialised = true;
    }
    // Any set-up of the mixer (StopAllVoices) clears its end-of-mix callback; chains must survive it.
    if (HXSound::GetMixCallback() != &Sound65::DispatchNotifications)
        HXSound::SetMixCallback(&Sound65::DispatchNotifications);
    for (int i = 1; i < notifyCount; ++i)
        if (notifyRows[i].event == event) {
            notifyRows[i].channel = channel;
            notifyRows[i].playCount = playCount;
            return;
        }
    if (notifyCount >= kNotifyRows) {
        LogFault("Sound65: call %d: notification table full; its follow-up will not play\n", channel);
        return;
    }
    notifyRows[notifyCount++] = NotifyRow{event, channel, playCount};
}

void Sound65::OnBufferEvent(int channel, int playCount) {
    CSound *c = Channel(channel);
    if (!c || c->playCount != playCount || c->playState != 1)
        return;
    if (const sSoundListEntry *e = entries[size_t(channel)])
        PlayCall(e->param);
}

int Sound65::DispatchNotifications(int) {
    Sound65 *player = Current();
    if (!player || !player->notifyInitialised)
        return 0;
    int ids[kNotifyRows];
    for (int i = 0; i < player->notifyCount; ++i)
        ids[i] = player->notifyRows[i].event;
    for (int row; (row = TakeSignalledEvent(player->notifyCount, ids)) >= 0;) {
        if (player->paused)
            continue; // the signal is used up; a paused player starts nothing
        const NotifyRow r = player->notifyRows[row];
        if (r.channel != 0)
            player->OnBufferEvent(r.channel, r.playCount);
    }
    return 0;
}
