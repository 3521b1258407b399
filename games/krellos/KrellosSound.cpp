/*
 * Builds Krellos's sample table and the decoder rules that turn the game's sound commands into
 * replies and sample calls. krellosCalls chooses the call for each command and keeps the piece of
 * music that is on in the decoder's remembered field. Table fills parallel vectors of records,
 * names and stop lists. Only once they are complete are the records pointed at the names or lists.
 * The table is built on first use and ends with call -1.
 */
#include "KrellosSound.h"

#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

bool isOneOf(int c, std::initializer_list<int> list) {
    for (int n : list)
        if (n == c)
            return true;
    return false;
}

void krellosCalls(SoundCommandDecoder &d, uint8_t c) {
    // These music commands are remembered so that a later 194 can play their ending.
    if (isOneOf(c, {180, 182, 184, 186, 188, 190, 191, 192, 193, 195})) {
        d.remembered = c;
        d.Play(c);
    } else if (isOneOf(c, {181, 183, 185, 187, 189, 196})) {
        d.remembered = -1;
        d.Play(c);
    } else if (c == 194) {
        // With 191 remembered, 194 plays 447 (256 + 191). After any other command it plays plain
        // 194. Either way the memory is then cleared.
        const bool ending = d.remembered >= 190 && d.remembered <= 193;
        d.Play(ending ? 256 + d.remembered : 194);
        d.remembered = -1;
    } else {
        d.Play(c);
    }
}

constexpr SoundCommandDecoder::Reply kReplies[] = {{3, 0}, {4, 0}, {5, 0}, {7, 0}, {6, 0xFA}};
constexpr SoundCommandDecoder::Rules kRules = {9, 0xAA, kReplies, std::size(kReplies), &krellosCalls};

struct Table {
    std::vector<sSoundListEntry> entries;
    std::vector<std::string> names;
    std::vector<std::vector<uint8_t>> stopLists; // zero-terminated call lists

    // A named record: the file is "krellos-<call>.wav" and kind fills the record's third field.
    void sample(int call, int kind) {
        char name[32];
        std::snprintf(name, sizeof name, "krellos-%d.wav", call);
        names.emplace_back(name);
        entries.push_back({call, nullptr, kind, 0, 0});
    }
    void range(int first, int last, int kind) {
        for (int n = first; n <= last; ++n)
            sample(n, kind);
    }
    // A nameless record of type 20 whose parameter is the music call, for example 189 paired with
    // 188.
    void release(int call, int music) {
        names.emplace_back();
        entries.push_back({call, nullptr, 20, music, 0});
    }
    // A type-36 record whose parameter indexes stopLists. For example, {26, 20, 25} gives the list
    // 20..25 followed by 0.
    void stop(int call, int first, int last) {
        std::vector<uint8_t> list;
        for (int n = first; n <= last; ++n)
            list.push_back(uint8_t(n));
        list.push_back(0);
        stopLists.push_back(list);
        names.emplace_back();
        entries.push_back({call, nullptr, 36, int32_t(stopLists.size() - 1), 0});
    }

    Table() {
        // The constructor ends with 219 names and 16 stop lists, which fits both reserves.
        names.reserve(256);
        stopLists.reserve(32);
        for (auto [a, b] :
             {std::pair{12, 19}, {46, 84}, {86, 86}, {88, 105}, {120, 121}, {136, 179}, {197, 249}})
            range(a, b, 3);
        for (int n : {20, 27, 34, 36, 38, 40, 42, 44})
            sample(n, 5);
        range(106, 111, 5);
        sample(113, 5);
        range(122, 127, 5);
        sample(129, 5);
        for (int n : {180, 188, 190, 191, 192, 193, 195})
            sample(n, 14);
        for (int n : {182, 184, 186})
            sample(n, 19);
        for (auto [call, music] :
             {std::pair{189, 188}, {196, 195}, {446, 190}, {447, 191}, {448, 192}, {449, 193}})
            release(call, music);
        const int stops[][3] = {{26, 20, 25},    {33, 27, 32},    {35, 34, 34},    {37, 36, 36},
                                {39, 38, 38},    {41, 40, 40},    {43, 42, 42},    {45, 44, 44},
                                {112, 106, 111}, {119, 113, 118}, {128, 122, 127}, {135, 129, 134},
                                {181, 180, 180}, {183, 182, 182}, {185, 184, 184}, {187, 186, 186}};
        for (const auto &s : stops)
            stop(s[0], s[1], s[2]);
        // Names and lists are final: point the records at them.
        for (size_t i = 0; i < entries.size(); ++i) {
            // entries[i] and names[i] share an index because every helper pushes exactly one of
            // each. Stop records take their list's bytes as their name, and release records keep
            // nullptr.
            if (entries[i].type == 36)
                entries[i].name = reinterpret_cast<const char *>(stopLists[size_t(entries[i].param)].data());
            else if (!names[i].empty())
                entries[i].name = names[i].c_str();
        }
        entries.push_back({-1, nullptr, 0, 0, 0});
    }
};

const Table &table() {
    // The table is built on the first call, and both LoadSoundTable and krellosSoundTable hand out
    // this one instance's data.
    static const Table t;
    return t;
}

KrellosSound gPlayer;

} // namespace

KrellosSoundDecoder::KrellosSoundDecoder() : SoundCommandDecoder(kRules) {}

KrellosSound::~KrellosSound() = default;

void KrellosSound::LoadSoundTable() {
    RegisterSoundTable(table().entries.data());
}

const sSoundListEntry *krellosSoundTable() {
    return table().entries.data();
}

KrellosSound &KrellosSoundPlayer() {
    return gPlayer;
}
