#include "OstranySound.h"

#include <cstdio>
#include <string>
#include <vector>

#include "framework/flow/Framework.h"

namespace {

constexpr int kOnce = 3, kFadeTo = 4, kLoop = 5, kStream = 10, kStopOf = 15, kAlias = 17, kQueue = 19,
              kQueueStop = 21, kPriorityOn = 26, kPriorityOff = 25, kNothing = 0;

struct Table {
    std::vector<sSoundListEntry> entries;
    std::vector<std::string> names;

    void add(int id, const char *extension, int type, int param = 0, int priority = 0) {
        entries.push_back({id, nullptr, type, param, priority});
        if (extension) {
            char name[16];
            std::snprintf(name, sizeof name, "O%03d%s", id, extension);
            names.emplace_back(name);
        } else {
            names.emplace_back();
        }
    }

    Table() {
        add(1, nullptr, kPriorityOn);
        add(2, nullptr, kPriorityOff);
        for (int id = 9; id <= 34; ++id)
            add(id, ".apm", kOnce);
        for (int id : {38, 39, 43, 59, 63, 64, 65, 73, 74, 75, 77, 80})
            add(id, ".apm", kOnce);
        for (int id : {76, 78, 79})
            add(id, ".wav", kOnce);
        struct Alias {
            int id, of;
        };
        for (Alias a : {Alias{35, 34},
                        {36, 34},
                        {37, 34},
                        {40, 39},
                        {41, 39},
                        {42, 39},
                        {44, 43},
                        {45, 43},
                        {46, 43},
                        {49, 47},
                        {51, 47},
                        {53, 47},
                        {56, 55},
                        {57, 55},
                        {58, 55},
                        {60, 59},
                        {61, 59},
                        {62, 59}})
            add(a.id, nullptr, kAlias, a.of);
        add(47, ".wav", kLoop);
        for (int id : {48, 50, 52, 54})
            add(id, nullptr, kStopOf, 47);
        add(55, ".wav", kFadeTo, 0, 63);
        add(66, ".wav", kQueue, 0, 61);
        for (int id = 68; id <= 71; ++id)
            add(id, ".wav", kQueue);
        add(67, nullptr, kQueueStop);
        add(72, nullptr, kQueueStop);
        for (int id = 81; id <= 220; ++id)
            if (id != 92)
                add(id, ".apm", kStream);
        entries.push_back({255, "NOT_a_file", kNothing, 0, 0});
        names.emplace_back();
        entries.push_back({-1, nullptr, 0, 0, 0});
        names.emplace_back();
        for (size_t i = 0; i < entries.size(); ++i)
            if (!names[i].empty())
                entries[i].name = names[i].c_str();
    }
};

const Table gTable;
SoundOS gPlayer;

} // namespace

SoundOS::~SoundOS() = default;

void SoundOS::LoadSoundTable() {
    RegisterSoundTable(gTable.entries.data());
}

void SoundOS::PlaySound(int n, const sSoundListEntry *entry, int type) {
    if (gFramework)
        gFramework->DebugPrintf("OST sound call %d\n", n);
    Sound65::PlaySound(n, entry, type);
}

const sSoundListEntry *ostranySoundTable() {
    return gTable.entries.data();
}

SoundOS &OstranySound() {
    return gPlayer;
}
