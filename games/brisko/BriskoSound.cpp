// Brisko's sample table and the skateboard-sound control.
#include "games/brisko/BriskoSound.h"

#include <algorithm>

namespace {
// Speed class of a rolling level: which landing or grind sample follows it.
constexpr int kSpeedClass[16] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4};
} // namespace

SoundBrisko::SoundBrisko() {
    BuildTable();
}

// The table in the order the game's sound board lists it.
void SoundBrisko::BuildTable() {
    T11SoundTable &t = table_;
    const auto N = T11SoundTable::Numbered;
    const int type24[4][2] = {{1, 60}, {2, 0}, {6, 255}, {7, 0}};
    for (auto &r : type24)
        t.Add(r[0], "", 24, r[1]);
    t.Add(5, "", 27);
    for (int i = 0; i < 8; ++i)
        t.Add(28 + i, "", 37, i);
    for (int i = 0; i < 14; ++i)
        t.Add(40 + i, "", 22, 14 - i);
    for (int i = 0; i < 4; ++i)
        t.Add(54 + i, N("%03d.wav", 6 + i), 19);
    for (int i = 0; i < 8; ++i)
        t.Add(58 + i, N("S__TUN%d.wav", 1 + i), 19, 1);
    t.Add(67, "S__CHCE.wav", 19);
    t.Add(69, "S__HISC.wav", 19);
    t.Add(66, "", 20, -1);
    const int control[8][2] = {{70, 40}, {72, 41}, {73, 42}, {74, 43},
                               {75, 44}, {76, 45}, {77, 46}, {78, 47}};
    for (auto &r : control)
        t.Add(r[0], "", r[1]);
    for (int i = 0; i < 3; ++i)
        t.Add(79 + i, "", 48, 1 + i);
    for (int i = 0; i < 7; ++i)
        t.Add(82 + i, "", 49 + i);
    for (int i = 0; i < 16; ++i)
        t.Add(kBriskoRollingLoops + i, N("_S__SKAT%02d.wav", i), 5);
    t.Add(kBriskoMidAir, "_midair0.wav", 5);
    t.Add(kBriskoMidSpin, "_midspin0.wav", 5);
    t.Add(kBriskoJump, "_jump0.wav", 4);
    for (int i = 0; i < 5; ++i)
        t.Add(kBriskoLanding + i, N("_land%d.wav", 4 * i), 4);
    for (int i = 0; i < 5; ++i)
        t.Add(kBriskoSpinLanding + i, N("_sspin%d.wav", 4 * i), 4);
    t.Add(kBriskoBail, "_bail1_0.wav", 4);
    t.Add(220, "", 18, kBriskoBail);
    for (int i = 0; i < 5; ++i)
        t.Add(kBriskoGrind + i, N("_grnd%d.wav", 4 * i), 4);
    t.AddNumber(kBriskoRandomBail, 222, 34, 4);
    for (int i = 0; i < 4; ++i)
        t.Add(222 + i, N("_bail2_%c.wav", 'a' + i), 4);
    for (int i = 0; i < 16; ++i)
        t.Add(91 + i, N("%03d.wav", 43 + i), 3);
    for (int i = 0; i < 5; ++i)
        t.Add(107 + i, N("%03d.wav", 59 + i), 29);
    t.Add(112, "", 31, 0);
    t.Add(118, "", 31, 1);
    for (int i = 0; i < 5; ++i)
        t.Add(113 + i, "", 17, 107 + i);
    const int single[4][2] = {{119, 71}, {120, 72}, {122, 74}, {123, 75}};
    for (auto &r : single)
        t.Add(r[0], N("%03d.wav", r[1]), 3);
    t.Add(124, "", 38);
    t.Add(125, "", 39);
    // Calls 126-184 over samples 078-136: calls 161 and 162 come twice, calls 171 and 172 not at all.
    int sample = 78;
    for (int call = 126; call <= 184; ++call) {
        if (call == 171 || call == 172)
            continue;
        t.Add(call, N("%03d.wav", sample++), 10);
        if (call == 162) {
            t.Add(161, N("%03d.wav", sample++), 10);
            t.Add(162, N("%03d.wav", sample++), 10);
        }
    }
    t.Add(255, "NOT_a_file", 0);
}

void SoundBrisko::LoadSoundTable() {
    skateLevel = lastLevel = kSkateNone;
    enabled = false;
    RegisterSoundTable(table_.Entries());
    for (const sSoundListEntry &e : table_.Rows())
        if (e.type == 29)
            LoadSample(e.id, false);
}

void SoundBrisko::Act(ChannelAction action, int channel) {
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

void SoundBrisko::StopSkateChannels() {
    for (int n = kBriskoRollingLoops; n <= kBriskoLastSkateChannel; ++n)
        Act(ChannelAction::StopAndClose, n);
}

void SoundBrisko::PlaySound(int n, const sSoundListEntry *entry, int type) {
    switch (type) {
    case 27:
        skateLevel = kSkateNone;
        enabled = false;
        Sound65::PlaySound(n, entry, type);
        return;
    case 37:
    case 38:
        return;
    case 40:
        enabled = true;
        SetSkateLevel(0);
        return;
    case 41:
    case 42:
        SetSkateLevel(skateLevel + (type == 41 ? 1 : -1));
        return;
    case 43:
    case 44:
    case 45:
    case 46:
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
        PlayCall(base + static_cast<int>(((random() & 255) * static_cast<uint32_t>(entry->param)) / 256));
        return;
    }
    default:
        Sound65::PlaySound(n, entry, type);
        return;
    }
}

void SoundBrisko::SetSkateLevel(int n) {
    if (skateLevel >= 0 && skateLevel < 16)
        lastLevel = skateLevel;
    const int speedClass = kSpeedClass[std::clamp(lastLevel, 0, 15)];
    switch (n) {
    case kSkateJump:
    case kSkateSpinJump:
        StopSkateChannels();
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
    if (level == skateLevel)
        return;
    if (skateLevel >= 0 && skateLevel < 16)
        Act(ChannelAction::Stop, kBriskoRollingLoops + skateLevel);
    skateLevel = level;
    if (enabled)
        Act(ChannelAction::Loop, kBriskoRollingLoops + level);
}
