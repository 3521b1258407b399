// The wireless lobby screen in-process and headless, on a stand-in for the wireless session and the real
// event hub: the host and client paths up to the captured launch, the host alone, peers without a slot,
// every error event and its message, the WLAN switch, and hostile scan results and session words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "LobbyFake.h"
#include "framework/events/EventHandler.h"
#include "framework/flow/PSPFramework.h"
#include "framework/state/PersistentData.h"
#include "framework/tools/Particles.h"
#include "frontend/screens/WirelessPanes.h"
#include "frontend/screens/WirelessScreen.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/SettingsTable.h"
#include "host/Pad.h"
#include "wireless/NetworkManager.h"
#include "wireless/WirelessGameInfo.h"

namespace {

// Drives cWirelessScreen in-process through FrontEndHarness while LobbyRun installs
// FakeLobbyNetwork and collects captured launches for as long as it lives. The tests play the
// network side themselves: they post event codes with PostEvent and write the
// cWirelessGameInfoManager singleton through info(). They then check the screen's pane, busy task,
// message and icons, and the task types the fake recorded. openLobby must run before any other
// helper, and hostToLobby then carries a host up to the lobby pane. kQuellmaw is the game index
// that ReturningBlock puts on the wheel and that tests write as the session's current game.
constexpr int kQuellmaw = 6;

cWirelessScreen &lobby(FrontEndHarness &h) {
    // The registry is indexed by screen id, and the static_cast relies on the entry at
    // kScreenWireless being the lobby screen; nothing is checked.
    return *static_cast<cWirelessScreen *>(h.Game().registry[fe::kScreenWireless]);
}

cWirelessGameInfoManager &info() {
    return *cWirelessGameInfoManager::GetInstance();
}

// Text of a label without the blanks (text layers keep no item for a blank).
std::string text(const cScreenObject *object) {
    // A null object gives an empty string, and removing blanks and newlines makes the comparisons
    // ignore how text was laid out.
    std::string s = object ? FrontEndHarness::Text(object->layer) : std::string();
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
    return s;
}

// Applied to Message(), which is why expected texts such as "Scanningforgames." carry no blanks.
std::string squeeze(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
    return s;
}

// One step of a list's cursor: held down until the list, which waits 11 frames between steps, moves.
void moveDown(FrontEndHarness &h, const cButtonList *list) {
    // Remembering the start index stops the wait on the first frame the cursor moves, so holding
    // the button gives exactly one step. The 30-frame bound is well above the 11-frame delay.
    const int from = list->cursorIndex;
    h.Press(host::kPadDown);
    h.StepUntil([&] { return list->cursorIndex != from; }, 30);
    h.Release(host::kPadDown);
    h.Step(2);
}

// From the wheel at the block's game, circle opens the lobby.
void openLobby(FrontEndHarness &h) {
    // The result of this first wait is not checked; the assertion below relies on StepUntil
    // returning -1 when its bound runs out.
    h.StepUntil(
        [&] { return h.ScreenId() == fe::kScreenMainMenu && h.Game().currentScreen->transition == 1; }, 30);
    h.Tap(host::kPadCircle);
    ASSERT_GT(
        h.StepUntil(
            [&] { return h.ScreenId() == fe::kScreenWireless && lobby(h).transition == cScreen::kActive; },
            30),
        -1);
    ASSERT_EQ(h.ScreenId(), fe::kScreenWireless);
    h.Step(2);
}

// Records the slot choices the screen posts for the network manager.
class SlotRequests : public cEventReceiver {
public:
    // The receiver registers with mask 0x400 when it is built, so it must be built before the
    // cross it is meant to record. Every event it receives appends its code, so slots lists the
    // chosen slots in the order they were posted.
    SlotRequests() : cEventReceiver("SlotRequests") { gEventHandler->RegisterReceiver(this, 0x400); }
    void OnEvent(uint32_t, sEventMessage message) override { slots.push_back(message.code); }
    std::vector<int> slots;
};

void fillLobby(int peers, const char *const names[4], const int slots[4]) {
    // All four entries are written. Entries below peers are marked in use, so fillLobby(2, ...)
    // gives inUse 1, 1, 0, 0. Each name is cleared and then copied with snprintf, which cuts it to
    // the buffer and terminates it.
    info().peerCount = peers;
    for (int i = 0; i < 4; ++i) {
        info().inUse[i] = i < peers;
        info().slot[i] = slots[i];
        std::memset(info().playerNames[i], 0, sizeof info().playerNames[i]);
        std::snprintf(info().playerNames[i], sizeof info().playerNames[i], "%s", names[i]);
    }
}

struct LobbyRun {
    FakeLobbyNetwork network;
    std::vector<FrontEndHarness::CapturedLaunch> launches;
    LobbyRun() {
        // The destructor undoes both hooks in reverse order, so no later run sees a network or
        // launch list that went away with this object.
        SetLobbyNetworkForTest(&network);
        FrontEndHarness::ObserveLaunches(&launches);
    }
    ~LobbyRun() {
        FrontEndHarness::ObserveLaunches(nullptr);
        SetLobbyNetworkForTest(nullptr);
    }
};

// Host: create (task 8), group created, first free slot, accepted, lobby of two.
void hostToLobby(FrontEndHarness &h, FakeLobbyNetwork &network, SlotRequests &requests, int peers) {
    cWirelessScreen &s = lobby(h);
    // One step down reaches choice 1, the choice that queues the create task (8) carrying the
    // screen's game.
    moveDown(h, s.choicesList);
    ASSERT_EQ(s.choicesList->cursorIndex, 1);
    h.Tap(host::kPadCross);
    ASSERT_EQ(network.tasks.back(), (FakeLobbyNetwork::Task{8, s.Game()}));
    ASSERT_EQ(s.busy, 8);
    // The test posts the group-created event and sets the current game, and the screen moves to
    // the slot pane over the next two frames.
    FrontEndHarness::PostEvent(128);
    info().currentGame = s.Game();
    h.Step(2);
    ASSERT_EQ(s.currentPane, cWirelessScreen::kSlots);
    ASSERT_EQ(s.role, cWirelessScreen::kHost);
    // Cross takes the slot under the cursor, the first free one, and that posts slot 0 to
    // requests.
    h.Tap(host::kPadCross);
    ASSERT_EQ(requests.slots, std::vector<int>{0});
    ASSERT_EQ(s.currentPane, cWirelessScreen::kWaiting);
    const char *names[4] = {"hostplayer", "second", "third", "fourth"};
    // The host holds slot 0 and the second peer slot 1. The 4 used for the other two is the value
    // that a later case calls "no slot chosen".
    const int slots[4] = {0, 1, 4, 4};
    fillLobby(peers, names, slots);
    // The accepted event, 0x8000, moves the screen to the lobby pane once it has read the lobby
    // filled above.
    FrontEndHarness::PostEvent(0x8000);
    h.Step(2);
    ASSERT_EQ(s.currentPane, cWirelessScreen::kLobby);
}

} // namespace

