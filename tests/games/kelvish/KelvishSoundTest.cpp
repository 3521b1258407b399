// The fighting games' sound lists: their sizes and types, the second game's runs, and latch words from the
// board through the real player to the samples they play.
#include <algorithm>
#include <map>

#include "KelvishBoardFixture.h"
#include "framework/sound/SoundMixer.h"
#include "games/kelvish/KelvishSound.h"

namespace {

// Counts entries by type, leaving out the id -1 terminator at the end of each list.
std::map<int, int> TypeCounts(const KelvishSoundList &list) {
    std::map<int, int> counts;
    for (const sSoundListEntry &e : list.entries)
        if (e.id != -1)
            ++counts[e.type];
    return counts;
}

// The real player, recording each entry it carries out (aliases included).
class RecordingPlayer : public SoundGlari {
public:
    // Records the entry's name, or # and the type when there is no entry or it has no name. It
    // then plays through the base class so the call still runs.
    void PlaySound(int n, const sSoundListEntry *entry, int type) override {
        played.push_back(entry && entry->name ? entry->name : "#" + std::to_string(type));
        SoundGlari::PlaySound(n, entry, type);
    }
    std::vector<std::string> played;
};

// The link lambdas capture nothing, so they reach the current player through this pointer, which
// is cleared after each case.
RecordingPlayer *gPlayer = nullptr;

} // namespace

TEST(KelvishSoundLists, SizesTypesAndRuns) {
    struct Case {
        int romSet;
        size_t entries;
        int music, effects, aliases;
        bool remap;
    };
    // For each set: the entry count without the terminator, then the counts of types 19, 3 and 17,
    // which the fields call music, effects and aliases.
    const Case cases[] = {
        {2, 360, 31, 206, 121, false}, {3, 423, 46, 253, 123, true}, {4, 525, 57, 467, 0, true}};
    for (const Case &c : cases) {
        const KelvishSoundList *list = kelvishSoundList(c.romSet);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->entries.size(), c.entries + 1) << "set " << c.romSet;
        EXPECT_EQ(list->entries.back().id, -1);
        EXPECT_EQ(list->entries[0].id, 0);
        EXPECT_EQ(list->entries[0].type, 27);
        std::map<int, int> counts = TypeCounts(*list);
        EXPECT_EQ(counts[19], c.music) << "set " << c.romSet;
        EXPECT_EQ(counts[3], c.effects) << "set " << c.romSet;
        EXPECT_EQ(counts[17], c.aliases) << "set " << c.romSet;
        EXPECT_EQ(list->remap, c.remap);
        for (const sSoundListEntry &e : list->entries)
            EXPECT_EQ(e.priority, 0);
    }
    EXPECT_EQ(kelvishSoundList(6), nullptr);
    EXPECT_EQ(TypeCounts(*kelvishSoundList(2))[0], 1);
    // Set 2's last real entry names a file that is not there. LatchWordsPlayTheirSamples expects
    // this name when call 300 is asked for twice.
    EXPECT_STREQ(kelvishSoundList(2)->entries[360 - 1].name, " NOT_a_file");

    const std::vector<uint8_t> &runs = kelvishSoundList(3)->runs;
    // Set 3's runs are 378 byte pairs plus a closing pair whose first byte is 0. The loop reads
    // the second byte of each pair and expects exactly two of them to be 1.
    ASSERT_EQ(runs.size(), 2 * 378u + 2);
    EXPECT_EQ(std::vector<uint8_t>(runs.begin(), runs.begin() + 6),
              (std::vector<uint8_t>{70, 2, 30, 2, 3, 2}));
    EXPECT_EQ(runs[runs.size() - 2], 0);
    int ones = 0;
    for (size_t i = 1; i + 2 < runs.size(); i += 2)
        ones += runs[i] == 1;
    EXPECT_EQ(ones, 2);
}

using KelvishSound = KelvishBoardFixture;

