/*
 * Copies high scores between the board's hiscore tables and the persistent data manager. Both
 * directions go table by table and entry by entry, with the same frontEndIndex, table index and
 * entry index on each side. Loading skips entries whose read fails or whose score is 0. Saving
 * writes every entry, including empty ones.
 */
#include "machines/t11/T11ScoreTransfer.h"

#include "framework/state/PersistentDataManager.h"
#include "machines/t11/T11HiscoreTable.h"

void t11LoadScores(T11HiscoreTable &tables, int frontEndIndex, cPersistentDataManager &store) {
    for (int t = 0; t < tables.TableCount(); ++t) {
        for (int e = 0; e < tables.EntryCount(); ++e) {
            char *name = nullptr;
            uint32_t score = 0;
            // A failed read or a zero score leaves the board's default entry in place.
            if (!store.GetHighScore(frontEndIndex, t, &name, e, &score, -1) || score == 0)
                continue;
            // The stored name may be shorter than three letters: pad with zeros.
            char initials[3] = {};
            // Copies up to three letters and stops at the first NUL. A null name leaves all three
            // initials zero, and "AB" gives 'A', 'B', 0.
            for (int i = 0; i < 3 && name && name[i]; ++i)
                initials[i] = name[i];
            tables.SetEntry(e, score, initials, t);
        }
    }
}

void t11SaveScores(const T11HiscoreTable &tables, int frontEndIndex, cPersistentDataManager &store) {
    for (int t = 0; t < tables.TableCount(); ++t) {
        for (int e = 0; e < tables.EntryCount(); ++e) {
            // The zero-filled four-byte buffer is passed with its size to GetInitials.
            char initials[4] = {};
            tables.GetInitials(e, initials, sizeof initials, t);
            store.SetHighScore(frontEndIndex, t, initials, e, tables.GetScore(e, t), -1);
        }
    }
}