TEST(WirelessScreen, HostPathLaunchesWithTheSessionRecordAndNormalValues) {
    LobbyRun run;
    // The 52 record bytes become 0xA0 to 0xD3, a pattern the launch check below can find byte for
    // byte in the lobby state area.
    for (int i = 0; i < 52; ++i)
        run.network.record[size_t(i)] = uint8_t(0xA0 + i);
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [&](FrontEndHarness &h) {
            openLobby(h);
            cWirelessScreen &s = lobby(h);
            EXPECT_EQ(run.network.initialised, 1);
            // Opening the lobby queues only task 14, the initialisation that the WLAN case shows
            // waiting for the ready event.
            EXPECT_EQ(run.network.TaskTypes(), std::vector<int>{14});
            EXPECT_EQ(text(s.titleLabel), "QUELLMAW");
            SlotRequests requests;
            // Input waits while a task runs: a second cross queues nothing.
            moveDown(h, s.choicesList);
            h.Tap(host::kPadCross);
            h.Tap(host::kPadCross);
            EXPECT_EQ(run.network.TaskTypes(), (std::vector<int>{14, 8}));
            FrontEndHarness::PostEvent(128);
            info().currentGame = kQuellmaw;
            h.Step(2);
            // QUELLMAW has two player slots; slot 0 is taken, so the one row offers slot 1.
            run.network.freeMask = 0xe;
            h.Step(2);
            EXPECT_EQ(s.slotPane->rowsShown, 1);
            EXPECT_EQ(s.slotPane->SlotUnderCursor(), 1);
            h.Tap(host::kPadCross);
            EXPECT_EQ(requests.slots, std::vector<int>{1});
            // Besides posting the request, the screen writes the local player's slot into entry 0
            // of the singleton.
            EXPECT_EQ(info().inUse[0], 1);
            EXPECT_EQ(info().slot[0], 1);
            EXPECT_EQ(s.busy, 9);
            EXPECT_EQ(squeeze(s.Message()), "JoiningPleaseWait..");
            // The long name shows as its first 11 letters, "averyverylo", and slot 1 shows as
            // "Player2", one above the slot word.
            const char *names[4] = {"averyverylongname", "second", "", ""};
            const int slots[4] = {1, 0, 4, 4};
            fillLobby(2, names, slots);
            FrontEndHarness::PostEvent(0x8000);
            h.Step(2);
            ASSERT_EQ(s.currentPane, cWirelessScreen::kLobby);
            EXPECT_EQ(text(s.lobbyPane->nameList->buttons[0]), "averyverylo");
            EXPECT_EQ(text(s.lobbyPane->slotList->buttons[0]), "Player2");
            EXPECT_EQ(text(s.lobbyPane->nameList->buttons[1]), "second");
            EXPECT_EQ(text(s.selectLabel), "PLAY");

            uint8_t *settings = h.Framework().GetGameSettings(kQuellmaw);
            // 14 option bytes get 0x77 before PLAY, and the task sends the 16 bytes from
            // kSettingsOptions as they stand in the settings.
            std::memset(settings + pd::kSettingsOptions, 0x77, 14);
            h.Tap(host::kPadCross);
            EXPECT_EQ(run.network.TaskTypes(), (std::vector<int>{14, 8, 6}));
            EXPECT_EQ(run.network.sentOptions, std::vector<uint8_t>(settings + pd::kSettingsOptions,
                                                                    settings + pd::kSettingsOptions + 16));
            EXPECT_TRUE(run.network.removed.empty());
            EXPECT_TRUE(run.launches.empty());
            // The launch is captured during PostEvent itself, with no frame stepped.
            FrontEndHarness::PostEvent(2048);
            ASSERT_EQ(run.launches.size(), 1u);
            const FrontEndHarness::ParsedLaunch p = FrontEndHarness::ParseLaunch(run.launches[0]);
            EXPECT_EQ(p.module, "QUELLMAW");
            EXPECT_EQ(p.strings, (std::vector<std::string>{"-dvd", "-game", "quellmaw", "-clb", "-qz"}));
            ASSERT_TRUE(p.blockValid);
            const uint8_t *area = p.data.data() + pd::kLaunchAreaOffset;
            // The launch area begins with a terminated game name of seven letters, then the role
            // word (1 for the host, 2 for the client below) and the role-set word.
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(area)), "quellma");
            EXPECT_EQ(pd::ReadU32(area + pd::kLaunchRoleOffset), 1u);
            EXPECT_EQ(pd::ReadU32(area + pd::kLaunchRoleSetOffset), 2u);
            EXPECT_EQ(int32_t(pd::ReadU32(p.data.data() + pd::kCurrentGameOffset)), kQuellmaw);
            EXPECT_TRUE(std::equal(run.network.record.begin(), run.network.record.end(),
                                   p.data.begin() + pd::kLobbyStateOffset));
            // The launched copy of the game's settings record is found at kSettingsOffset plus
            // game times record size. Every option row must hold its normal value, so the 0x77
            // bytes written above do not reach the launched game.
            const uint8_t *record = p.data.data() + pd::kSettingsOffset + kQuellmaw * pd::kSettingsRecordSize;
            const int count = GetSettingCount(kQuellmaw);
            ASSERT_GT(count, 0);
            for (int row = 0; row < count; ++row)
                EXPECT_EQ(record[pd::kSettingsOptions + row], GetSettingNormal(kQuellmaw, row)) << row;
            // The launch was refused here: the screen waits in the lobby as after an accepted slot.
            EXPECT_EQ(s.currentPane, cWirelessScreen::kLobby);
            EXPECT_EQ(s.busy, 0);
        },
        FrontEndHarness::ReturningBlock(kQuellmaw));
}

