// The high-score image operations shared by the T-11 modules.
#include "machines/t11/GamePropsT11.h"

#include <span>

void GamePropsT11::LoadNvram(const uint8_t *image, int length) {
    // A null image or a non-positive length is ignored, and the store keeps its tables.
    if (image && length > 0)
        store_.LoadImage(std::span<const uint8_t>(image, static_cast<size_t>(length)));
}

void GamePropsT11::SaveNvram(uint8_t *image, int length) {
    if (image && length > 0)
        store_.SaveImage(std::span<uint8_t>(image, static_cast<size_t>(length)));
}

const uint8_t *GamePropsT11::GetDefaultNvram() {
    // Kept in a member so the returned pointer stays valid until the next call; it is zeroed at
    // the layout's size before the store fills in the defaults.
    defaultImage_.assign(static_cast<size_t>(store_.ImageSize()), 0);
    store_.DefaultImage(defaultImage_);
    return defaultImage_.data();
}

int GamePropsT11::GetHighScoreEntry(int entry, int table, const uint8_t *image, int32_t *score, char *name) {
    if (table < 0 || table >= store_.TableCount()) {
        if (score)
            *score = -1;
        return -1;
    }
    if (entry < 0 || entry >= store_.EntryCount() || !image)
        return table * outOfRangeStep_;
    // Entries lie table after table: with 10 entries, table 1 entry 2 starts at (1 × 10 + 2) × 6 =
    // byte 72. The score is three little-endian bytes and the initials the next three.
    const uint8_t *p = image + (table * store_.EntryCount() + entry) * kT11HiscoreImageEntryBytes;
    if (score)
        *score = p[0] | p[1] << 8 | p[2] << 16;
    if (name) {
        for (int i = 0; i < 3; ++i)
            name[i] = static_cast<char>(p[3 + i]);
        name[3] = 0;
    }
    return 0;
}
