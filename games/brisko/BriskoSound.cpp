// Brisko's sample table and the skateboard-sound control.
#include "games/brisko/BriskoSound.h"
#include "games/brisko/BriskoTables.h"

#include <algorithm>

namespace {
// Speed class of a rolling level: which landing or grind sample follows it.
constexpr int kSpeedClass[16] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4};
} // namespace

SoundBrisko::SoundBrisko() {
    briskoBuildSoundTable(table_);
}

// Resets the skate state, registers the entries and preloads the samples of the type-29 rows
// before any call plays.
void SoundBrisko::LoadSoundTable() {
    skateLevel = lastLevel = kSkateNone;
    enabled = false;
    RegisterSoundTable(table_.Entries());
    for (const sSoundListEntry &e : table_.Rows())
        if (e.type == 29)
            LoadSample(e.id, false);
}

void SoundBrisko::Act(ChannelAction action, int channel) {
    // A channel number with no channel is ignored.
    CSound *c = Channel(channel);
    if (!c)
        return;
    switch (action) {
    case ChannelAction::PlayOnce:
        c->PlayFromStart();
        break;
    case ChannelAction::Loop:
        c->PlayLooped();
        break;
    case ChannelAction::Stop:
        c->Stop();
        break;
    case ChannelAction::StopAndClose:
        c->StopAndClose();
        break;
    }
}

// Stops and closes channels 185 to 225: the rolling loops, the trick, landing and grind samples,
// and the bails.
void SoundBrisko::StopSkateChannels() {
    for (int n = kBriskoRollingLoops; n <= kBriskoLastSkateChannel; ++n)
        Act(ChannelAction::StopAndClose, n);
}

void SoundBrisko::PlaySound(int n, const sSoundListEntry *entry, int type) {
    switch (type) {
    // Type 27 also turns the skateboard sound off and forgets the level before the base player
    // handles the call.
    case 27:
        skateLevel = kSkateNone;
        enabled = false;
        Sound65::PlaySound(n, entry, type);
        return;
    case 37:
    case 38:
        return;
    case 40:
        // Type 40 switches the skateboard sound on and starts at rolling level 0.
        enabled = true;
        SetSkateLevel(0);
        return;
    case 41:
    case 42:
        // Steps the level by one. From kSkateNone, 41 gives level 0; a step past 15 is clamped to
        // 15 in SetSkateLevel.
        SetSkateLevel(skateLevel + (type == 41 ? 1 : -1));
        return;
    case 43:
    case 44:
    case 45:
    case 46:
        // Types 43-46 map in order to jump, landing, spin jump and spin landing (100-103).
        SetSkateLevel(kSkateJump + (type - 43));
        return;
    case 54:
    case 55:
        SetSkateLevel(kSkateGrind + (type - 54));
        return;
    case 50:
        StopSkateChannels();
        skateLevel = kSkateNone;
        enabled = false;
        return;
    case 51:
        StopSkateChannels();
        Act(ChannelAction::PlayOnce, kBriskoBail);
        enabled = false;
        return;
    case 52:
        // Type 52 only fades the bail channel and leaves the skate state as it is.
        FadeOut(kBriskoBail, 1);
        return;
    case 53:
        StopSkateChannels();
        PlayCall(kBriskoRandomBail);
        enabled = false;
        return;
    case 34: { // a random one of the entries that follow, from the module's own generator
        const int base = SoundEntryNumber(*entry);
        if (entry->param <= 0)
            return;
        for (int i = 0; i < entry->param; ++i)
            Stop(base + i);
        // Picks one of the param entries. For example, param 4 with a low byte of 200 gives 800 /
        // 256 = 3, so base + 3 plays. All of them are stopped first so that only one sounds.
        PlayCall(base + static_cast<int>(((random() & 255) * static_cast<uint32_t>(entry->param)) / 256));
        return;
    }
    default:
        Sound65::PlaySound(n, entry, type);
        return;
    }
}

void SoundBrisko::SetSkateLevel(int n) {
    // lastLevel holds the most recent rolling level, 0-15, so a trick can fall back to it and
    // choose its speed class. For example, level 9 gives class 2, so a landing plays channel 204 +
    // 2.
    if (skateLevel >= 0 && skateLevel < 16)
        lastLevel = skateLevel;
    const int speedClass = kSpeedClass[std::clamp(lastLevel, 0, 15)];
    switch (n) {
    case kSkateJump:
    case kSkateSpinJump:
        StopSkateChannels();
        // A jump needs a rolling level seen since the reset and the sound switched on.
        if (lastLevel < 0 || !enabled)
            return;
        Act(ChannelAction::PlayOnce, kBriskoJump);
        skateLevel = n;
        Act(ChannelAction::Loop, n == kSkateJump ? kBriskoMidAir : kBriskoMidSpin);
        return;
    case kSkateLanding:
    case kSkateSpinLanding: {
        StopSkateChannels();
        const int from = n == kSkateLanding ? kSkateJump : kSkateSpinJump;
        // A landing counts only from its own kind of jump. It then falls through to restart the
        // rolling loop at lastLevel.
        if (!enabled || skateLevel != from)
            return;
        Act(ChannelAction::PlayOnce, (n == kSkateLanding ? kBriskoLanding : kBriskoSpinLanding) + speedClass);
        n = std::clamp(lastLevel, 0, 15);
        break;
    }
    case kSkateGrind:
        StopSkateChannels();
        if (lastLevel < 0 || !enabled)
            return;
        Act(ChannelAction::PlayOnce, kBriskoGrind + speedClass);
        skateLevel = kSkateGrind;
        return;
    case kSkateGrindEnd:
        StopSkateChannels();
        if (!enabled || skateLevel != kSkateGrind)
            return;
        n = std::clamp(lastLevel, 0, 15);
        break;
    default:
        break;
    }
    // A rolling level.
    const int level = std::clamp(n, 0, 15);
    // Within the same level nothing restarts. After a trick, skateLevel is 100 or more, so no
    // rolling loop is stopped and the new one starts.
    if (level == skateLevel)
        return;
    if (skateLevel >= 0 && skateLevel < 16)
        Act(ChannelAction::Stop, kBriskoRollingLoops + skateLevel);
    skateLevel = level;
    // With the sound switched off, the level is still tracked but no loop plays.
    if (enabled)
        Act(ChannelAction::Loop, kBriskoRollingLoops + level);
}