TEST(WirelessScreen, ClientPathScansJoinsAndLaunchesAsClient) {
    LobbyRun run;
    // The two group names give the groups pane two rows once the scan result arrives.
    run.network.SetGroups({"u2abcde", "u2fghij"});
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [&](FrontEndHarness &h) {
            openLobby(h);
            cWirelessScreen &s = lobby(h);
            SlotRequests requests;
            // With the cursor on choice 0, cross queues scan task 1 and waits.
            h.Tap(host::kPadCross);
            EXPECT_EQ(run.network.TaskTypes(), (std::vector<int>{14, 1}));
            EXPECT_EQ(s.busy, 1);
            EXPECT_EQ(squeeze(s.Message()), "Scanningforgames.");
            // After event 64 the screen fills the group list from the network's names and clears
            // busy.
            FrontEndHarness::PostEvent(64);
            h.Step(2);
            ASSERT_EQ(s.currentPane, cWirelessScreen::kGroups);
            EXPECT_EQ(s.busy, 0);
            EXPECT_EQ(s.groupList->buttonCount, 2);
            EXPECT_EQ(text(s.groupList->buttons[0]), "u2abcde");
            EXPECT_EQ(text(s.groupList->buttons[1]), "u2fghij");
            moveDown(h, s.groupList);
            h.Tap(host::kPadCross);
            // The join task carries the index of the chosen group row.
            EXPECT_EQ(run.network.tasks.back(), (FakeLobbyNetwork::Task{9, 1}));
            EXPECT_EQ(s.currentPane, cWirelessScreen::kChoices);
            EXPECT_EQ(s.busy, 9);
            info().currentGame = kQuellmaw;
            run.network.freeMask = 0xd; // the host holds slot 1
            // Event 256 arrives while the client is still on the choices pane; with a game set and
            // a free slot it moves to the slot pane.
            FrontEndHarness::PostEvent(256);
            h.Step(2);
            EXPECT_EQ(s.role, cWirelessScreen::kClient);
            ASSERT_EQ(s.currentPane, cWirelessScreen::kSlots);
            h.Tap(host::kPadCross);
            EXPECT_EQ(requests.slots, std::vector<int>{0});
            // A refused slot goes back to the choice and clears the acknowledgement.
            FrontEndHarness::PostEvent(0x10000);
            h.Step(2);
            EXPECT_EQ(s.currentPane, cWirelessScreen::kSlots);
            EXPECT_EQ(run.network.acknowledgementsCleared, 1);
            // Cross again requests the first free slot, and the accepted event then reaches the
            // lobby.
            h.Tap(host::kPadCross);
            FrontEndHarness::PostEvent(0x8000);
            h.Step(2);
            ASSERT_EQ(s.currentPane, cWirelessScreen::kLobby);
            // Only the host starts the game: the client's cross does nothing.
            const size_t before = run.network.tasks.size();
            h.Tap(host::kPadCross);
            EXPECT_EQ(run.network.tasks.size(), before);
            EXPECT_TRUE(s.crossIcon->hidden);
            FrontEndHarness::PostEvent(2048);
            ASSERT_EQ(run.launches.size(), 1u);
            const FrontEndHarness::ParsedLaunch p = FrontEndHarness::ParseLaunch(run.launches[0]);
            EXPECT_EQ(p.module, "QUELLMAW");
            EXPECT_NE(std::find(p.strings.begin(), p.strings.end(), "-qz"), p.strings.end());
            // Role word 2 marks the client, against 1 for the host above.
            EXPECT_EQ(pd::ReadU32(p.data.data() + pd::kLaunchAreaOffset + pd::kLaunchRoleOffset), 2u);
        },
        FrontEndHarness::ReturningBlock(kQuellmaw));
}

