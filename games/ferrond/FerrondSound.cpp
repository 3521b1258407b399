/*
 * Builds the sample table for voice-chip calls 3 to 119 once, at static initialisation, and gives
 * it to the module's one player, which the board's sound hook drives. Each call plays its own
 * numbered file once, unless a list below makes it a stream, a fade or a stop of another call, or
 * points it at another call's sample.
 */
#include "FerrondSound.h"

#include <array>
#include <cstdio>

#include "framework/flow/Framework.h"
#include "games/ferrond/FerrondBoard.h"

namespace {

// kRecords counts calls 3-119 (117 of them) plus the 255 entry, which makes 118; entries adds room
// for the end record.
constexpr int kFirst = 3, kLast = 119, kRecords = kLast - kFirst + 2;
constexpr int kKindOnce = 3, kKindStop = 15, kKindFade = 18, kKindStream = 19, kKindNothing = 0;

struct Reference {
    int id, target;
};
constexpr int kStreams[] = {3, 6, 13, 21, 112, 113};
// In each pair, call id fades the target call (in kStops it stops it) and has no file of its own.
constexpr Reference kFades[] = {{4, 3}, {5, 3}, {14, 13}, {18, 17}, {20, 19}, {22, 21}};
constexpr Reference kStops[] = {{7, 6}, {16, 15}, {73, 72}};
constexpr Reference kShared[] = {{38, 32}, {39, 33}}; // these calls play another call's sample

struct Table {
    std::array<sSoundListEntry, kRecords + 1> entries{};
    char names[kRecords][16] = {};

    Table() {
        int r = 0;
        for (int id = kFirst; id <= kLast; ++id, ++r) {
            int sample = id, kind = kKindOnce, param = 0;
            // Later lists override earlier ones, and only the once and stream kinds get a file
            // name, built from the sample number. So call 38 plays "032.wav", while call 7 stops
            // call 6 and has no file.
            for (int s : kStreams)
                kind = s == id ? kKindStream : kind;
            for (const Reference &f : kFades)
                if (f.id == id)
                    kind = kKindFade, param = f.target;
            for (const Reference &s : kStops)
                if (s.id == id)
                    kind = kKindStop, param = s.target;
            for (const Reference &s : kShared)
                sample = s.id == id ? s.target : sample;
            const bool file = kind == kKindOnce || kind == kKindStream;
            if (file)
                std::snprintf(names[r], sizeof names[r], "%03d.wav", sample);
            entries[size_t(r)] = {id, file ? names[r] : nullptr, kind, param, 0};
        }
        // The 255 entry covers calls that have no record, and the -1 record ends the table.
        entries[size_t(r++)] = {255, "NOT_a_file", kKindNothing, 0, 0};
        entries[size_t(r)] = {-1, nullptr, 0, 0, 0};
    }
};

const Table gTable;
SoundFerrond gPlayer;

} // namespace

SoundFerrond::~SoundFerrond() = default;

void SoundFerrond::LoadSoundTable() {
    RegisterSoundTable(gTable.entries.data());
}

const sSoundListEntry *ferrondSoundTable() {
    return gTable.entries.data();
}

SoundFerrond &FerrondSound() {
    return gPlayer;
}

// Init registers the table, so PowerOn's Init call must come before any play.
void ferrondSoundHook(FerrondSoundOp op, int call, int level) {
    SoundFerrond &s = gPlayer;
    switch (op) {
    case FerrondSoundOp::Play:
        if (gFramework)
            gFramework->DebugPrintf("FRD sound call %d\n", call);
        s.PlayCall(call);
        break;
    case FerrondSoundOp::Volume:
        s.SetChannelVolume(call, level);
        break;
    case FerrondSoundOp::Stop:
        s.Stop(call);
        break;
    case FerrondSoundOp::StopAll:
        s.StopAll();
        break;
    case FerrondSoundOp::Init:
        s.LoadSoundTable();
        break;
    }
}
