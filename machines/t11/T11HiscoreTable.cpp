// High-score tables and settings of the T-11 sound board.
#include "machines/t11/T11HiscoreTable.h"

#include <algorithm>
#include <cstring>

T11HiscoreTable::T11HiscoreTable(std::span<const T11HiscoreEntry> defaults, int defaultsPerTable)
    : defaults_(defaults), defaultsPerTable_(defaultsPerTable) {}

void T11HiscoreTable::SetLayout(int tables, int entries) {
    // Clamping keeps every index in bounds; e.g. SetLayout(0, 40) gives 1 table of 30 entries.
    tables_ = std::clamp(tables, 1, kT11HiscoreTables);
    entries_ = std::clamp(entries, 1, kT11HiscoreSlots);
}

uint32_t T11HiscoreTable::GetScore(int entry, int table) const {
    // Slots use a fixed stride of 30 whatever the layout, so entry 2 of table 1 is slot 32, and a
    // layout change leaves stored entries in place.
    return InLayout(table, entry) ? slots_[kT11HiscoreSlots * table + entry].score : 0;
}

void T11HiscoreTable::GetInitials(int entry, char *buffer, int length, int table) const {
    if (!buffer || length <= 0)
        return;
    // text starts zeroed, so outside the layout the buffer receives empty initials, and an initial
    // of 0 ends the string early.
    char text[4] = {};
    if (InLayout(table, entry))
        std::memcpy(text, slots_[kT11HiscoreSlots * table + entry].initials.data(), 3);
    // A length of 1 gives only the terminator, and a length of 3 gives the first two initials.
    const int n = std::min(length - 1, 3);
    std::memcpy(buffer, text, static_cast<size_t>(n));
    buffer[n] = 0;
}

void T11HiscoreTable::SetEntry(int entry, uint32_t score, const char *initials, int table) {
    if (!InLayout(table, entry))
        return;
    T11HiscoreEntry &slot = slots_[kT11HiscoreSlots * table + entry];
    slot.score = score;
    // Null initials clear all three; otherwise exactly three characters are read, so the caller's
    // buffer must hold three bytes.
    for (int i = 0; i < 3; ++i)
        slot.initials[i] = initials ? initials[i] : 0;
}

const T11HiscoreEntry *T11HiscoreTable::GetEntry(int table, int entry) const {
    return InLayout(table, entry) ? &slots_[kT11HiscoreSlots * table + entry] : nullptr;
}

int T11HiscoreTable::FindRank(int table, uint32_t score) const {
    // Entry 0 serves as the table check, because a layout always has at least one entry.
    if (!InLayout(table, 0))
        return -1;
    // The comparison is strict, so an equal score ranks below the existing one; e.g. with 500,
    // 300, 200 a new 300 gets rank 2.
    for (int e = 0; e < entries_; ++e)
        if (slots_[kT11HiscoreSlots * table + e].score < score)
            return e;
    return entries_;
}

int T11HiscoreTable::InsertAt(int table, int rank, const T11HiscoreEntry &record) {
    if (!InLayout(table, rank))
        return -1;
    T11HiscoreEntry *base = &slots_[kT11HiscoreSlots * table];
    // Shifting from the bottom up copies each entry before it is overwritten; the entry at
    // entries_ - 1 is dropped.
    for (int e = entries_ - 1; e > rank; --e)
        base[e] = base[e - 1];
    base[rank] = record;
    return -2;
}

int T11HiscoreTable::Insert(int table, const T11HiscoreEntry &record) {
    const int rank = FindRank(table, record.score);
    // -1 (table outside the layout) and entries_ (score too low) come straight back, so callers
    // can tell them apart from InsertAt's -2.
    if (rank < 0 || rank >= entries_)
        return rank;
    return InsertAt(table, rank, record);
}

void T11HiscoreTable::ResetTables(int table) {
    const int first = table < 0 ? 0 : table;
    const int last = table < 0 ? tables_ - 1 : table;
    for (int t = first; t <= last; ++t) {
        if (!InLayout(t, 0))
            continue;
        // Because InsertAt shifts, earlier entries move below the defaults instead of being
        // overwritten; e.g. A, B, C, D with defaults X, Y becomes X, Y, A, B.
        const int count = std::min(entries_, defaultsPerTable_);
        for (int e = 0; e < count; ++e) {
            const size_t d = static_cast<size_t>(defaultsPerTable_ * t + e);
            if (d < defaults_.size())
                InsertAt(t, e, defaults_[d]);
        }
    }
}