TEST(WirelessScreen, HostAloneOrWithSlotlessPeersStartsThroughTheLoadingScreen) {
    struct Case {
        int game;
        int peers;
        // Each set bit marks a peer that keeps its place. 0xd has bit 1 clear, so peer 1 is
        // removed; 0xb has bit 2 clear, so peer 2 is removed.
        uint32_t assigned;        // peers holding a slot (and the absent ones)
        int selection;            // the local selection word at "PLAY"
        std::vector<int> removed; // peers removed on "PLAY"
        bool local;               // started here, without a session
        int characterByte;        // record byte of the starting character, or -1
        int expectedCharacter;    // -1: the byte keeps its value
    };
    // Only the three-peer case keeps a slotted peer after removal and goes through task 6. The
    // others start locally, and they check whether the selection word is written into the
    // character byte.
    const Case cases[] = {
        {kQuellmaw, 1, 0xf, 0, {}, true, -1, -1},
        {kQuellmaw, 2, 0xd, 0, {1}, true, -1, -1},
        {kQuellmaw, 3, 0xb, 0, {2}, false, -1, -1},
        {7, 1, 0xf, 1, {}, true, 5, 1},
        {7, 1, 0xf, 4, {}, true, 5, -1}, // 4: no slot chosen, not a character
        {1, 1, 0xf, 9, {}, true, 4, -1},
        {14, 1, 0xf, 2, {}, true, 7, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "game " << c.game << " peers " << c.peers << " selection " << c.selection);
        LobbyRun run;
        FrontEndHarness::Run(
            FrontEndDisc::demo(),
            [&](FrontEndHarness &h) {
                openLobby(h);
                SlotRequests requests;
                hostToLobby(h, run.network, requests, c.peers);
                run.network.assignedMask = c.assigned;
                // The selection is written after hostToLobby, overriding the slot the host took
                // there.
                info().slot[0] = c.selection;
                uint8_t *record = h.Framework().GetGameSettings(c.game);
                // The byte is zeroed first, so a kept value reads 0. For example, game 7 with
                // selection 1 must leave 1 at byte 5, and with selection 4 must leave 0.
                if (c.characterByte >= 0)
                    record[c.characterByte] = 0;
                h.Tap(host::kPadCross);
                EXPECT_EQ(run.network.removed, c.removed);
                if (!c.local) {
                    EXPECT_EQ(run.network.TaskTypes().back(), 6);
                    EXPECT_EQ(h.ScreenId(), fe::kScreenWireless);
                    // Returning from the lambda ends this case; the session path launches only on
                    // a later event, which is not posted.
                    return;
                }
                EXPECT_NE(run.network.TaskTypes().back(), 6);
                if (c.characterByte >= 0) {
                    const int want = c.expectedCharacter < 0 ? 0 : c.expectedCharacter;
                    EXPECT_EQ(record[c.characterByte], want);
                    // The setting row is the byte's offset from kSettingsOptions, so the record
                    // byte and GetSettingValue must agree.
                    EXPECT_EQ(GetSettingValue(c.game, c.characterByte - pd::kSettingsOptions), want);
                }
                // A local start goes through the loading screen, so the launch comes frames later,
                // within 60.
                h.StepUntil([&] { return !run.launches.empty(); }, 60);
                ASSERT_EQ(run.launches.size(), 1u);
                const FrontEndHarness::ParsedLaunch p = FrontEndHarness::ParseLaunch(run.launches[0]);
                EXPECT_EQ(std::find(p.strings.begin(), p.strings.end(), "-qz"), p.strings.end());
                const uint8_t *area = p.data.data() + pd::kLaunchAreaOffset;
                // A start with no session sends no "-qz" string and an all-zero launch area.
                EXPECT_TRUE(std::all_of(area, area + pd::kLaunchAreaSize, [](uint8_t b) { return b == 0; }));
                EXPECT_EQ(int32_t(pd::ReadU32(p.data.data() + pd::kCurrentGameOffset)), c.game);
            },
            FrontEndHarness::ReturningBlock(c.game));
    }
}

