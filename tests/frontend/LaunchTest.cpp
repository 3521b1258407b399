// Launching a game, in-process: the argument lists and the launch area of ordinary and wireless launches
// (recorded by the host's launch observer, which then refuses the launch), the labels and records the
// block carries, and the way back to the wheel after a refused launch.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "framework/flow/PSPFramework.h"
#include "framework/state/CrossLaunchBlock.h"
#include "framework/state/PersistentData.h"
#include "framework/tools/Particles.h"
#include "frontend/screens/MainMenuScreen.h"
#include "frontend/toolkit/ButtonMaps.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/SettingsTable.h"
#include "host/Launch.h"
#include "host/Pad.h"

namespace {

using ParsedLaunch = FrontEndHarness::ParsedLaunch;

// The key starts the launch area inside the block's data. It is read up to its first zero byte and
// never past 8 bytes, so "gridmoo" gives 7 characters.
std::string launchKey(const ParsedLaunch &p) {
    const uint8_t *area = p.data.data() + pd::kLaunchAreaOffset;
    return std::string(reinterpret_cast<const char *>(area),
                       strnlen(reinterpret_cast<const char *>(area), 8));
}

uint32_t word(const ParsedLaunch &p, int offset) {
    return pd::ReadU32(p.data.data() + offset);
}

} // namespace

// Wireless hosts write role 1 and clients write role 2. The role-set word is 2 for either and 0
// for an ordinary launch. The key is cut to seven characters ("gridmoor" becomes "gridmoo"), and
// an ordinary launch writes none. Games 12 and 11 add "-qz", and game 3 does not.
TEST(Launch, WirelessModesWriteKeyRoleAndWordAndPassTheExtraArgument) {
    struct Case {
        int game, mode;
        const char *module;
        std::vector<std::string> strings;
        const char *areaKey;
        uint32_t role;
    };
    const Case cases[] = {
        {3,
         GameVoshFrontEnd::kLaunchWirelessHost,
         "TALMOR",
         {"-dvd", "-game", "Morvane", "-clb"},
         "Morvane",
         1},
        {12,
         GameVoshFrontEnd::kLaunchWirelessHost,
         "GRIDMOOR",
         {"-dvd", "-game", "gridmoor", "-clb", "-qz"},
         "gridmoo",
         1},
        {12,
         GameVoshFrontEnd::kLaunchWirelessClient,
         "GRIDMOOR",
         {"-dvd", "-game", "gridmoor", "-clb", "-qz"},
         "gridmoo",
         2},
        {11,
         GameVoshFrontEnd::kLaunchWirelessClient,
         "ALD",
         {"-dvd", "-game", "ald", "-clb", "-qz"},
         "ald",
         2},
        {7, GameVoshFrontEnd::kLaunchOrdinary, "ULTHANE", {"-dvd", "-game", "ulth", "-clb"}, "", 0},
    };
    std::vector<FrontEndHarness::CapturedLaunch> launches;
    // The observer is set before Run, so every launch in the body is recorded and refused.
    FrontEndHarness::ObserveLaunches(&launches);
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [&](FrontEndHarness &h) {
            h.Step(2);
            for (const Case &c : cases) {
                SCOPED_TRACE(::testing::Message() << "game " << c.game << " mode " << c.mode);
                launches.clear();
                // Something left in the area by an earlier launch is cleared first.
                std::memset(h.Framework().GetLaunchArea(), 0x5A, pd::kLaunchAreaSize);
                h.Game().Launch(c.game, c.mode);
                ASSERT_EQ(launches.size(), 1u);
                const ParsedLaunch p = FrontEndHarness::ParseLaunch(launches[0]);
                EXPECT_EQ(p.module, c.module);
                EXPECT_EQ(p.strings, c.strings);
                ASSERT_TRUE(p.blockValid);
                EXPECT_EQ(launchKey(p), c.areaKey);
                EXPECT_EQ(word(p, pd::kLaunchAreaOffset + pd::kLaunchRoleOffset), c.role);
                EXPECT_EQ(word(p, pd::kLaunchAreaOffset + pd::kLaunchRoleSetOffset), c.role ? 2u : 0u);
                // Every byte after the key must be zero, except the role word and the role-set
                // word, which are checked above.
                for (int i = int(std::strlen(c.areaKey)); i < pd::kLaunchAreaSize; ++i) {
                    if (i < pd::kLaunchRoleOffset || i >= pd::kLaunchRoleSetOffset + 4) {
                        ASSERT_EQ(p.data[pd::kLaunchAreaOffset + i], 0) << "area byte " << i;
                    }
                }
            }
            EXPECT_EQ(h.ScreenId(), 0) << "refused launches leave the front end where it was";
        },
        {});
    // The sink is a local vector, so recording is stopped before it goes out of scope.
    FrontEndHarness::ObserveLaunches(nullptr);
}

