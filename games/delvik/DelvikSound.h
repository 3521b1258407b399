// DELVIK's sound-call player: the sample table and the music, which moves between its title loop, the
// race tune and the result tunes by a music state the calls set.
#pragma once

#include <cstdint>

#include "framework/sound/SoundCall.h"
#include "machines/t11/T11SoundTable.h"

class SoundDL : public Sound65 {
public:
    SoundDL();

    void PlaySound(int n, const sSoundListEntry *entry, int type) override;
    const char *GetSampleFolder() override;
    void LoadSoundTable() override;

    const T11SoundTable &Table() const { return table_; }

    int32_t musicState = 0;

private:
    T11SoundTable table_;
};
