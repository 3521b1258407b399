/*
 * Moves Gridmoor's persistent data between the framework store and emulated memory. The EEPROM
 * window, where each EEPROM byte sits in an odd byte, is filled from one of three extra-area slots
 * and then patched with the front end's options. The one- and two-player money tables in RAM load
 * from and save to tables 0 and 1, and the team records in the EEPROM are merged into hall-of-fame
 * tables 2 and 3. Load must come before Save, which otherwise writes nothing, and Save copies the
 * EEPROM back to its slot only when both merges are valid.
 */
#include "GridmoorScores.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/flow/Framework.h"
#include "framework/state/PersistentDataManager.h"
#include "framework/tools/DebugPrint.h"
#include "machines/m68k/MemoryPageTable.h"

namespace {

// Each table is ten 5-byte rows, a 24-bit score followed by a 16-bit base-40 name, so the tables
// sit 50 bytes (0x32) apart.
constexpr uint32_t kOnePlayer = 0xFFFF22;
constexpr uint32_t kTwoFirst = 0xFFFF54;
constexpr uint32_t kTwoSecond = 0xFFFF86;
constexpr int kEntries = 10;

// The option rows: EEPROM byte, field shift, field width.
struct Option {
    int byte, shift, bits;
};
// For example, {28, 3, 2} is bits 3-4 of EEPROM byte 28, which is mask 0x18.
constexpr Option kOptions[7] = {{28, 3, 2}, {28, 1, 2}, {28, 0, 1}, {29, 6, 2},
                                {29, 0, 2}, {29, 4, 2}, {29, 3, 1}};
// ApplySettings flips these bytes by the same bits it changes in byte 28 or 29.
constexpr int kChecks28[7] = {16, 19, 23, 46, 49, 53, 58};
constexpr int kChecks29[7] = {17, 19, 23, 47, 49, 53, 59};

uint32_t read24(MemoryPageTable &m, uint32_t a) {
    return m.ReadByte(a) << 16 | m.ReadByte(a + 1) << 8 | m.ReadByte(a + 2);
}
// Writes go through the host pointers, so no page handler sees them.
void write24(MemoryPageTable &m, uint32_t a, uint32_t v) {
    *m.Host(a) = uint8_t(v >> 16);
    *m.Host(a + 1) = uint8_t(v >> 8);
    *m.Host(a + 2) = uint8_t(v);
}
void write16(MemoryPageTable &m, uint32_t a, uint32_t v) {
    *m.Host(a) = uint8_t(v >> 8);
    *m.Host(a + 1) = uint8_t(v);
}

} // namespace

bool GridmoorScores::Fill(uint8_t *window, const uint8_t *extra, int slot) {
    // Both bytes of all 2048 words are cleared before the slot is checked, so a refused slot still
    // leaves a blank part.
    std::memset(window, 0, 2 * kGridmoorEepromBytes);
    fwDebugPrintf("(loading score into buffer with offset %d)\n", slot * kGridmoorEepromBytes);
    bool any = false;
    const uint8_t *from = nullptr;
    if (extra && slot >= 0 && slot < kGridmoorExtraSlots) {
        from = extra + size_t(slot) * kGridmoorEepromBytes;
        // A slot of all zeros counts as no data.
        for (int n = 0; n < kGridmoorEepromBytes; ++n)
            any = any || from[n] != 0;
    }
    if (!any) {
        fwDebugPrintf("We do not have good data.  Not filling in EEROM.\n");
        return false;
    }
    fwDebugPrintf("We have good data; filling in EEROM\n");
    for (int n = 0; n < kGridmoorEepromBytes; ++n)
        Eeprom(window, n) = from[n];
    return true;
}