TEST(Launch, CrossOnTheWheelLaunchesItsGameWithTheRecordsAndLabels) {
    std::vector<FrontEndHarness::CapturedLaunch> launches;
    FrontEndHarness::ObserveLaunches(&launches);
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [&](FrontEndHarness &h) {
            auto &menu = *static_cast<cMainMenuScreen *>(h.Game().registry[fe::kScreenMainMenu]);
            h.Step(2);
            // Stored values are taken first. SetSettingValue then changes game 7's value only in
            // memory, so the refused launch can be seen reloading the stored value.
            CopySettingsToPersistentData(4);
            // A value the user changed but never stored: a refused launch reloads the stored one.
            SetSettingValue(7, 2, 1);
            gParticleManager->enabled = 0;
            // The press reaches the loading screen, which launches on the same frame.
            h.Press(host::kPadCross);
            h.Step();
            h.Release(host::kPadCross);
            ASSERT_EQ(launches.size(), 1u);
            const ParsedLaunch p = FrontEndHarness::ParseLaunch(launches[0]);
            EXPECT_EQ(p.module, "ULTHANE");
            EXPECT_EQ((std::vector<std::string>{"-dvd", "-game", "ulth", "-clb"}), p.strings);
            ASSERT_TRUE(p.blockValid);
            EXPECT_EQ(word(p, pd::kHandOverFlagsOffset), pd::kHandOverFromFrontEnd);
            EXPECT_EQ(int32_t(word(p, pd::kCurrentGameOffset)), 7);
            for (int i = 0; i < pd::kLaunchAreaSize; ++i)
                ASSERT_EQ(p.data[pd::kLaunchAreaOffset + i], 0)
                    << "an ordinary launch clears the area, byte " << i;
            // Game 7's settings record sits at its index times the record size, and its first byte
            // is the game index.
            const uint8_t *record = p.data.data() + pd::kSettingsOffset + 7 * pd::kSettingsRecordSize;
            const uint8_t head[6] = {7, 4, 1, 1, 1, 0};
            EXPECT_EQ(std::vector<uint8_t>(record, record + 6), std::vector<uint8_t>(head, head + 6));
            // The block carries three configurations 512 bytes apart. Each has eight 32-byte
            // labels, and all three hold the same labels here.
            const char *labels[8] = {"Shoot", "Right Button", " ",         "Left Button", " ",
                                     " ",     "Add Health",   "Add Health"};
            for (int c = 0; c < 3; ++c)
                for (int b = 0; b < 8; ++b)
                    EXPECT_STREQ(reinterpret_cast<const char *>(p.data.data() + pd::kButtonLabelsOffset +
                                                                512 * c + 32 * b),
                                 labels[b])
                        << "configuration " << c << " label " << b;

            // Refused: back on the main menu on the same game, particles on, tables from the block.
            EXPECT_EQ(h.ScreenId(), fe::kScreenMainMenu);
            // Two more frames let the main menu's transition reach kActive.
            h.Step(2);
            EXPECT_EQ(menu.wheelGame, 7);
            EXPECT_EQ(menu.transition, cScreen::kActive);
            EXPECT_EQ(gParticleManager->enabled, 1);
            EXPECT_EQ(GetSettingValue(7, 1), 1);
            EXPECT_NE(h.Log().find("launch of ULTHANE observed and refused"), std::string::npos);
        },
        FrontEndHarness::ReturningBlock(7));
    FrontEndHarness::ObserveLaunches(nullptr);
}

TEST(Launch, ALaunchOutsideTheGameTableIsRefusedBeforeTheHandOver) {
    std::vector<FrontEndHarness::CapturedLaunch> launches;
    FrontEndHarness::ObserveLaunches(&launches);
    FrontEndHarness::Run(FrontEndDisc::demo(), [&](FrontEndHarness &h) {
        h.Step(2);
        // Indices below zero and at 21 or above never reach the observer, so nothing is recorded.
        for (int game : {-1, 21, 129})
            h.Game().Launch(game, GameVoshFrontEnd::kLaunchWirelessHost);
        EXPECT_TRUE(launches.empty());
    });
    FrontEndHarness::ObserveLaunches(nullptr);
}

// Records that another module or a save hands in: counts past the table, values past a row, actions the
// game does not have.
TEST(Launch, LoadSettingsKeepsHostileRecordsInsideTheTables) {
    // The block is read, its settings records are altered in place, the header is updated after
    // every edit, and the block is written back before Run hands it in.
    std::vector<uint8_t> block = FrontEndHarness::ReturningBlock(9);
    {
        cCrossLaunchBlock b(pd::kBlockSize);
        ASSERT_TRUE(b.ReadFrom(block.data(), block.size()));
        for (int g = 0; g < 21; ++g) {
            uint8_t *record = b.GetData() + pd::kSettingsOffset + g * pd::kSettingsRecordSize;
            record[0] = uint8_t(g);
            // A count of 200 and values of 250 in bytes 2 to 15 lie past the table and its rows.
            // Byte 3 is then set back to 1, the one value in range.
            record[1] = 200;
            std::memset(record + 2, 250, 14);
            record[3] = 1; // row 1 within range everywhere but game 10 (no rows)
            for (int i = 20; i < 44; ++i)
                record[i] = uint8_t(i % 2 ? 200 : -5);
            record[20] = 1;
        }
        b.UpdateHeader();
        b.WriteTo(block.data());
    }
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [&](FrontEndHarness &h) {
            // One frame loads the records from the block.
            h.Step();
            for (int g = 0; g < 21; ++g) {
                SCOPED_TRACE(g);
                EXPECT_EQ(GetSettingValue(g, 0), 1) << "250 is past the preset row: the Normal value stays";
                // Games with a single setting skip the row check. Game 10 has no rows.
                if (GetSettingCount(g) > 1) {
                    EXPECT_EQ(GetSettingValue(g, 1), 1);
                }
                for (int m = 0; m < 3; ++m)
                    for (int k = 0; k < 8; ++k) {
                        const int action = gButtonMaps[4][g][m][k];
                        // Out-of-range actions read back as 0. Only map 0, slot 0 keeps the 1 it
                        // was given.
                        EXPECT_EQ(action, m == 0 && k == 0 ? 1 : 0) << "map " << m << " slot " << k;
                    }
            }
        },
        block);
}
