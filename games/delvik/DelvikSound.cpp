// DELVIK's sample table and music states.
#include "games/delvik/DelvikSound.h"
#include "games/delvik/DelvikTables.h"

// The table is filled here, so it is complete before LoadSoundTable registers it.
SoundDL::SoundDL() {
    delvikBuildSoundTable(table_);
}

// The game's folder for its samples: only the name after the last separator reaches the archive.
const char *SoundDL::GetSampleFolder() {
    return "..\\..\\..\\..\\Sound\\Delvik\\";
}

void SoundDL::LoadSoundTable() {
    RegisterSoundTable(table_.Entries());
    // Only type-32 rows are loaded up front; in the table, that is call 28's snga_top.wav.
    for (const sSoundListEntry &e : table_.Rows())
        if (e.type == 32)
            LoadSample(e.id, false);
}

void SoundDL::PlaySound(int n, const sSoundListEntry *entry, int type) {
    switch (type) {
    case 3:
        // In the table, only call 54 has a nonzero param, so this is how musicState becomes 54 for
        // case 40 to test.
        if (entry && entry->param != 0)
            musicState = n;
        Sound65::PlaySound(n, entry, type);
        return;
    case 28:
        musicState = 40;
        Sound65::PlaySound(n, entry, type);
        return;
    case 37:
        // Call 27 restarts as type 14, and channels 28 and 154 (the top and its loop) are
        // silenced.
        Stop(27);
        Sound65::PlaySound(27, entry, 14);
        for (int channel : {28, 154})
            if (CSound *c = Channel(channel))
                c->Stop();
        return;
    case 38:
        FadeOut(27, 1);
        FadeOut(28, 1);
        FadeOut(154, 1);
        return;
    case 39:
        StopMusic();
        PlayCall(156);
        return;
    case 40:
        // After call 54, call 157 plays and the state returns to 40. Otherwise the title loop
        // stops, call 155 starts and the state clears.
        if (musicState == 54) {
            PlayCall(157);
            musicState = 40;
        } else {
            Stop(156);
            PlayCall(155);
            musicState = 0;
        }
        return;
    case 42:
        // Call 158 plays only while the race state 40 holds.
        if (musicState == 40)
            PlayCall(158);
        return;
    case 44:
        FadeOut(155, 1);
        FadeOut(156, 1);
        return;
    default:
        Sound65::PlaySound(n, entry, type);
        return;
    }
}