TEST_F(KelvishSound, LatchWordsPlayTheirSamples) {
    struct Case {
        int game;
        std::vector<uint32_t> words;
        std::vector<std::string> played;
    };
    // In game 0, a 0xFF7A word makes the next word's low byte count from 256, so 0xFF30 gives 304
    // and 0xFFFF gives 511. In games 1 and 2 the first word's low byte is the call's high byte, so
    // 0xFF03 then 0xFFE8 is 3 * 256 + 232 = 1000, and 0x0008 then 0x00B1 is 2225. #17 marks an
    // unnamed alias passed through on the way.
    const Case cases[] = {
        {0, {0xFE00}, {"#27"}},
        {0, {0xFF7A, 0xFF30}, {"sg1-304.apm"}},
        {0, {0xFF7A, 0xFF31}, {"#17", "sg1-304.apm"}},
        {0, {0xFF5B}, {"#17", "#17", "sg1-082.apm"}}, // 91 -> 83 -> 82
        {0, {0xFFFF}, {"sg1-255.apm"}},               // the call registered in slot 255 sounds
        {0, {0xFF01}, {"sg1-001.wav"}},
        {0, {0xFF7A, 0xFFFF}, {}},                              // 511: not in the list
        {0, {0xFF7A, 0xFF2C, 0xFF7A, 0xFF2C}, {" NOT_a_file"}}, // 300 twice: silent, not slot 255's sample
        {1, {0xFF00, 0xFF65}, {"sg2-100.apm"}},                 // 101 by the look-down
        {1, {0xFF01, 0xFF4C}, {"sg2-330.apm"}},                 // 332: the run at 330 wins over the alias
        {1, {0xFF03, 0xFFE8}, {"#17", "#17", "sg2-151.apm"}},   // 1000 -> 154 -> 151
        {1, {0xFF02, 0xFFE3}, {"sg2-739.apm"}},                 // slot 255
        {2, {0x0000, 0x0067}, {"sg3-00100.apm"}},               // 103
        {2, {0x0000, 0x0054}, {"sg3-00080.wav"}},               // 84 reaches music 80
        {2, {0x0000, 0x004F}, {}},                              // 79
        {2, {0x0000, 0x002A}, {}},                              // 42
        {2, {0x0075, 0x0030}, {}},                              // 30,000 is ignored
        {2, {0x0008, 0x00B1}, {"sg3-02225.apm"}},               // 2225, slot 255
    };
    for (const Case &c : cases) {
        // Each case boots afresh and loads the sound table into a new player, so nothing played
        // carries over between rows.
        Boot(c.game);
        RecordingPlayer player;
        gPlayer = &player;
        gTmsBoard.links.soundCall = [](int call) { gPlayer->PlayCall(call); };
        player.LoadSoundTable();
        for (uint32_t w : c.words)
            Write(gTmsBoard.config.latch[0], 16, w);
        EXPECT_EQ(player.played, c.played) << "game " << c.game << " word " << std::hex << c.words.back();
        gPlayer = nullptr;
    }
}

TEST_F(KelvishSound, MusicReplacesMusicAndResetStopsIt) {
    // Two silent tracks of 4096 zero bytes, mono at 22050 Hz and 16 bits. Call 3 has no track
    // among these.
    const std::vector<testkit::SrEntrySpec> tracks = {
        {"sg1-001.wav", std::vector<uint8_t>(4096, 0), 1, 22050, 16},
        {"sg1-002.wav", std::vector<uint8_t>(4096, 0), 1, 22050, 16}};
    Boot(0, &tracks);
    HXSound::Initialize(); // the tracks stream through the mixer's buffers
    RecordingPlayer player;
    gPlayer = &player;
    gTmsBoard.links.soundCall = [](int call) { gPlayer->PlayCall(call); };
    player.LoadSoundTable();
    Write(0x01E00000, 16, 0xFF01);
    EXPECT_EQ(player.music, player.Channel(1));
    Write(0x01E00000, 16, 0xFF02);
    EXPECT_EQ(player.music, player.Channel(2)) << "the second track is the music channel now";
    Write(0x01E00000, 16, 0xFE00);
    EXPECT_EQ(player.music, nullptr) << "call 0 resets the player";
    Write(0x01E00000, 16, 0xFF03);
    EXPECT_EQ(player.music, nullptr) << "a track that cannot be opened leaves no music channel";
    gPlayer = nullptr;
    HXSound::Shutdown();
}