void GridmoorScores::ApplySettings(uint8_t *window, const uint8_t *record) {
    if (!record)
        return;
    for (int row = 0; row < 7; ++row) {
        const Option &o = kOptions[row];
        const uint8_t mask = uint8_t(((1u << o.bits) - 1) << o.shift);
        const uint8_t e = Eeprom(window, o.byte);
        const uint8_t v = uint8_t((record[3 + row] << o.shift) & mask);
        // For example, record value 3 on row {28, 1, 2} gives mask 0x06 and v 0x06. With byte 28
        // at 0x02 the change is 0x04, which is XORed into byte 28 and its seven check bytes.
        // Record bits beyond the field's width are masked off.
        const uint8_t change = uint8_t((e & mask) ^ v);
        Eeprom(window, o.byte) ^= change;
        for (int check : o.byte == 28 ? kChecks28 : kChecks29)
            Eeprom(window, check) ^= change;
    }
}

void GridmoorScores::Load(MemoryPageTable &m, cPersistentDataManager &store, int game) {
    fwDebugPrintf("LOADING HIGH SCORES\n");
    // Any nonzero launch role counts as wireless.
    wireless = store.GetLaunchRole() != 0;
    for (int i = 0; i < kEntries; ++i) {
        char *name = nullptr;
        uint32_t score = 0;
        // Rows with no stored score or name keep what RAM already holds.
        if (store.GetHighScore(game, 0, &name, i, &score, -1) && score != 0 && name) {
            write24(m, kOnePlayer + 5 * uint32_t(i), score);
            write16(m, kOnePlayer + 5 * uint32_t(i) + 3, gridmoorEncodeName(name));
        }
    }
    for (int i = 0; i < kEntries; ++i) {
        char *name = nullptr;
        uint32_t score = 0;
        if (store.GetHighScore(game, 1, &name, i, &score, -1) && score != 0 && name) {
            // The stored name holds binary bytes (the value), so it is read by the table's name length.
            char whole[9] = {};
            std::memcpy(whole, name, size_t(std::clamp(store.GetHighScoreNameLength(game), 0, 9)));
            char first[4] = {}, second[4] = {};
            // Bytes 0-2 are the first initials, bytes 3-4 the low two bytes of the second score,
            // and bytes 5-7 the second initials, the same layout Save writes.
            std::memcpy(first, whole, 3);
            const uint32_t value = uint32_t(uint8_t(whole[3])) << 8 | uint8_t(whole[4]);
            std::memcpy(second, whole + 5, 3);
            write24(m, kTwoFirst + 5 * uint32_t(i), score);
            write16(m, kTwoFirst + 5 * uint32_t(i) + 3, gridmoorEncodeName(first));
            write24(m, kTwoSecond + 5 * uint32_t(i), value);
            write16(m, kTwoSecond + 5 * uint32_t(i) + 3, gridmoorEncodeName(second));
        }
    }
    loaded = true;
}

