/*
 * Builds SOLLUMBRA's sound-call table once, at static initialisation, and serves it to the SoundSL
 * player, which registers it, and to lookups by call id. Each call gets a type (one-shot, loop,
 * stop of another call, queue, queue end and others), a related call or priority as parameters,
 * and a file name where it plays a sample. Every play is logged and then handed to Sound65.
 */
#include "SollumbraSound.h"

#include <cstdio>

#include "framework/flow/Framework.h"
#include "machines/m68k/SampleTable.h"

namespace {

constexpr int kOnce = 3, kFadeTo = 4, kLoop = 5, kType6 = 6, kType7 = 7, kStopOf = 15, kQueue = 19,
              kQueueEnd = 20, kPriorityOff = 25, kPriorityOn = 26, kType27 = 27;
constexpr int kChainedCall = 63;

// Every call with a sample of its own plays "U" and its three digits, unless it names another file.
void add(SampleTable &t, int id, int type, int param = 0, int priority = 0, const char *named = nullptr) {
    // Zero-filled, so stop calls, queue ends and calls 0-2 get an empty name; call 31, for
    // instance, gets "U031.wav".
    char name[16] = {};
    if (named)
        std::snprintf(name, sizeof name, "%s", named);
    else if (type != kStopOf && type != kQueueEnd && id > 2)
        std::snprintf(name, sizeof name, "U%03d.wav", id);
    t.Add(id, name, type, param, priority);
}

SampleTable makeTable() {
    SampleTable t;
    add(t, 0, kType27);
    add(t, 1, kPriorityOn);
    add(t, 2, kPriorityOff);
    for (int id : {8, 10, 12, 14, 16, 20, 22, 24}) {
        add(t, id, kQueue);
        // Each queued call is followed by its queue end, which names it as its parameter: call 9
        // ends the queue of call 8.
        add(t, id + 1, kQueueEnd, id);
    }
    add(t, 26, kQueue, 0, 62);
    add(t, 27, kQueue, 0, 62);
    for (int id = 28; id <= 30; ++id)
        add(t, id, kQueue, 0, 61);
    for (int id = 31; id <= 56; ++id)
        add(t, id, kOnce);
    for (int id : {60, 61, 62, 63, 66, 67, 83, 90, 91, 92, 93, 94, 95, 96})
        add(t, id, kOnce);
    add(t, 69, kOnce, 0, 0, "U069df.wav");
    add(t, 57, kLoop);
    add(t, 58, kStopOf, 57);
    add(t, 59, kStopOf, 57);
    add(t, 64, kStopOf, 63);
    add(t, 68, kStopOf, 67);
    add(t, 70, kStopOf, 69);
    add(t, 65, kFadeTo, 0, 63);
    // Loop n pairs with stop n + 1, so 72, 74, ..., 82 are the stop calls of these six loops, the
    // ones call 63 plays first.
    for (int id : {71, 73, 75, 77, 79, 81}) {
        add(t, id, kLoop);
        add(t, id + 1, kStopOf, id);
    }
    for (int id = 84; id <= 88; ++id)
        add(t, id, kType6);
    add(t, 89, kType7);
    t.Finish();
    return t;
}

const SampleTable gTable = makeTable();
SoundSL gPlayer;

} // namespace

SoundSL::~SoundSL() = default;

void SoundSL::LoadSoundTable() {
    RegisterSoundTable(gTable.Entries());
}

void SoundSL::PlaySound(int n, const sSoundListEntry *entry, int type) {
    // The chained calls are stop calls, not 63, so the recursion goes one level deep; ids the
    // table lacks are skipped.
    if (n == kChainedCall && type == kOnce) {
        for (int call = 72; call <= 82; call += 2) {
            const sSoundListEntry *e = sollumbraSoundEntry(call);
            if (e)
                PlaySound(call, e, e->type);
        }
    }
    if (gFramework)
        gFramework->DebugPrintf("SOL sound call %d\n", n);
    Sound65::PlaySound(n, entry, type);
}

const sSoundListEntry *sollumbraSoundTable() {
    return gTable.Entries();
}

const sSoundListEntry *sollumbraSoundEntry(int id) {
    return gTable.Find(id);
}

SoundSL &SollumbraSound() {
    return gPlayer;
}
