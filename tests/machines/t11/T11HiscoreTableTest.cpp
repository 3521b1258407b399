// The sound board's high-score store and settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machines/t11/GamePropsT11.h"
#include "machines/t11/T11HiscoreTable.h"

namespace {

// 15 entries a table, two tables, as the store's defaults come: scores descend by 500 and by 1.
std::vector<T11HiscoreEntry> MakeDefaults(int tables, int perTable) {
    // Table t's top score is 20000 * (t + 1), each entry below it 500 less; initials are 'A' + t,
    // 'A' + e, 'Z', so table 1 entry 14 is 40000 - 7000 = 33000 with "BOZ".
    std::vector<T11HiscoreEntry> d;
    for (int t = 0; t < tables; ++t)
        for (int e = 0; e < perTable; ++e)
            d.push_back({static_cast<uint32_t>(20000 * (t + 1) - 500 * e),
                         {static_cast<char>('A' + t), static_cast<char>('A' + e), 'Z'}});
    return d;
}

struct Layout {
    const char *name;
    int tables, entries;
};
// Each layout holds 30 entries in all, which is why the image is 180 bytes in each.
constexpr Layout kLayouts[] = {{"2 x 15", 2, 15}, {"3 x 10", 3, 10}, {"1 x 30", 1, 30}};

std::string Initials(const T11HiscoreTable &s, int entry, int table) {
    // The buffer starts as 'x' characters, so a call that wrote nothing would read back as
    // "xxxxxxx" rather than an empty string.
    char buf[8] = "xxxxxxx";
    s.GetInitials(entry, buf, sizeof buf, table);
    return buf;
}

} // namespace

TEST(T11HiscoreTable, InsertionAndResetPerLayout) {
    for (const Layout &l : kLayouts) {
        SCOPED_TRACE(l.name);
        const std::vector<T11HiscoreEntry> defaults = MakeDefaults(l.tables, l.entries);
        T11HiscoreTable s(defaults, l.entries);
        s.SetLayout(l.tables, l.entries);
        s.ResetTables(-1);
        const int last = l.tables - 1;
        // s is never inserted into, so it serves as the reference for what each fresh table held
        // before its insertion.
        const uint32_t top = s.GetScore(0, last);
        const uint32_t bottom = s.GetScore(l.entries - 1, last);
        EXPECT_EQ(top, 20000u * l.tables);

        struct Case {
            const char *name;
            uint32_t score;
            int rank; // expected rank, or entries when it does not enter
        } cases[] = {
            {"equal to the top goes below it", top, 1},
            {"above everything", top + 1, 0},
            {"bit 31 ranks above every ordinary score", 0x80000001u, 0},
            {"equal to the bottom does not enter", bottom, l.entries},
            {"below the bottom", bottom - 1, l.entries},
        };
        // A fresh table per case keeps one insertion from shifting the scores another case checks.
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            T11HiscoreTable t(defaults, l.entries);
            t.SetLayout(l.tables, l.entries);
            t.ResetTables(-1);
            // A score equal to an existing one ranks below it, so the top score ranks 1, and one
            // equal to the bottom ranks entries, meaning it does not enter.
            EXPECT_EQ(t.FindRank(last, c.score), c.rank);
            // Insert returns -2 when the score went in and entries when it did not.
            const int result = t.Insert(last, {c.score, {'N', 'E', 'W'}});
            if (c.rank == l.entries) {
                EXPECT_EQ(result, l.entries);
                EXPECT_EQ(t.GetScore(l.entries - 1, last), bottom);
                continue;
            }
            EXPECT_EQ(result, -2);
            EXPECT_EQ(t.GetScore(c.rank, last), c.score);
            EXPECT_EQ(Initials(t, c.rank, last), "NEW");
            // Every entry from the new rank down moves one place, so the new last entry is the
            // reference table's second to last.
            EXPECT_EQ(t.GetScore(l.entries - 1, last), s.GetScore(l.entries - 2, last))
                << "the last dropped out";
            if (l.tables > 1) {
                EXPECT_EQ(t.GetScore(0, 0), s.GetScore(0, 0)) << "other tables untouched";
            }
        }

        // Reset of one table leaves the others.
        s.SetEntry(0, 1, "ONE", 0);
        if (l.tables > 1) {
            s.SetEntry(0, 2, "TWO", 1);
            // Resetting table 1 alone brings back its top score of 40000 while table 0 keeps the
            // score 1 set just above.
            s.ResetTables(1);
            EXPECT_EQ(s.GetScore(0, 0), 1u);
            EXPECT_EQ(s.GetScore(0, 1), 40000u);
        }
        // Table -1 resets every table.
        s.ResetTables(-1);
        EXPECT_EQ(s.GetScore(0, 0), 20000u);
    }
}