TEST(WirelessScreen, EveryErrorEventEndsOnTheErrorPaneWithItsMessage) {
    struct Case {
        uint32_t code;
        const char *message;
        bool leaves; // queues task 4
    };
    // Several codes carry a second low bit, for example 0x2000001 and 0x10000006, so one event
    // must still give one message and at most one leave task. Messages are compared exactly,
    // trailing blanks included.
    const Case cases[] = {
        {0x200000, "Lobby join failed, due to communication timeout.", true},
        {0x400000, "You have been disconnected from your Wireless session.", false},
        {0x800000, "Group create failed, Try again. ", false},
        {0x1000000, "You have been disconnected by the host.", true},
        {0x2000001, "The Host has quit the Lobby.", true},
        {0x4000001, "You entered Sleep Mode. The Wireless session was aborted.", false},
        {0x8000000, "Lobby join failed. The lobby is full. ", true},
        {0x10000006, "Turn ON WLAN Switch for Wireless play.", false},
    };
    LobbyRun run;
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [&](FrontEndHarness &h) {
            openLobby(h);
            cWirelessScreen &s = lobby(h);
            for (const Case &c : cases) {
                SCOPED_TRACE(::testing::Message() << std::hex << c.code);
                // From the lobby of a joined client, so that the error also leaves a pane with content.
                s.role = cWirelessScreen::kClient;
                s.SetPane(cWirelessScreen::kLobby);
                h.Step(2);
                // Clearing the tasks leaves only those queued by the error.
                run.network.tasks.clear();
                FrontEndHarness::PostEvent(c.code);
                h.Step(2);
                EXPECT_EQ(s.currentPane, cWirelessScreen::kError);
                EXPECT_EQ(std::string(s.Message()), c.message);
                EXPECT_EQ(s.busy, 0);
                EXPECT_EQ(s.role, cWirelessScreen::kNoRole);
                // One event, one message, one task: codes that share a bit arrive once.
                EXPECT_EQ(run.network.TaskTypes(), c.leaves ? std::vector<int>{4} : std::vector<int>{});
                EXPECT_TRUE(s.crossIcon->hidden);
                EXPECT_FALSE(s.triangleIcon->hidden);
                // Back starts the network over; its ready event returns to the choices.
                h.Tap(host::kPadTriangle);
                EXPECT_EQ(run.network.TaskTypes().back(), 14);
                EXPECT_EQ(s.currentPane, cWirelessScreen::kChoices);
                EXPECT_FALSE(s.crossIcon->hidden);
                // The default ready event keeps the choices pane and leaves busy at 0.
                FrontEndHarness::PostEvent(0x100000);
                h.Step();
                EXPECT_EQ(s.currentPane, cWirelessScreen::kChoices);
                EXPECT_EQ(s.busy, 0);
            }
            // A join into a game without a free slot fails and leaves the group.
            run.network.tasks.clear();
            // With no free slot, event 256 fails the join during PostEvent itself and queues the
            // leave task.
            run.network.freeSlots = 0;
            FrontEndHarness::PostEvent(256);
            EXPECT_EQ(std::string(s.Message()), "Group join failed.");
            EXPECT_EQ(s.currentPane, cWirelessScreen::kError);
            EXPECT_EQ(run.network.TaskTypes(), std::vector<int>{4});
            h.Step(2);
            h.Tap(host::kPadTriangle);
            ASSERT_EQ(s.currentPane, cWirelessScreen::kChoices);
            // Slots taken while choosing: the choice gives way to the error pane.
            FrontEndHarness::PostEvent(128);
            h.Step(2);
            EXPECT_EQ(s.currentPane, cWirelessScreen::kError);
            EXPECT_EQ(std::string(s.Message()), "No more open slots");
            h.Step(2);
            h.Tap(host::kPadTriangle);
            ASSERT_EQ(s.currentPane, cWirelessScreen::kChoices);
            // Free slots are restored before the lobby is left, so later events see two.
            run.network.freeSlots = 2;
            // Sleep mode is only reported while the lobby is the current screen.
            h.Tap(host::kPadTriangle);
            h.StepUntil([&] { return h.ScreenId() == fe::kScreenMainMenu; }, 30);
            ASSERT_EQ(h.ScreenId(), fe::kScreenMainMenu);
            FrontEndHarness::PostEvent(0x4000001);
            EXPECT_NE(s.currentPane, cWirelessScreen::kError);
        },
        FrontEndHarness::ReturningBlock(kQuellmaw));
}

