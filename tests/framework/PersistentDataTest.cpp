// The persistent-data block: its layout, the defaults of a fresh block, the general accessors and the
// bounds put on fields that come from outside copies of the block.
#include <cstring>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "framework/state/PersistentData.h"

namespace {

// The fixture supplies framework and block(), the raw bytes of the persistent-data block.
class PersistentData : public ServicesFixture {};

// One field of the block: its byte offset and its length.
struct Field {
    const char *name;
    int offset;
    int size;
};

// Every field of the block in order; together they tile the 26,176 bytes without a gap.
const Field kFields[] = {
    {"reserved", 0, 20},
    {"data version", pd::kDataVersionOffset, 4},
    {"saved size", pd::kSavedSizeOffset, 4},
    {"settings records", pd::kSettingsOffset, 21 * pd::kSettingsRecordSize},
    {"extra area of game 12", pd::kExtraDataOffset, pd::kExtraDataSize},
    {"autosave", pd::kAutosaveOffset, 4},
    {"display rectangles", pd::kDisplayRectOffset, 21 * 16},
    {"screen-size steps", pd::kScreenSizeStepOffset, 21 * 4},
    {"high-score words", pd::kHighScoreWordsOffset, 3 * pd::kHighScoreWordsVariantBytes},
    {"high-score names", pd::kHighScoreNamesOffset, 3 * pd::kHighScoreNamesVariantBytes},
    {"lobby state", pd::kLobbyStateOffset, pd::kLobbyStateSize},
    {"reserved", 23028, 204},
    {"group name", pd::kGroupNameOffset, 8},
    {"reserved", 23240, 4},
    {"end mark", pd::kEndMarkOffset, 4},
    {"hand-over flags", pd::kHandOverFlagsOffset, 4},
    {"current game", pd::kCurrentGameOffset, 4},
    {"reserved", 23256, 4},
    {"high-score descriptors", pd::kHighScoreInfoOffset, 21 * pd::kHighScoreInfoSize},
    {"button labels", pd::kButtonLabelsOffset, 3 * 16 * pd::kButtonLabelSize},
    {"launch area", pd::kLaunchAreaOffset, pd::kLaunchAreaSize},
};

} // namespace

TEST_F(PersistentData, FieldsTileTheBlockAtTheirOffsets) {
    // next holds the end of the previous field. Each field must start exactly there, so a gap or
    // an overlap fails with that field's name, and the last field must end at kBlockSize.
    int next = 0;
    for (const Field &f : kFields) {
        EXPECT_EQ(f.offset, next) << f.name;
        next = f.offset + f.size;
    }
    EXPECT_EQ(next, pd::kBlockSize);
    EXPECT_EQ(pd::kBlockSize, 26176);
    // With 20 reserved bytes, then 4 for the version and 4 for the saved size, the settings start
    // at 28. The 21 records of 180 bytes end at 28 + 3780 = 3808, where game 12's extra area
    // begins.
    EXPECT_EQ(pd::kSettingsRecordSize, 180);
    // The first 23,244 bytes are the saved part; the end mark begins exactly where it stops.
    EXPECT_EQ(pd::kSavedSize, 23244);
    EXPECT_EQ(pd::kEndMarkOffset, pd::kSavedSize);
    EXPECT_EQ(pd::kLaunchAreaOffset + pd::kLaunchRoleOffset, 25988);
    EXPECT_EQ(framework->GetSavedDataSize(), 23244);

    // The accessors address the same bytes; indices outside the table give null.
    uint8_t *data = block();
    // got is the accessor's pointer; expected is its offset from the block start, or -1 when the
    // accessor must give null.
    struct Access {
        const void *got;
        int expected; // -1: null
    } accesses[] = {
        {framework->GetGameSettings(0), 28},
        {framework->GetGameSettings(20), 28 + 180 * 20},
        {framework->GetGameSettings(21), 3808},
        {framework->GetGameSettings(22), -1},
        {framework->GetGameSettings(-1), -1},
        {framework->GetGameExtraData(12), 3808},
        {framework->GetGameExtraData(11), -1},
        {framework->GetGameDisplayRect(21), 10292},
        {framework->GetGameDisplayRect(22), -1},
        {framework->GetButtonLabel(2, 15), 24436 + 512 * 2 + 32 * 15},
        {framework->GetLaunchArea(), 25972},
    };
    for (const Access &a : accesses) {
        if (a.expected < 0) {
            EXPECT_EQ(a.got, nullptr);
        } else {
            // Pointer subtraction from the block start turns each accessor's pointer into the byte
            // offset compared with expected.
            EXPECT_EQ(static_cast<const uint8_t *>(a.got) - data, a.expected);
        }
    }
}

TEST_F(PersistentData, AFreshBlockGetsTheDefaults) {
    uint8_t *data = block();
    EXPECT_EQ(framework->GetDataVersion(), 22u);
    // The end mark is compared byte by byte at offset 23244, so the check does not depend on the
    // host's byte order.
    const uint8_t mark[4] = {0xEF, 0xBE, 0xAD, 0xDE};
    EXPECT_EQ(std::memcmp(data + 23244, mark, 4), 0);
    // A fresh block has no current game, which reads as -1.
    EXPECT_EQ(framework->GetCurrentGame(), -1);
    EXPECT_EQ(framework->IsAutosaveEnabled(), 0u);
    EXPECT_EQ(framework->IsHandOverPending(), 0);
    // All 21 settings records must be zero, from offset 28 up to 3808.
    for (int i = pd::kSettingsOffset; i < pd::kSettingsOffset + 21 * 180; ++i)
        ASSERT_EQ(data[i], 0) << "settings byte " << i;
    // The descriptors are built at every attach: game 15's first score index is 315.
    EXPECT_EQ(framework->GetHighScoreIndex(15, 0, 0), 315);
}

