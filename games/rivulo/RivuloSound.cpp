/*
 * Builds the sample table once during static initialization and answers the sound processor's
 * commands. WriteCommand posts a reply at once for commands 3, 6, 7 and 8 and hands every other
 * byte to PlayCommand. Command 8 is a two-step exchange: the first reply read returns kIdleReply,
 * and the next byte written becomes the parameter that the second read returns. SoundRivu
 * registers the table and logs each call before the base player handles it.
 */
#include "RivuloSound.h"

#include <cstdio>
#include <initializer_list>

#include "framework/flow/Framework.h"
#include "machines/m68k/SampleTable.h"

namespace {

constexpr uint8_t kCommandCoins = 3, kCommandVersion = 6, kCommandStatus = 7, kCommandEcho = 8;
constexpr int kIdleReply = 0xAA, kVersionReply = 0xC8;

// Entry kinds passed to SampleTable::Add; the stop and fade kinds take as their extra value the id
// of another entry.
constexpr int kOnce = 3, kLoop = 5, kKind14 = 14, kStopOf = 15, kFadeOf = 18, kQueue = 19, kQueueEnd = 20,
              kPriority = 24, kKind27 = 27;

// Pads the id to three digits before the ending: id 43 with "loop.wav" gives "043loop.wav", which
// is 11 characters plus the terminator and fits the 16-byte buffer.
std::string fileName(int id, const char *ending) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d%s", id, ending);
    return name;
}

// Entries with an empty name (0-2, the queue ends, stops and fades) carry only a kind and a value.
// Finish runs once, after the last Add.
SampleTable makeTable() {
    SampleTable t;
    t.Add(0, "", kKind27);
    t.Add(1, "", kPriority, 60);
    t.Add(2, "", kPriority, 0);
    struct Group {
        int kind;
        const char *ending;
        std::initializer_list<int> ids;
    };
    const Group groups[] = {
        {kOnce, ".apm", {4,  11, 12, 13, 17, 19, 20, 21, 22, 23, 24,  26,  27,  28,  29,
                         30, 31, 34, 35, 36, 37, 38, 39, 40, 41, 46,  47,  49,  50,  52,
                         57, 58, 60, 67, 70, 71, 73, 76, 79, 80, 82,  83,  84,  85,  86,
                         87, 88, 89, 92, 93, 94, 96, 97, 98, 99, 100, 104, 107, 108, 133}},
        {kOnce, ".wav", {10, 25, 33, 45, 56, 59, 72, 81, 95, 101, 102, 103, 105, 106}},
        {kLoop, "loop.wav", {43, 54, 61, 65, 68, 74, 77, 90, 109, 112, 131}},
        {kKind14,
         ".wav",
         {111, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128}},
        {kQueue, ".wav", {134, 136, 137, 138, 139}},
    };
    for (const Group &g : groups)
        for (int id : g.ids)
            t.Add(id, fileName(id, g.ending), g.kind);
    // Ids 141 to 154 inclusive, 14 one-shot ".apm" files.
    for (int id = 141; id <= 154; ++id)
        t.Add(id, fileName(id, ".apm"), kOnce);
    for (int id : {129, 135, 140})
        t.Add(id, "", kQueueEnd);
    // Each pair is {entry, target}: entry 32 is a kStopOf entry whose value is 31.
    const int stops[][2] = {{32, 31}, {48, 46}, {55, 54}, {64, 61}, {66, 65},
                            {69, 68}, {75, 74}, {78, 77}, {91, 90}};
    for (const auto &s : stops)
        t.Add(s[0], "", kStopOf, s[1]);
    const int fades[][2] = {{16, 13}, {42, 41}, {44, 43}, {51, 49}, {53, 52}, {110, 109}, {132, 131}};
    for (const auto &f : fades)
        t.Add(f[0], "", kFadeOf, f[1]);
    t.Finish();
    return t;
}

const SampleTable gTable = makeTable();
SoundRivu gPlayer;

} // namespace

// Trace for command 8: the write sets state 8 and replies 0; the first read returns kIdleReply and
// makes replies 1. The next write, say 0x42, is stored as parameter, and the following read
// returns 0x42. A byte written before that first read still sees replies 0, so it starts a new
// command.
void mac65_Rivu::WriteCommand(uint8_t command) {
    // The byte after command 8's first reply is its parameter, echoed back.
    if (state == kCommandEcho && replies == 1) {
        parameter = command;
        PostReply();
        return;
    }
    // A new command restarts the reply count and drops any pending reply, so the echo step above
    // can only follow a fresh command 8.
    state = command;
    replies = 0;
    replyPending = 0;
    if (command == kCommandCoins || command == kCommandVersion || command == kCommandStatus ||
        command == kCommandEcho) {
        PostReply();
        return;
    }
    PlayCommand(command);
}

int mac65_Rivu::ReadReply() {
    // The count goes up on every read, including reads for states that fall through to the base
    // class.
    const int read = replies++;
    switch (state) {
    case kCommandVersion:
        SetReady(0);
        return kVersionReply;
    case kCommandEcho:
        SetReady(0);
        return read == 0 ? kIdleReply : parameter;
    default:
        return machine6502::ReadReply();
    }
}

SoundRivu::~SoundRivu() = default;

void SoundRivu::LoadSoundTable() {
    RegisterSoundTable(gTable.Entries());
}

void SoundRivu::PlaySound(int n, const sSoundListEntry *entry, int type) {
    if (gFramework)
        gFramework->DebugPrintf("RIV sound call %d\n", n);
    Sound65::PlaySound(n, entry, type);
}

const sSoundListEntry *rivuloSoundTable() {
    return gTable.Entries();
}

const sSoundListEntry *rivuloSoundEntry(int id) {
    return gTable.Find(id);
}

SoundRivu &RivuloSound() {
    return gPlayer;
}