TEST(T11HiscoreTable, DefaultTableZeroOfTheGame) {
    const std::vector<T11HiscoreEntry> defaults = MakeDefaults(2, 15);
    T11HiscoreTable s(defaults, 15);
    s.SetLayout(2, 15);
    s.ResetTables(-1);
    // 20000 ties table 0's top score and so goes in at rank 1, below "AAZ".
    EXPECT_EQ(s.Insert(0, {20000, {'P', 'L', 'R'}}), -2);
    EXPECT_EQ(s.GetScore(1, 0), 20000u);
    EXPECT_EQ(Initials(s, 1, 0), "PLR");
    EXPECT_EQ(Initials(s, 0, 0), "AAZ");
    EXPECT_EQ(s.GetScore(14, 0), 20000u - 500 * 13) << "the old last entry dropped out";
    T11HiscoreTable t(defaults, 15);
    t.SetLayout(2, 15);
    t.ResetTables(-1);
    // 12000 is below the bottom score 20000 - 500 * 14 = 13000, so Insert returns 15 and no entry
    // moves.
    EXPECT_EQ(t.Insert(0, {12000, {'L', 'O', 'W'}}), 15);
    for (int e = 0; e < 15; ++e)
        EXPECT_EQ(t.GetScore(e, 0), defaults[e].score);
}

TEST(T11HiscoreTable, CallsOutsideTheLayoutReadAndWriteNothing) {
    const std::vector<T11HiscoreEntry> defaults = MakeDefaults(3, 10);
    T11HiscoreTable s(defaults, 10);
    s.SetLayout(3, 10);
    s.ResetTables(-1);
    struct Case {
        int table, entry;
    } cases[] = {{3, 0}, {4, 0}, {-1, 0}, {0, 10}, {0, 29}, {0, -1}, {100, 100}};
    // Bounds follow the layout, not the 30-entry storage: entry 29 of table 0 is past the 10
    // entries a table, so like table 3 it reads 0, null and "", and InsertAt returns -1.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.table) + "/" + std::to_string(c.entry));
        s.SetEntry(c.entry, 99, "BAD", c.table);
        EXPECT_EQ(s.GetScore(c.entry, c.table), 0u);
        EXPECT_EQ(s.GetEntry(c.table, c.entry), nullptr);
        EXPECT_EQ(Initials(s, c.entry, c.table), "");
        EXPECT_EQ(s.InsertAt(c.table, c.entry, {1, {'X', 'X', 'X'}}), -1);
    }
    // Insert into a table past the layout returns -1, not the entry count.
    EXPECT_EQ(s.Insert(3, {1000000, {'X', 'X', 'X'}}), -1);
    // The whole store still matches the defaults, so none of the rejected writes landed anywhere.
    for (int t = 0; t < 3; ++t)
        for (int e = 0; e < 10; ++e)
            EXPECT_EQ(s.GetScore(e, t), defaults[10 * t + e].score);
}