TEST_F(PersistentData, AnOlderVersionStaysUntilTheFrontEndUpdatesIt) {
    // Re-attaching must not raise a version of 21; only UpdateDataVersion moves it to 22.
    framework->SetDataVersion(21);
    framework->AttachToCrossLaunchBlock();
    EXPECT_EQ(framework->GetDataVersion(), 21u);
    framework->UpdateDataVersion();
    EXPECT_EQ(framework->GetDataVersion(), 22u);
}

TEST_F(PersistentData, HandOverFlagsLabelsAndRectangles) {
    // BeginGameLaunch overwrites the hand-over flags with 1, which clears the return-to-front-end
    // state set just before and leaves a hand-over pending.
    framework->BeginReturnToFrontEnd();
    EXPECT_EQ(framework->IsReturningToFrontEnd(), 1);
    framework->BeginGameLaunch();
    EXPECT_EQ(pd::ReadU32(block() + pd::kHandOverFlagsOffset), 1u);
    EXPECT_EQ(framework->IsReturningToFrontEnd(), 0);
    EXPECT_EQ(framework->IsHandOverPending(), 1);

    // A 39-character label is cut to the 31 characters that fit a 32-byte slot with its
    // terminator.
    framework->SetButtonLabel(1, 3, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD");
    EXPECT_EQ(std::string(framework->GetButtonLabel(1, 3)), "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    // Configuration index 3 is outside 0 to 2 and reads as an empty string, not null.
    EXPECT_STREQ(framework->GetButtonLabel(3, 0), "") << "configuration 3 reads no label";

    // A stored rectangle is kept only if it lies within the maximum and still contains the
    // minimum; otherwise it reads as all zeros. Example: a left of 41 lies inside the minimum's
    // left of 40, so that rectangle is rejected.
    gDisplayRectMax = LayerRect(0, 0, 480, 272);
    gDisplayRectMin = LayerRect(40, 20, 440, 252);
    struct Case {
        int32_t top, bottom, left, right;
        bool kept;
    } cases[] = {
        {0, 272, 0, 480, true},    // the maximum
        {20, 252, 40, 440, true},  // the minimum
        {10, 260, 20, 460, true},  // between
        {-1, 260, 20, 460, false}, // top above the maximum
        {10, 260, 41, 460, false}, // left inside the minimum
        {10, 273, 20, 460, false}, // bottom below the maximum
    };
    for (const Case &c : cases) {
        // Game 5's rectangle sits 16 * 5 bytes into the rectangle area as four int32 values: top,
        // bottom, left, right. It is written raw, so GetGameDisplayRect does the checking when it
        // reads.
        auto *stored = reinterpret_cast<int32_t *>(block() + pd::kDisplayRectOffset + 16 * 5);
        stored[0] = c.top, stored[1] = c.bottom, stored[2] = c.left, stored[3] = c.right;
        int32_t *got = framework->GetGameDisplayRect(5);
        if (c.kept) {
            EXPECT_TRUE(got[0] == c.top && got[1] == c.bottom && got[2] == c.left && got[3] == c.right);
        } else {
            EXPECT_TRUE(got[0] == 0 && got[1] == 0 && got[2] == 0 && got[3] == 0) << c.top << " " << c.left;
        }
    }
}

// A received block or a loaded save may hold anything; fields that index or bound are brought into range.
TEST_F(PersistentData, OutsideValuesAreBoundedWhereTheyIndex) {
    uint8_t *data = block();
    // Out-of-range values are written straight into game 7's settings and other fields, and then
    // bounded by the re-attach below.
    uint8_t *settings = framework->GetGameSettings(7);
    settings[pd::kSettingsOptionCount] = 200;
    settings[pd::kSettingsPortConfig + 2] = 3;
    settings[pd::kSettingsPortConfig + 3] = 255;
    settings[pd::kSettingsPortConfig + 1] = 2;
    pd::WriteU32(data + pd::kCurrentGameOffset, 99);
    std::memset(data + pd::kButtonLabelsOffset, 'A', 3 * 16 * 32);
    std::memset(data + pd::kLaunchAreaOffset, 'k', 8);
    framework->AttachToCrossLaunchBlock();
    // An option count of 200 becomes 14. Port configurations of 3 and 255 become 0 while 2 stays.
    // A current game of 99 becomes -1. A label of 32 'A's is cut to 31 characters, and the 8 'k'
    // bytes of the launch area get a zero in their last byte.
    EXPECT_EQ(settings[pd::kSettingsOptionCount], 14);
    EXPECT_EQ(settings[pd::kSettingsPortConfig + 2], 0);
    EXPECT_EQ(settings[pd::kSettingsPortConfig + 3], 0);
    EXPECT_EQ(settings[pd::kSettingsPortConfig + 1], 2);
    EXPECT_EQ(framework->GetCurrentGame(), -1);
    EXPECT_EQ(std::strlen(framework->GetButtonLabel(2, 15)), 31u);
    EXPECT_EQ(data[pd::kLaunchAreaOffset + 7], 0);
}