TEST(WirelessScreen, SwitchingTheWlanOnBlocksInputUntilTheNetworkIsReady) {
    LobbyRun run;
    // With the switch off and the network not ready, nothing may be queued until the switch turns
    // on.
    run.network.wlanOn = false;
    run.network.wlanReady = false;
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [&](FrontEndHarness &h) {
            openLobby(h);
            cWirelessScreen &s = lobby(h);
            run.network.tasks.clear();
            h.Step(5);
            EXPECT_TRUE(run.network.tasks.empty());
            // On the next frame after the switch turns on, initialisation (task 14) is queued.
            run.network.wlanOn = true;
            h.Step();
            EXPECT_EQ(run.network.TaskTypes(), std::vector<int>{14});
            EXPECT_EQ(s.busy, 14);
            EXPECT_EQ(std::string(s.Message()), "Initializing Wireless please wait...\n");
            // While task 14 runs, neither cross nor triangle queues a task or leaves the screen.
            h.Tap(host::kPadCross);
            h.Tap(host::kPadTriangle);
            EXPECT_EQ(run.network.TaskTypes(), std::vector<int>{14});
            EXPECT_EQ(h.ScreenId(), fe::kScreenWireless);
            // Not ready yet: still waiting.
            FrontEndHarness::PostEvent(0x100000);
            EXPECT_EQ(s.busy, 14);
            run.network.wlanReady = true;
            // Once the network reports ready, the same event clears busy, and cross then queues a
            // scan.
            FrontEndHarness::PostEvent(0x100000);
            EXPECT_EQ(s.busy, 0);
            h.Tap(host::kPadCross);
            EXPECT_EQ(run.network.TaskTypes(), (std::vector<int>{14, 1}));
        },
        FrontEndHarness::ReturningBlock(kQuellmaw));
}

