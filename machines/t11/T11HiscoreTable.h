// The high-score tables the T-11 sound board keeps for the game program: up to 4 tables of 30 entries,
// of which a layout uses some, kept in rank order (highest first), with a module's default entries and
// the 6-byte-an-entry image the persistent data stores.
#pragma once

#include <array>
#include <cstdint>
#include <span>

struct T11HiscoreEntry {
    uint32_t score = 0;
    std::array<char, 3> initials{};
};

constexpr int kT11HiscoreTables = 4;
constexpr int kT11HiscoreSlots = 30;
constexpr int kT11HiscoreImageEntryBytes = 6;

class T11HiscoreTable {
public:
    // defaults: entry e of table t at defaultsPerTable x t + e.
    T11HiscoreTable(std::span<const T11HiscoreEntry> defaults, int defaultsPerTable);

    // Counts are held within 1..4 tables and 1..30 entries.
    void SetLayout(int tables, int entries);
    int TableCount() const { return tables_; }
    int EntryCount() const { return entries_; }
    bool InLayout(int table, int entry) const {
        return table >= 0 && table < tables_ && entry >= 0 && entry < entries_;
    }

    // Reads outside the layout give score 0 and empty initials; writes outside it do nothing.
    uint32_t GetScore(int entry, int table) const;
    // At most length bytes: the three initials and a terminating 0.
    void GetInitials(int entry, char *buffer, int length, int table) const;
    void SetEntry(int entry, uint32_t score, const char *initials, int table);
    const T11HiscoreEntry *GetEntry(int table, int entry) const; // null outside the layout

    // The first entry whose score is lower (unsigned), so an equal score ranks below; entry count when
    // none is; -1 for a table outside the layout.
    int FindRank(int table, uint32_t score) const;
    // Moves entries rank..count-2 down one (the last drops out) and writes the record at rank.
    // Returns -2 when done, -1 for a table or rank outside the layout.
    int InsertAt(int table, int rank, const T11HiscoreEntry &record);
    // Rank search and insertion; the rank when the score does not enter, else InsertAt's result.
    int Insert(int table, const T11HiscoreEntry &record);
    // The defaults into one table, or into every table of the layout with -1.
    void ResetTables(int table);

    // The image: table after table, entries of 6 bytes (score bits 0-7, 8-15, 16-23, three initials).
    int ImageSize() const { return tables_ * entries_ * kT11HiscoreImageEntryBytes; }
    void SaveImage(std::span<uint8_t> image) const;
    void LoadImage(std::span<const uint8_t> image);
    void DefaultImage(std::span<uint8_t> image) const;

private:
    std::array<T11HiscoreEntry, kT11HiscoreTables * kT11HiscoreSlots> slots_{};
    std::span<const T11HiscoreEntry> defaults_;
    int defaultsPerTable_;
    int tables_ = 1;
    int entries_ = 10;
};

// The operator settings the sound board keeps: 14 setting words, of which 12 is the option word and 13
// always reads 8; setting 11 is the coin setting (224 or more: free play).
class T11SoundBoardSettings {
public:
    int32_t GetSetting(int index) const;
    void SetSetting(int index, int32_t value);
    // Settings 0-10 are cleared instead (they are the board's bookkeeping counters).
    void SetSettingIfHigh(int index, int32_t value);
    int32_t GetOptionWord() const { return optionWord_; }
    void SetOptionWord(uint16_t value);

private:
    std::array<int32_t, 14> settings_{};
    int16_t optionWord_ = 0;
};