namespace {
void PutEntry(uint8_t *p, const T11HiscoreEntry &entry) {
    // The score is stored low byte first in three bytes, so bits 24-31 are lost; e.g. 0x01234567
    // saves as 67 45 23.
    p[0] = static_cast<uint8_t>(entry.score);
    p[1] = static_cast<uint8_t>(entry.score >> 8);
    p[2] = static_cast<uint8_t>(entry.score >> 16);
    for (int i = 0; i < 3; ++i)
        p[3 + i] = static_cast<uint8_t>(entry.initials[i]);
}
} // namespace

void T11HiscoreTable::SaveImage(std::span<uint8_t> image) const {
    for (int t = 0; t < tables_; ++t)
        for (int e = 0; e < entries_; ++e) {
            // Offsets use the layout's entry count rather than 30, so the image is packed; with 10
            // entries, table 1 starts at byte 60.
            const size_t at = static_cast<size_t>((t * entries_ + e) * kT11HiscoreImageEntryBytes);
            if (at + kT11HiscoreImageEntryBytes <= image.size())
                PutEntry(image.data() + at, slots_[kT11HiscoreSlots * t + e]);
        }
}

void T11HiscoreTable::LoadImage(std::span<const uint8_t> image) {
    for (int t = 0; t < tables_; ++t)
        for (int e = 0; e < entries_; ++e) {
            const size_t at = static_cast<size_t>((t * entries_ + e) * kT11HiscoreImageEntryBytes);
            // A short image stops loading at the first entry that does not fit; earlier entries
            // are loaded and later ones keep their values.
            if (at + kT11HiscoreImageEntryBytes > image.size())
                return;
            const uint8_t *p = image.data() + at;
            const char initials[3] = {static_cast<char>(p[3]), static_cast<char>(p[4]),
                                      static_cast<char>(p[5])};
            SetEntry(e, static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16), initials, t);
        }
}

void T11HiscoreTable::DefaultImage(std::span<uint8_t> image) const {
    const int count = std::min(entries_, defaultsPerTable_);
    for (int t = 0; t < tables_; ++t)
        for (int e = 0; e < entries_; ++e) {
            const size_t at = static_cast<size_t>((t * entries_ + e) * kT11HiscoreImageEntryBytes);
            const size_t d = static_cast<size_t>(defaultsPerTable_ * t + e);
            // Image bytes for entries that have no default are left as they were.
            if (at + kT11HiscoreImageEntryBytes <= image.size() && e < count && d < defaults_.size())
                PutEntry(image.data() + at, defaults_[d]);
        }
}

int32_t T11SoundBoardSettings::GetSetting(int index) const {
    // Indices 12 and 13 are answered before the range check; 12 returns the signed 16-bit
    // optionWord_ rather than settings_[12].
    if (index == 12)
        return optionWord_;
    if (index == 13)
        return 8;
    if (index < 0 || index > 13)
        return -1;
    return settings_[static_cast<size_t>(index)];
}

void T11SoundBoardSettings::SetSetting(int index, int32_t value) {
    // Index 13 cannot be written; a write to 12 also updates optionWord_, so 65535 reads back
    // through GetSetting(12) as -1.
    if (index < 0 || index > 12)
        return;
    settings_[static_cast<size_t>(index)] = value;
    if (index == 12)
        optionWord_ = static_cast<int16_t>(value);
}

void T11SoundBoardSettings::SetSettingIfHigh(int index, int32_t value) {
    // Indices of 10 and below (negative ones included) are written as 0, and SetSetting then
    // ignores negative ones.
    SetSetting(index, index <= 10 ? 0 : value);
}

void T11SoundBoardSettings::SetOptionWord(uint16_t value) {
    // Both copies are updated so that GetSetting(12) and settings_[12] agree; 0x8000 reads back as
    // -32768.
    optionWord_ = static_cast<int16_t>(value);
    settings_[12] = optionWord_;
}