TEST(WirelessScreen, HostileScansNamesGameLettersAndRefusedTasks) {
    struct Case {
        int groups;
        int rows; // rows shown and selectable
        int pane;
    };
    // No groups gives the waiting pane with a message; any count above 8 shows and allows 8 rows.
    const Case cases[] = {
        {0, 0, cWirelessScreen::kWaiting},
        {8, 8, cWirelessScreen::kGroups},
        {9, 8, cWirelessScreen::kGroups},
        {40, 8, cWirelessScreen::kGroups},
    };
    LobbyRun run;
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [&](FrontEndHarness &h) {
            openLobby(h);
            cWirelessScreen &s = lobby(h);
            for (const Case &c : cases) {
                SCOPED_TRACE(c.groups);
                std::vector<std::string> names;
                // Each name is eight characters, "u2NAME", a letter and "X", leaving no room for a
                // terminator. Rows show the first seven, and the letter differs for the first 26
                // names.
                for (int i = 0; i < c.groups; ++i)
                    names.push_back("u2NAME" + std::string(1, char('A' + i % 26)) +
                                    "X"); // eight: no terminator
                run.network.SetGroups(names);
                h.Tap(host::kPadCross);
                FrontEndHarness::PostEvent(64);
                h.Step(2);
                EXPECT_EQ(s.currentPane, c.pane);
                EXPECT_EQ(s.groupList->buttonCount, c.rows);
                for (int r = 0; r < c.rows; ++r)
                    EXPECT_EQ(text(s.groupList->buttons[r]), names[size_t(r)].substr(0, 7));
                if (c.groups == 0) {
                    EXPECT_EQ(squeeze(s.Message()), "NogroupsfoundonyourWirelesschannel.");
                    h.Tap(host::kPadTriangle);
                    ASSERT_EQ(s.currentPane, cWirelessScreen::kChoices);
                    continue;
                }
                // The last row shown can be chosen.
                for (int r = 1; r < c.rows; ++r)
                    moveDown(h, s.groupList);
                EXPECT_EQ(s.groupList->cursorIndex, c.rows - 1);
                h.Tap(host::kPadCross);
                // The join task carries the last row's index, 7 when 8 or more groups were found.
                EXPECT_EQ(run.network.tasks.back(), (FakeLobbyNetwork::Task{9, c.rows - 1}));
                // The timeout error ends the join, so triangle can return to the choices for the
                // next case.
                FrontEndHarness::PostEvent(0x200000);
                h.Step(2);
                h.Tap(host::kPadTriangle);
                ASSERT_EQ(s.currentPane, cWirelessScreen::kChoices);
            }

            // A refused scan leaves the screen ready for input instead of waiting for an event.
            run.network.accept = false;
            h.Tap(host::kPadCross);
            // busy stays 0 when the network refuses the scan task.
            EXPECT_EQ(s.busy, 0);
            run.network.accept = true;

            // A session whose game is no game of the wheel is not launched: error pane, leave.
            s.role = cWirelessScreen::kClient;
            info().currentGame = -1;
            run.network.tasks.clear();
            FrontEndHarness::PostEvent(2048);
            EXPECT_TRUE(run.launches.empty());
            EXPECT_EQ(s.currentPane, cWirelessScreen::kError);
            EXPECT_EQ(run.network.TaskTypes(), std::vector<int>{4});
            h.Step(2);
            h.Tap(host::kPadTriangle);
            ASSERT_EQ(s.currentPane, cWirelessScreen::kChoices);

            // Peer names fill their 128 bytes without a terminator; slot words out of range.
            s.role = cWirelessScreen::kClient;
            info().currentGame = kQuellmaw;
            for (int i = 0; i < 4; ++i) {
                info().inUse[i] = 1;
                std::memset(info().playerNames[i], 'N', sizeof info().playerNames[i]);
                // Slot words 9 and -3 both show "NotSelected", and names of 128 'N' bytes show 11
                // letters, like the long name above.
                info().slot[i] = i == 0 ? 9 : i == 1 ? -3 : 4;
            }
            s.SetPane(cWirelessScreen::kLobby);
            h.Step(2);
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(text(s.lobbyPane->nameList->buttons[i]), "NNNNNNNNNNN");
                EXPECT_EQ(text(s.lobbyPane->slotList->buttons[i]), "NotSelected");
            }
        },
        FrontEndHarness::ReturningBlock(kQuellmaw));
}

