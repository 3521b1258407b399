// The high-score image reader shared by the T-11 modules.
#include "machines/t11/GamePropsT11.h"

int GamePropsT11::GetHighScoreEntry(int entry, int table, std::span<const uint8_t> image, int32_t *score,
                                    char *name) {
    if (table < 0 || table >= store_.TableCount()) {
        if (score)
            *score = -1;
        return -1;
    }
    if (entry < 0 || entry >= store_.EntryCount())
        return table * outOfRangeStep_;
    const size_t at = static_cast<size_t>((table * store_.EntryCount() + entry) * kT11HiscoreImageEntryBytes);
    if (at + kT11HiscoreImageEntryBytes > image.size()) {
        if (score)
            *score = -1;
        return -1;
    }
    const uint8_t *p = image.data() + at;
    if (score)
        *score = p[0] | p[1] << 8 | p[2] << 16;
    if (name) {
        for (int i = 0; i < 3; ++i)
            name[i] = static_cast<char>(p[3 + i]);
        name[3] = 0;
    }
    return 0;
}