bool GridmoorScores::Merge(const uint8_t *window, bool twoPlayer, std::vector<GridmoorHallEntry> &list) {
    const int base = twoPlayer ? 953 : 1553;
    const int nameLength = twoPlayer ? 8 : 3;
    auto record = [&](int g, int c) {
        // For example, two-player group 1, record 2 starts at 953 + 150 - 30 = 1073. The margin is
        // byte 3 minus byte 5 and may be negative.
        const int at = base + 150 * g - 15 * c;
        GridmoorHallEntry e;
        // Names skip byte 8; one-player names use only bytes 6, 7 and 9.
        const int offsets[8] = {6, 7, 9, 10, 11, 12, 13, 14};
        for (int i = 0; i < nameLength; ++i)
            e.name[i] = char(Eeprom(window, at + offsets[i]));
        e.margin = int(Eeprom(window, at + 3)) - int(Eeprom(window, at + 5));
        return e;
    };
    const bool valid = record(3, 0).margin != 0;
    if (!valid)
        fwDebugPrintf("SCORES AREN'T VALID YET!\n");
    list.clear();
    // Group 0's ten records seed the list; each record of groups 1-3 either adds its margin to the
    // entry with the same name or is appended.
    for (int c = 0; c < 10; ++c)
        list.push_back(record(0, c));
    for (int g = 1; g < 4; ++g)
        for (int c = 0; c < 10; ++c) {
            const GridmoorHallEntry r = record(g, c);
            size_t at = list.size();
            for (size_t i = 0; i < list.size(); ++i)
                if (std::strncmp(list[i].name, r.name, sizeof r.name) == 0) {
                    at = i;
                    break;
                }
            if (at == list.size())
                list.push_back(r);
            else
                list[at].margin += r.margin;
            // Strictly smaller: equal margins keep their order.
            while (at > 0 && list[at - 1].margin < list[at].margin) {
                std::swap(list[at - 1], list[at]);
                --at;
            }
        }
    fwDebugPrintf("ALL-TIME ALL-STARS HALL OF FAME\n");
    fwDebugPrintf("There are %d entries.\n", int(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        fwDebugPrintf("%2d. %-8.8s %d\n", int(i + 1), list[i].name, list[i].margin);
    if (!list.empty() && list.front().margin < 40)
        fwDebugPrintf("THE TOTAL MARGIN OF VICTORY SCORES ARE NOT READY YET...  "
                      "GRIDMOOR IS STILL WRITING TO THE EEROM... PLEASE RUN GAME LONGER NEXT TIME!\n");
    return valid;
}

void GridmoorScores::Save(MemoryPageTable &m, uint8_t *window, cPersistentDataManager &store, int game) {
    // Saving before Load would replace the stored tables with RAM that was never filled from them.
    if (!loaded) {
        fwDebugPrintf("NOT SAVING HIGH SCORES -- THEY WEREN'T LOADED YET!\n");
        return;
    }
    // A wireless session's tables are not the player's own: they never replace the stored ones.
    if (wireless)
        return;
    for (int i = 0; i < kEntries; ++i) {
        const uint32_t a = kOnePlayer + 5 * uint32_t(i);
        store.SetHighScore(game, 0, gridmoorDecodeName(uint16_t(m.ReadWord(a + 3))).c_str(), i, read24(m, a),
                           -1);
    }
    for (int i = 0; i < kEntries; ++i) {
        const uint32_t a = kTwoFirst + 5 * uint32_t(i), b = kTwoSecond + 5 * uint32_t(i);
        char name[9] = {};
        const std::string first = gridmoorDecodeName(uint16_t(m.ReadWord(a + 3)));
        const std::string second = gridmoorDecodeName(uint16_t(m.ReadWord(b + 3)));
        std::memcpy(name, first.data(), 3);
        name[3] = char(m.ReadByte(b + 1));
        name[4] = char(m.ReadByte(b + 2));
        std::memcpy(name + 5, second.data(), 3);
        store.SetHighScore(game, 1, name, i, read24(m, a), -1);
    }
    bool valid = true;
    for (int twoPlayer = 0; twoPlayer < 2; ++twoPlayer) {
        std::vector<GridmoorHallEntry> list;
        // Merge is evaluated before the &&, so both lists are built and stored even after an
        // invalid one.
        valid = Merge(window, twoPlayer != 0, list) && valid;
        // At most ten rows are stored per hall of fame.
        for (int i = 0; i < kEntries && i < int(list.size()); ++i)
            store.SetHighScore(game, 2 + twoPlayer, list[size_t(i)].name, i, uint32_t(list[size_t(i)].margin),
                               -1);
    }
    const uint8_t *settings = store.GetGameSettings(game);
    uint8_t *extra = store.GetGameExtraData(game);
    // Settings byte 2 picks the slot; without settings, nothing is written to the extra area.
    const int slot = settings ? settings[2] : -1;
    if (valid && extra && slot >= 0 && slot < kGridmoorExtraSlots) {
        fwDebugPrintf("\n\nGRIDMOOR *IS* SAVING TMV SCORES (AND THE EEROM)\n");
        fwDebugPrintf("(Saving score into buffer with offset %d)\n", slot * kGridmoorEepromBytes);
        for (int n = 0; n < kGridmoorEepromBytes; ++n)
            extra[size_t(slot) * kGridmoorEepromBytes + size_t(n)] = Eeprom(window, n);
    } else {
        fwDebugPrintf("\n\nGRIDMOOR IS *NOT* SAVING TMV SCORES.\n");
    }
}
