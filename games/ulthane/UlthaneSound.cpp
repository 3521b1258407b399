/*
 * Builds each title's sample list once, on first use, and hands it to that title's player when the
 * player loads its sound table. Each list keeps its names in a deque, whose elements stay in place
 * when more are added, so the name pointers stored in the entries stay valid. Ulthane's list holds
 * the play-once calls, then the group A and group B looping calls, then a stop entry for each
 * looping call. Dravenhall's list has no stop entries. ulthaneTitleSound picks the player by
 * title.
 */
#include "UlthaneSound.h"

#include <cstdio>
#include <deque>
#include <string>

#include "UlthaneBoard.h"
#include "UlthaneHooks.h"

namespace {

struct List {
    std::deque<std::string> names; // stable storage for the entries' name pointers
    std::vector<sSoundListEntry> entries;

    // Example: stem "ulth" with call 30 gives "ulth-1e.wav"; the entry's last two fields are 0.
    void add(const char *stem, int call, int type) {
        char name[32];
        std::snprintf(name, sizeof name, "%s-%02x.wav", stem, call);
        names.emplace_back(name);
        entries.push_back({call, names.back().c_str(), type, 0, 0});
    }
    // A stop entry is numbered call + 256, has no name, has type 15 and keeps the looping call in
    // its fourth field; call 46 gives entry 302.
    void stop(int call) { entries.push_back({call + 256, nullptr, 15, call, 0}); }
    void end() { entries.push_back({-1, nullptr, 0, 0, 0}); }
};

List makeUlthaneList() {
    List l;
    // Play-once calls: everything the command table reaches that is not a looping group.
    static constexpr int kOnce[][2] = {{2, 6},     {8, 8},     {10, 12},   {14, 14},   {17, 19},   {21, 29},
                                       {31, 32},   {34, 37},   {39, 45},   {47, 47},   {51, 53},   {56, 57},
                                       {59, 60},   {84, 102},  {104, 114}, {120, 125}, {127, 128}, {130, 143},
                                       {145, 151}, {166, 166}, {168, 170}};
    for (const auto &r : kOnce)
        for (int c = r[0]; c <= r[1]; ++c)
            l.add("ulth", c, 3);
    std::vector<int> groups;
    // Scanning 1 to 255 adds each group's calls in ascending order, type 5 for group A and 19 for
    // group B, and records them for the stop entries.
    for (int c = 1; c < 256; ++c)
        if (ulthaneInGroupA(c)) {
            l.add("ulth", c, 5);
            groups.push_back(c);
        }
    for (int c = 1; c < 256; ++c)
        if (ulthaneInGroupB(c)) {
            l.add("ulth", c, 19);
            groups.push_back(c);
        }
    for (int c : groups)
        l.stop(c);
    l.end();
    return l;
}

List makeDravenhallList() {
    List l;
    static constexpr int kOnce[][2] = {{63, 95}, {128, 129}, {131, 131}, {134, 141}, {143, 144}, {146, 150}};
    for (const auto &r : kOnce)
        for (int c = r[0]; c <= r[1]; ++c)
            l.add("dravenhall", c, 3);
    for (int c = 1; c <= 8; ++c)
        l.add("dravenhall", c, 14);
    for (int c = 48; c <= 52; ++c)
        l.add("dravenhall", c, 14);
    l.end();
    return l;
}

// ulthaneTitleSound returns references to these two objects.
UlthaneSound gUlthaneSoundPlayer;
DravSound gDravSoundPlayer;

} // namespace

const std::vector<sSoundListEntry> &ulthaneSoundList() {
    // A const function-local static: built on first call and never changed afterwards, so data()
    // stays valid for the registered table.
    static const List list = makeUlthaneList();
    return list.entries;
}

const std::vector<sSoundListEntry> &dravenhallSoundList() {
    static const List list = makeDravenhallList();
    return list.entries;
}

UlthaneSound::~UlthaneSound() = default;
DravSound::~DravSound() = default;

void UlthaneSound::LoadSoundTable() {
    RegisterSoundTable(ulthaneSoundList().data());
}

void DravSound::LoadSoundTable() {
    RegisterSoundTable(dravenhallSoundList().data());
}

VX::Sound65 &ulthaneTitleSound(int title) {
    // Any title other than Dravenhall gets Ulthane's player.
    if (title == kDravenhallTitle)
        return gDravSoundPlayer;
    return gUlthaneSoundPlayer;
}