TEST(T11HiscoreTable, InitialsHonourTheLength) {
    const std::vector<T11HiscoreEntry> defaults = MakeDefaults(1, 10);
    T11HiscoreTable s(defaults, 10);
    // No SetLayout call here, so the store uses what the constructor set up; entry 0 of table 0 is
    // "AAZ".
    s.ResetTables(-1);
    struct Case {
        int length;
        std::string text;
    } cases[] = {{1, ""}, {2, "A"}, {3, "AA"}, {4, "AAZ"}, {8, "AAZ"}};
    // The length counts the terminator: length 1 gives "", 3 gives two letters, and 4 or more all
    // three.
    for (const Case &c : cases) {
        char buf[9] = "########";
        s.GetInitials(0, buf, c.length, 0);
        EXPECT_EQ(std::string(buf), c.text) << c.length;
        // buf[8] is the terminator of the "########" literal, so at length 8 the check expects 0.
        EXPECT_EQ(buf[c.length], c.length < 8 ? '#' : 0) << "nothing past the length";
    }
}

TEST(T11HiscoreTable, ImageRoundTripsPerLayout) {
    for (const Layout &l : kLayouts) {
        SCOPED_TRACE(l.name);
        const std::vector<T11HiscoreEntry> defaults = MakeDefaults(l.tables, l.entries);
        T11HiscoreTable s(defaults, l.entries);
        s.SetLayout(l.tables, l.entries);
        s.ResetTables(-1);
        s.SetEntry(l.entries - 1, 0x00ABCDEF, "XYZ", l.tables - 1);
        std::vector<uint8_t> image(s.ImageSize());
        // Six bytes an entry: 30 entries make 180 bytes in every layout.
        EXPECT_EQ(image.size(), static_cast<size_t>(180 * l.tables * l.entries / 30));
        s.SaveImage(image);
        // The last entry's six bytes: the score's three low bytes lowest first (0xEF, 0xCD, 0xAB
        // for 0x00ABCDEF), then the three initials.
        const size_t last = image.size() - 6;
        EXPECT_EQ(image[last], 0xEF);
        EXPECT_EQ(image[last + 2], 0xAB);
        EXPECT_EQ(image[last + 3], 'X');

        T11HiscoreTable t(defaults, l.entries);
        t.SetLayout(l.tables, l.entries);
        t.LoadImage(image);
        for (int tb = 0; tb < l.tables; ++tb)
            for (int e = 0; e < l.entries; ++e) {
                EXPECT_EQ(t.GetScore(e, tb), s.GetScore(e, tb));
                EXPECT_EQ(Initials(t, e, tb), Initials(s, e, tb));
            }
        std::vector<uint8_t> fresh(s.ImageSize());
        // DefaultImage writes the defaults as an image, which loads back as the default top score.
        s.DefaultImage(fresh);
        T11HiscoreTable u(defaults, l.entries);
        u.SetLayout(l.tables, l.entries);
        u.LoadImage(fresh);
        EXPECT_EQ(u.GetScore(0, 0), defaults[0].score);
        // A short image loads what it holds and nothing past it.
        T11HiscoreTable v(defaults, l.entries);
        v.SetLayout(l.tables, l.entries);
        // Eight bytes hold all of entry 0 and two bytes of entry 1, so entry 0 loads while the
        // partly present entry 1 is not loaded and reads 0.
        v.LoadImage(std::span<const uint8_t>(image).first(8));
        EXPECT_EQ(v.GetScore(0, 0), s.GetScore(0, 0));
        EXPECT_EQ(v.GetScore(1, 0), 0u);
    }
}

