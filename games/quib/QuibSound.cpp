/*
 * Builds QUIB's sample table at static init as 39 raw-PCM calls named by number, and routes the
 * voice chip decoder's operations to the module's one player. LoadSoundTable registers that table.
 * Every played call is logged before the base player handles it.
 */
#include "QuibSound.h"

#include <cstdio>

#include "framework/flow/Framework.h"
#include "machines/m68k/SampleTable.h"

namespace {

constexpr int kRawPcm = 2;
constexpr int kLastSample = 38;

SampleTable makeTable() {
    SampleTable t;
    // Covers ids 0 to 38 inclusive: id 7 gets Sample007.pcm.
    for (int id = 0; id <= kLastSample; ++id) {
        char name[24];
        std::snprintf(name, sizeof name, "Sample%03d.pcm", id);
        t.Add(id, name, kRawPcm);
    }
    t.Finish();
    return t;
}

const SampleTable gTable = makeTable();
SoundQuib gPlayer;

} // namespace

SoundQuib::~SoundQuib() = default;

void SoundQuib::LoadSoundTable() {
    RegisterSoundTable(gTable.Entries());
}

void SoundQuib::PlaySound(int n, const sSoundListEntry *entry, int type) {
    // The call is logged only when the framework exists; it is played either way.
    if (gFramework)
        gFramework->DebugPrintf("QUB sound call %d\n", n);
    Sound65::PlaySound(n, entry, type);
}

const sSoundListEntry *quibSoundTable() {
    return gTable.Entries();
}

SoundQuib &QuibSound() {
    return gPlayer;
}

void quibVoiceChip(VoiceChipOp op, int call, int level) {
    // Each op maps to one player call; only Volume uses level.
    switch (op) {
    case VoiceChipOp::Play:
        gPlayer.PlayCall(call);
        break;
    case VoiceChipOp::Volume:
        gPlayer.SetChannelVolume(call, level);
        break;
    case VoiceChipOp::Stop:
        gPlayer.Stop(call);
        break;
    }
}
