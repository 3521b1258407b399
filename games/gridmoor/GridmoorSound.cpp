/*
 * Configures the shared sound-command decoder for Gridmoor and builds the sample table its calls
 * play from. The decoder's rules carry the handshake, the reply pairs and gridmoorCalls, which
 * turns a command into one or more calls played before or after it. A call above 256 names a
 * second sample, a stop list or a type 21 entry for a command number. The table's entries, names
 * and stop lists live in one object, and both LoadSoundTable and gridmoorSoundTable hand out its
 * entry array.
 */
#include "GridmoorSound.h"

#include <array>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Commands whose sample is played as call + 256 after the command itself stops its partner.
bool isPairedSample(int c) {
    // These are the same numbers as the call + 256 samples added to the table.
    for (int p : {72,  86,  87,  90,  91,  94,  95,  98,  99,  102, 103, 106, 107, 110,
                  111, 116, 117, 120, 121, 124, 125, 128, 129, 132, 133, 147, 148})
        if (c == p)
            return true;
    return false;
}

void gridmoorCalls(SoundCommandDecoder &d, uint8_t c) {
    // Commands 17 and 18 first play calls 267-272, and command 27 plays 267-282; these are the
    // table's type 21 entries for 11-26.
    if (c == 17 || c == 18) {
        for (int n = 267; n <= 272; ++n)
            d.Play(n);
        d.Play(c);
    } else if (c == 27) {
        for (int n = 267; n <= 282; ++n)
            d.Play(n);
    } else if (c >= 54 && c <= 65) {
        // For example, 55 plays call 310, which stops 56-65, then plays 55. Command 57 plays 312,
        // which stops all of 54-65 except 56 and 57.
        d.Play(256 + (c & ~1));
        d.Play(c);
    } else if (isPairedSample(c)) {
        d.Play(c);
        d.Play(c + 256);
    } else {
        d.Play(c);
    }
}

constexpr SoundCommandDecoder::Reply kReplies[] = {{3, 0}, {4, 0}, {5, 0}, {7, 0}, {6, 0xC6}};
constexpr SoundCommandDecoder::Rules kRules = {8, 0xAA, kReplies, std::size(kReplies), &gridmoorCalls};

} // namespace

GridmoorSoundDecoder::GridmoorSoundDecoder() : SoundCommandDecoder(kRules) {}

namespace {

struct Table {
    std::vector<sSoundListEntry> entries;
    std::vector<std::string> names;
    std::vector<std::vector<uint8_t>> stopLists; // zero-terminated call lists

    void add(int call, const char *ext, int kind, int param = 0) {
        char name[32];
        // Calls above 256 drop the 256 from the file name, so call 328 loads gridmoor-72.apm.
        std::snprintf(name, sizeof name, "gridmoor-%d.%s", call > 256 ? call - 256 : call, ext);
        names.emplace_back(name);
        entries.push_back({call, nullptr, kind, param, 0});
    }
    void stop(int call, std::initializer_list<std::pair<int, int>> ranges) {
        std::vector<uint8_t> list;
        for (auto [a, b] : ranges)
            for (int n = a; n <= b; ++n)
                list.push_back(uint8_t(n));
        // The zero ends the list, so call 0 cannot be listed.
        list.push_back(0);
        stopLists.push_back(list);
        names.emplace_back();
        // param indexes stopLists, and the entry's name is pointed at that list once the table is
        // built.
        entries.push_back({call, nullptr, 36, int32_t(stopLists.size() - 1), 0});
    }

    Table() {
        names.reserve(300);
        stopLists.reserve(64);
        std::vector<std::pair<int, int>> apm = {
            {19, 19},   {21, 21},   {28, 48},   {51, 51},   {64, 64},   {68, 71},   {73, 73},   {75, 76},
            {78, 79},   {81, 83},   {100, 101}, {104, 105}, {108, 109}, {112, 115}, {118, 119}, {122, 123},
            {126, 127}, {130, 131}, {134, 142}, {145, 146}, {149, 149}, {151, 182}, {185, 196}};
        for (auto [a, b] : apm)
            for (int n = a; n <= b; ++n)
                add(n, "apm", 3);
        for (int n : {72,  86,  87,  90,  91,  94,  95,  98,  99,  102, 103, 106, 107, 110,
                      111, 116, 117, 120, 121, 124, 125, 128, 129, 132, 133, 147, 148})
            add(n + 256, "apm", 3);
        add(52, "wav", 3);
        for (int n : {54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 65, 84, 85, 88, 89, 92, 93, 96, 97})
            add(n, "wav", 5);
        for (int n : {11, 12, 13, 14, 15, 16, 17, 18, 20, 22, 23, 24, 25, 26, 143, 144})
            add(n, "wav", 19);
        // param 52 is the call of the wav added just above.
        entries.push_back({53, nullptr, 18, 52, 0});
        names.emplace_back();
        for (int n = 11; n <= 26; ++n) {
            entries.push_back({256 + n, nullptr, 21, n, 0});
            names.emplace_back();
        }
        stop(49, {{41, 48}});
        stop(50, {{41, 48}});
        stop(66, {{54, 65}});
        stop(67, {{54, 65}});
        stop(310, {{56, 65}});
        stop(312, {{54, 55}, {58, 65}});
        stop(314, {{54, 57}, {60, 65}});
        stop(316, {{54, 59}, {62, 65}});
        stop(318, {{54, 61}, {64, 65}});
        stop(320, {{54, 63}});
        const int single[][2] = {{72, 71},   {74, 73},   {77, 76},   {80, 79},   {86, 84},   {87, 85},
                                 {90, 88},   {91, 89},   {94, 92},   {95, 93},   {98, 96},   {99, 97},
                                 {102, 100}, {103, 101}, {106, 104}, {107, 105}, {110, 108}, {111, 109},
                                 {116, 114}, {117, 115}, {120, 118}, {121, 119}, {124, 122}, {125, 123},
                                 {128, 126}, {129, 127}, {132, 130}, {133, 131}, {147, 145}, {148, 146},
                                 {150, 149}, {183, 181}, {184, 182}, {197, 196}};
        for (auto &s : single)
            stop(s[0], {{s[1], s[1]}});
        // Names and lists are final: point the records at them.
        for (size_t i = 0; i < entries.size(); ++i) {
            // Each push adds exactly one name, so names[i] belongs to entries[i]. Call 53 and
            // calls 267-282 keep a null name.
            if (entries[i].type == 36)
                entries[i].name = reinterpret_cast<const char *>(stopLists[size_t(entries[i].param)].data());
            else if (!names[i].empty())
                entries[i].name = names[i].c_str();
            else if (entries[i].type == 18 || entries[i].type == 21)
                entries[i].name = nullptr;
        }
        // Call -1 ends the table.
        entries.push_back({-1, nullptr, 0, 0, 0});
    }
};

const Table &table() {
    // The table is built once on first use, and the static lives until program exit, so the
    // entries' name pointers stay valid.
    static const Table t;
    return t;
}

// The single player handed out by GridmoorSoundPlayer.
GridmoorSound gPlayer;

} // namespace

GridmoorSound::~GridmoorSound() = default;

void GridmoorSound::LoadSoundTable() {
    RegisterSoundTable(table().entries.data());
}

const sSoundListEntry *gridmoorSoundTable() {
    return table().entries.data();
}

GridmoorSound &GridmoorSoundPlayer() {
    return gPlayer;
}