TEST(WirelessScreen, SessionSeamBoundsTheScanResults) {
    // The scan list as other consoles fill it: more kept than held, names without a terminator.
    SetLobbyNetworkForTest(nullptr);
    cNetworkManager *manager = cNetworkManager::CreateInstance();
    // Three records whose names fill every byte with 'g', leaving no terminator.
    manager->scanList.records.assign(3, sLobbyGroup{});
    for (sLobbyGroup &g : manager->scanList.records)
        std::memset(g.groupName, 'g', sizeof g.groupName);
    struct Case {
        int kept, count;
    };
    // The count is kept limited to between 0 and the records held: kept 40 gives 3, and kept -5
    // gives 0.
    for (const Case c : {Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{40, 3}, Case{-5, 0}}) {
        manager->scanList.kept = c.kept;
        EXPECT_EQ(LobbyNetwork().GroupCount(), c.count) << c.kept;
        char name[8];
        // Asking for the name one past the count writes an empty name, and the last valid name
        // comes out as seven 'g's, terminated within eight bytes.
        LobbyNetwork().GroupName(c.count, name);
        EXPECT_EQ(name[0], 0);
        if (c.count > 0) {
            LobbyNetwork().GroupName(c.count - 1, name);
            EXPECT_EQ(std::string(name), "ggggggg");
        }
    }
    // The scan list is reset so that no later run in this process sees these records.
    manager->scanList = sScanList{};
}

// Alone in its process (a ctest entry of its own): layers of an earlier in-process run would sit
// elsewhere in video memory.
TEST(WirelessScreenGolden, LobbyPlayersAndErrorPane) {
    // Seeding the particle random makes the particles in both captures repeat from run to run.
    ParticleSeedRandom(1);
    LobbyRun run;
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [&](FrontEndHarness &h) {
            openLobby(h);
            cWirelessScreen &s = lobby(h);
            SlotRequests requests;
            hostToLobby(h, run.network, requests, 2);
            h.Step(10);
            std::string message;
            EXPECT_TRUE(frontEndMatchesGolden("lobby_players", h.Capture(), &message)) << message;
            // The disconnection event, 0x400000, moves the screen to the error pane for the second
            // capture.
            FrontEndHarness::PostEvent(0x400000);
            h.Step(10);
            ASSERT_EQ(s.currentPane, cWirelessScreen::kError);
            EXPECT_TRUE(frontEndMatchesGolden("lobby_error", h.Capture(), &message)) << message;
        },
        FrontEndHarness::ReturningBlock(kQuellmaw));
}
