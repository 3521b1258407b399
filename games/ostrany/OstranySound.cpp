/*
 * Builds one static table that maps the sound processor's call numbers to sample files and play
 * modes. LoadSoundTable registers it with the Sound65 base, and PlaySound logs each call before
 * the base plays it.
 */
#include "OstranySound.h"

#include <cstdio>
#include <string>

#include "framework/flow/Framework.h"
#include "machines/m68k/SampleTable.h"

namespace {

// Play-mode codes passed to SampleTable::Add.
constexpr int kOnce = 3, kFadeTo = 4, kLoop = 5, kStream = 10, kStopOf = 15, kAlias = 17, kQueue = 19,
              kQueueStop = 21, kPriorityOn = 26, kPriorityOff = 25;

// "O", the call in three digits and the extension.
std::string file(int id, const char *extension) {
    char name[16];
    std::snprintf(name, sizeof name, "O%03d%s", id, extension);
    return name;
}

SampleTable makeTable() {
    SampleTable t;
    // Calls 1 and 2 carry no file; they only switch priority on and off.
    t.Add(1, "", kPriorityOn);
    t.Add(2, "", kPriorityOff);
    for (int id = 9; id <= 34; ++id)
        t.Add(id, file(id, ".apm"), kOnce);
    for (int id : {38, 39, 43, 59, 63, 64, 65, 73, 74, 75, 77, 80})
        t.Add(id, file(id, ".apm"), kOnce);
    for (int id : {76, 78, 79})
        t.Add(id, file(id, ".wav"), kOnce);
    struct Alias {
        int id, of;
    };
    // An alias plays another call's sample: 35-37 play 34, and 49, 51 and 53 play the looping 47.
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
        t.Add(a.id, "", kAlias, a.of);
    t.Add(47, file(47, ".wav"), kLoop);
    // Calls 48, 50, 52 and 54 stop the loop of 47.
    for (int id : {48, 50, 52, 54})
        t.Add(id, "", kStopOf, 47);
    t.Add(55, file(55, ".wav"), kFadeTo, 0, 63);
    t.Add(66, file(66, ".wav"), kQueue, 0, 61);
    for (int id = 68; id <= 71; ++id)
        t.Add(id, file(id, ".wav"), kQueue);
    t.Add(67, "", kQueueStop);
    t.Add(72, "", kQueueStop);
    // Calls 81-220 stream, except 92, which gets no entry at all.
    for (int id = 81; id <= 220; ++id)
        if (id != 92)
            t.Add(id, file(id, ".apm"), kStream);
    t.Finish();
    return t;
}

// Built once during static initialisation; LoadSoundTable and ostranySoundTable both return these
// same entries.
const SampleTable gTable = makeTable();
SoundOS gPlayer;

} // namespace

SoundOS::~SoundOS() = default;

void SoundOS::LoadSoundTable() {
    RegisterSoundTable(gTable.Entries());
}

void SoundOS::PlaySound(int n, const sSoundListEntry *entry, int type) {
    if (gFramework)
        gFramework->DebugPrintf("OST sound call %d\n", n);
    Sound65::PlaySound(n, entry, type);
}

const sSoundListEntry *ostranySoundTable() {
    return gTable.Entries();
}

SoundOS &OstranySound() {
    return gPlayer;
}