TEST(T11HiscoreTable, NvramOperationsRoundTrip) {
    const std::vector<T11HiscoreEntry> defaults = MakeDefaults(3, 10);
    T11HiscoreTable store(defaults, 10);
    store.SetLayout(3, 10);
    GamePropsT11 props(store, 4);
    props.ResetNvram();
    store.SetEntry(9, 777, "SVD", 2);
    std::vector<uint8_t> image(180, 0);
    // The 180-byte buffer matches the 3 x 10 layout at six bytes an entry.
    props.SaveNvram(image.data(), static_cast<int>(image.size()));
    props.ResetNvram();
    EXPECT_EQ(store.GetScore(9, 2), defaults[29].score);
    props.LoadNvram(image.data(), static_cast<int>(image.size()));
    EXPECT_EQ(store.GetScore(9, 2), 777u);
    int32_t score = 0;
    char name[4] = {};
    // GetHighScoreEntry reads the given image, not the live store; it returns 0 on success and
    // fills in the score and initials.
    EXPECT_EQ(props.GetHighScoreEntry(9, 2, image.data(), &score, name), 0);
    EXPECT_EQ(score, 777);
    EXPECT_STREQ(name, "SVD");
    EXPECT_EQ(props.GetHighScoreEntry(10, 2, image.data(), &score, name), 8) << "entry past the layout";
    // A null image or a zero length leaves the store as it was, so entry 9 of table 2 still reads
    // 777.
    props.LoadNvram(nullptr, 180);
    props.SaveNvram(image.data(), 0);
    EXPECT_EQ(store.GetScore(9, 2), 777u);
}

TEST(T11HiscoreTable, HighScoreEntryFromAnImage) {
    const std::vector<T11HiscoreEntry> defaults = MakeDefaults(2, 15);
    T11HiscoreTable store(defaults, 15);
    store.SetLayout(2, 15);
    GamePropsT11 props(store, 16);
    const uint8_t *defaultImage = props.GetDefaultNvram();
    const std::vector<uint8_t> image(defaultImage, defaultImage + 180);
    struct Case {
        int entry, table;
        int result;
        int32_t score;
        const char *name;
    } cases[] = {
        {0, 0, 0, 20000, "AAZ"}, {14, 1, 0, 40000 - 7000, "BOZ"}, {0, 2, -1, -1, ""}, {15, 1, 16, 7, ""},
        {15, 0, 0, 7, ""},
    };
    // The score starts at 7 so each case shows whether the call wrote it: table 2 of two returns
    // -1 and sets it to -1, while entry 15 of table 1 returns 16 and leaves it at 7.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.table) + "/" + std::to_string(c.entry));
        int32_t score = 7;
        char name[4] = {};
        EXPECT_EQ(props.GetHighScoreEntry(c.entry, c.table, image.data(), &score, name), c.result);
        EXPECT_EQ(score, c.score);
        EXPECT_STREQ(name, c.name);
    }
}

TEST(T11SoundBoardSettings, WordsAndOptionWord) {
    T11SoundBoardSettings s;
    struct Case {
        const char *name;
        int index;
        int32_t write;
        bool ifHigh;
        int32_t read;
    } cases[] = {
        {"plain setting", 3, 42, false, 42},
        {"if-high clears the bookkeeping settings", 5, 7, true, 0},
        {"if-high setting 10", 10, 7, true, 0},
        {"if-high coin setting", 11, 224, true, 224},
        {"setting 12 is the option word", 12, 0x8240, false, static_cast<int16_t>(0x8240)},
        {"setting 13 always reads 8", 13, 99, false, 8},
        {"setting 14 reads -1", 14, 99, false, -1},
        {"negative index reads -1", -1, 99, false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases run in order on one settings object, each write checked by the read after it.
        if (c.ifHigh)
            s.SetSettingIfHigh(c.index, c.write);
        else
            s.SetSetting(c.index, c.write);
        EXPECT_EQ(s.GetSetting(c.index), c.read);
    }
    // The option word is setting 12, so it can be read back either way.
    s.SetOptionWord(0x0123);
    EXPECT_EQ(s.GetSetting(12), 0x0123);
    EXPECT_EQ(s.GetOptionWord(), 0x0123);
    s.SetOptionWord(0xFFFF);
    EXPECT_EQ(s.GetOptionWord(), -1) << "sign-extended";
}
