/*
 * Moves Krellos's 40 high scores between the persistent store and the table the game keeps in its
 * own RAM, and names the EEPROM preset file. Load fills the entries from the store and notes a
 * wireless launch, WriteToGame and ReadFromGame copy them into or out of the game's table, and
 * Save hands them back to the store. Both game transfers first find the table through TableAddress
 * and give up when it returns 0.
 */
#include "KrellosScores.h"

#include <cstdio>

#include "framework/state/PersistentDataManager.h"
#include "games/krellos/KrellosBoard.h"
#include "machines/m68k/Base40Name.h"

std::string krellosDecodeName(uint16_t code) {
    return base40Decode(code, kBase40Colons);
}

uint16_t krellosEncodeName(const char *name) {
    return base40Encode(name, kBase40Colons);
}

std::string krellosPresetName(const uint8_t *settings) {
    // A null record or a byte 3 outside 1-7 both give preset 0, so a byte 3 of 9 names
    // "krellos_eeprom-0.bin".
    const int d = settings && settings[3] >= 1 && settings[3] <= 7 ? settings[3] : 0;
    return "krellos_eeprom-" + std::to_string(d) + ".bin";
}

uint32_t KrellosScores::TableAddress(MemoryPageTable &m) {
    // Only the pointer's low 16 bits are used: a low half of 0xB100 gives 0xFFB100, whose 230
    // bytes end at 0xFFB1E5.
    const uint32_t table = 0xFF0000 | (m.ReadLong(kKrellosTablePointer) & 0xFFFF);
    // The check covers all 230 bytes (30 of header and 40 entries of 5) that the loops below
    // touch.
    if (table < kKrellosWorkRam || table + kKrellosTableBytes - 1 > kKrellosRamEnd)
        return 0;
    return table;
}

void KrellosScores::Load(cPersistentDataManager &store, int game) {
    // A non-zero launch role sets wireless, and Save then writes nothing.
    wireless = store.GetLaunchRole() != 0;
    for (int i = 0; i < kKrellosScoreEntries; ++i) {
        KrellosScoreEntry &e = entries[size_t(i)];
        // The entry is reset first, so a failed read leaves score 0 and an empty name.
        e = KrellosScoreEntry{};
        char *name = nullptr;
        uint32_t score = 0;
        if (!store.GetHighScore(game, 0, &name, i, &score, -1))
            continue;
        e.score = score;
        // At most three characters are copied, stopping at the terminator, and name[3] keeps the 0
        // from the reset.
        for (int c = 0; name && c < 3 && name[c]; ++c)
            e.name[c] = name[c];
    }
}

bool KrellosScores::WriteToGame(MemoryPageTable &m) const {
    const uint32_t table = TableAddress(m);
    if (!table)
        return false;
    for (int i = 0; i < kKrellosScoreEntries; ++i) {
        const KrellosScoreEntry &e = entries[size_t(i)];
        // Entries with score 0 are skipped, which leaves the game's own entry in that slot.
        if (e.score == 0)
            continue;
        // Entry i sits at 30 + 5i: three big-endian score bytes, then the two-byte name code.
        // Score bits above 24 are dropped.
        uint8_t *p = m.Host(table + kKrellosTableFirstEntry + 5 * uint32_t(i));
        const uint16_t code = krellosEncodeName(e.name);
        p[0] = uint8_t(e.score >> 16);
        p[1] = uint8_t(e.score >> 8);
        p[2] = uint8_t(e.score);
        p[3] = uint8_t(code >> 8);
        p[4] = uint8_t(code);
    }
    *m.Host(kKrellosScoreFlags) |= 0x01;
    *m.Host(kKrellosScoreFlags + 1) |= 0xF0;
    return true;
}

bool KrellosScores::ReadFromGame(MemoryPageTable &m) {
    const uint32_t table = TableAddress(m);
    if (!table)
        return false;
    for (int i = 0; i < kKrellosScoreEntries; ++i) {
        const uint8_t *p = m.Host(table + kKrellosTableFirstEntry + 5 * uint32_t(i));
        KrellosScoreEntry &e = entries[size_t(i)];
        // Bytes 01 86 A0 give 0x0186A0, which is 100000.
        e.score = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        const std::string name = krellosDecodeName(uint16_t(p[3] << 8 | p[4]));
        for (int c = 0; c < 3; ++c)
            e.name[c] = name[size_t(c)];
        e.name[3] = 0;
    }
    return true;
}

void KrellosScores::Save(cPersistentDataManager &store, int game) const {
    if (wireless)
        return;
    for (int i = 0; i < kKrellosScoreEntries; ++i)
        store.SetHighScore(game, 0, entries[size_t(i)].name, i, entries[size_t(i)].score, -1);
}
