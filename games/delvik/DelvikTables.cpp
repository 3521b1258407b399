// DELVIK's fixed tables: the high-score defaults (three tables of 10).
#include "games/delvik/DelvikTables.h"

namespace {
std::array<T11HiscoreEntry, 30> MakeDefaults() {
    static constexpr char kInitials[10][4] = {"DLV", "VIK", "RUN", "SKI", "ICE",
                                              "BOB", "JET", "ACE", "TOP", "END"};
    std::array<T11HiscoreEntry, 30> d{};
    for (int t = 0; t < kDelvikHiscoreTables; ++t)
        for (int e = 0; e < kDelvikHiscoreEntries; ++e) {
            // The tables sit back to back, ten entries each, so table 1, entry 3 is index 13.
            T11HiscoreEntry &entry = d[static_cast<size_t>(kDelvikHiscoreEntries * t + e)];
            // For example, table 2, entry 9 gives 4900 + 10000 - 900 = 14000.
            entry.score = static_cast<uint32_t>(4900 + 5000 * t - 100 * e);
            // Entry e has the same initials in every table.
            for (int i = 0; i < 3; ++i)
                entry.initials[static_cast<size_t>(i)] = kInitials[e][i];
        }
    return d;
}
} // namespace

const std::array<T11HiscoreEntry, 30> kDelvikHiscoreDefaults = MakeDefaults();
