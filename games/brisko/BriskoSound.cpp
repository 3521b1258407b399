// Brisko's sample table and the skateboard-sound control.
#include "games/brisko/BriskoSound.h"

#include <algorithm>
#include <cstdio>

namespace {
// Speed class of a rolling level: which landing or grind sample follows it.
constexpr int kSpeedClass[16] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4};

std::string Numbered(const char *format, int n) {
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}
} // namespace

SoundBrisko::SoundBrisko() {
    BuildTable();
}

// The table in the order the game's sound board lists it; names live in names_, kept for the module's life.
void SoundBrisko::BuildTable() {
    struct Row {
        int call;
        std::string name; // empty: none
        int type;
        int param;
        intptr_t number = 0; // the name field's number, for the types that carry one
    };
    std::vector<Row> rows;
    const int type24[4][2] = {{1, 60}, {2, 0}, {6, 255}, {7, 0}};
    for (auto &r : type24)
        rows.push_back({r[0], "", 24, r[1]});
    rows.push_back({5, "", 27, 0});
    for (int i = 0; i < 8; ++i)
        rows.push_back({28 + i, "", 37, i});
    for (int i = 0; i < 14; ++i)
        rows.push_back({40 + i, "", 22, 14 - i});
    for (int i = 0; i < 4; ++i)
        rows.push_back({54 + i, Numbered("%03d.wav", 6 + i), 19, 0});
    for (int i = 0; i < 8; ++i)
        rows.push_back({58 + i, Numbered("S__TUN%d.wav", 1 + i), 19, 1});
    rows.push_back({67, "S__CHCE.wav", 19, 0});
    rows.push_back({69, "S__HISC.wav", 19, 0});
    rows.push_back({66, "", 20, -1});
    const int control[8][2] = {{70, 40}, {72, 41}, {73, 42}, {74, 43},
                               {75, 44}, {76, 45}, {77, 46}, {78, 47}};
    for (auto &r : control)
        rows.push_back({r[0], "", r[1], 0});
    for (int i = 0; i < 3; ++i)
        rows.push_back({79 + i, "", 48, 1 + i});
    for (int i = 0; i < 7; ++i)
        rows.push_back({82 + i, "", 49 + i, 0});
    for (int i = 0; i < 16; ++i)
        rows.push_back({kBriskoRollingLoops + i, Numbered("_S__SKAT%02d.wav", i), 5, 0});
    rows.push_back({kBriskoMidAir, "_midair0.wav", 5, 0});
    rows.push_back({kBriskoMidSpin, "_midspin0.wav", 5, 0});
    rows.push_back({kBriskoJump, "_jump0.wav", 4, 0});
    for (int i = 0; i < 5; ++i)
        rows.push_back({kBriskoLanding + i, Numbered("_land%d.wav", 4 * i), 4, 0});
    for (int i = 0; i < 5; ++i)
        rows.push_back({kBriskoSpinLanding + i, Numbered("_sspin%d.wav", 4 * i), 4, 0});
    rows.push_back({kBriskoBail, "_bail1_0.wav", 4, 0});
    rows.push_back({220, "", 18, kBriskoBail});
    for (int i = 0; i < 5; ++i)
        rows.push_back({kBriskoGrind + i, Numbered("_grnd%d.wav", 4 * i), 4, 0});
    rows.push_back({kBriskoRandomBail, "", 34, 4, 222});
    for (int i = 0; i < 4; ++i)
        rows.push_back({222 + i, Numbered("_bail2_%c.wav", 'a' + i), 4, 0});
    for (int i = 0; i < 16; ++i)
        rows.push_back({91 + i, Numbered("%03d.wav", 43 + i), 3, 0});
    for (int i = 0; i < 5; ++i)
        rows.push_back({107 + i, Numbered("%03d.wav", 59 + i), 29, 0});
    rows.push_back({112, "", 31, 0});
    rows.push_back({118, "", 31, 1});
    for (int i = 0; i < 5; ++i)
        rows.push_back({113 + i, "", 17, 107 + i});
    const int single[4][2] = {{119, 71}, {120, 72}, {122, 74}, {123, 75}};
    for (auto &r : single)
        rows.push_back({r[0], Numbered("%03d.wav", r[1]), 3, 0});
    rows.push_back({124, "", 38, 0});
    rows.push_back({125, "", 39, 0});
    // Calls 126-184 over samples 078-136: calls 161 and 162 come twice, calls 171 and 172 not at all.
    int sample = 78;
    for (int call = 126; call <= 184; ++call) {
        if (call == 171 || call == 172)
            continue;
        rows.push_back({call, Numbered("%03d.wav", sample++), 10, 0});
        if (call == 162) {
            rows.push_back({161, Numbered("%03d.wav", sample++), 10, 0});
            rows.push_back({162, Numbered("%03d.wav", sample++), 10, 0});
        }
    }
    rows.push_back({255, "NOT_a_file", 0, 0});

    names_.reserve(rows.size());
    table_.reserve(rows.size() + 1);
    for (const Row &r : rows) {
        const char *name = nullptr;
        if (!r.name.empty()) {
            names_.push_back(r.name);
            name = names_.back().c_str();
        } else if (r.number) {
            name = SoundListNumber(r.number);
        }
        table_.push_back({r.call, name, r.type, r.param, 0});
    }
    table_.push_back({-1, nullptr, 0, 0, 0});
}

void SoundBrisko::LoadSoundTable() {
    skateLevel = lastLevel = kSkateNone;
    enabled = false;
    RegisterSoundTable(table_.data());
    for (const sSoundListEntry &e : table_)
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
