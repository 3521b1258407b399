// The ad-hoc layer's result codes and teardown, the session manager's task stack, events and monitoring,
// and the wireless game information table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/flow/Framework.h"
#include "host/Adhoc.h"
#include "wireless/AdhocLayer.h"
#include "wireless/NetworkManager.h"
#include "wireless/WirelessEvents.h"
#include "wireless/WirelessGameInfo.h"

namespace {

std::vector<std::pair<uint32_t, std::string>> gEvents;
void recordEvent(uint32_t code, int32_t, const char *text) {
    gEvents.emplace_back(code, text);
}

// Each test gets a rendezvous directory of its own, so no other process shares its medium.
void privateMedium() {
    static std::string dir;
    if (dir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvl-adhoc-test-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        setenv("QVL_ADHOC_DIR", dir.c_str(), 1);
    }
}

uint64_t gNow = 0;
uint64_t testClock() {
    return gNow;
}
int gNetTerms = 0;
void countNetTerm() {
    ++gNetTerms;
}
std::string gDisconnected;
void recordDisconnect(const char *text) {
    gDisconnected = text;
}

} // namespace

TEST(AdhocLayer, ResultCodesAndTeardownStages) {
    privateMedium();
    uint32_t result = 0;
    adhocNetTerm(); // nothing to end before the first start-up
    EXPECT_EQ(adhocGetStage(), 0);

    adhocFailAtStageForTest(1);
    EXPECT_EQ(adhocInit(&result), 0);
    EXPECT_EQ(result, 1u); // the networking modules did not load
    adhocFailAtStageForTest(2);
    EXPECT_EQ(adhocInit(&result), 0);
    EXPECT_EQ(adhocGetStage(), 0);
    EXPECT_EQ(adhocTerm(&result), 1);
    adhocFailAtStageForTest(0);

    ASSERT_EQ(adhocInit(&result), 1);
    EXPECT_EQ(adhocGetStage(), 3);
    uint8_t data[64];
    size_t length = sizeof data;
    uint8_t sender[6];
    adhocSetReceiveNonBlocking();
    EXPECT_EQ(adhocReceive(data, &length, sender, &result), 0);
    EXPECT_EQ(result, kAdhocNothingWaiting);
    // A scan with no group in range ends with "no groups", and the next call starts a new scan.
    const char *names = nullptr;
    int stride = 0, count = 0;
    EXPECT_EQ(adhocScanGroups(&names, &stride, &count, &result), 0);
    EXPECT_EQ(result, kAdhocScanning);
    for (int i = 0; i < 200 && result == kAdhocScanning; ++i) {
        usleep(10000);
        adhocScanGroups(&names, &stride, &count, &result);
    }
    EXPECT_EQ(result, kAdhocNoGroups);
    EXPECT_EQ(adhocScanGroups(&names, &stride, &count, &result), 0);
    EXPECT_EQ(result, kAdhocScanning);
    // A join needs an entry of the list the layer holds.
    EXPECT_EQ(adhocJoinGroup(3, &result), 0);
    EXPECT_EQ(result, 0x10000005u);

    char name[8] = {'h', '2', 'a', 'b', 'c', 'd', 'e', 0};
    EXPECT_EQ(adhocCreateGroup(name, &result), 0);
    EXPECT_EQ(result, kAdhocInProgress);
    int done = 0;
    for (int i = 0; i < 100 && !done; ++i) {
        usleep(10000);
        done = adhocCreateGroup(name, &result);
    }
    ASSERT_EQ(done, 1);
    EXPECT_EQ(adhocGetStage(), 5);
    length = sizeof data;
    EXPECT_EQ(adhocReceive(data, &length, sender, &result), 0);
    EXPECT_EQ(result, kAdhocNothingWaiting);
    EXPECT_EQ(adhocTerm(&result), 1);
    EXPECT_EQ(adhocGetStage(), 0);
    EXPECT_EQ(adhocGetLastRawError(), 0u);
}

TEST(NetworkManager, TaskStackHoldsSixteen) {
    privateMedium();
    cNetworkManager manager;
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(manager.QueueTask(kTaskDoNothing, nullptr), 1);
    EXPECT_EQ(manager.QueueTask(kTaskDoNothing, nullptr), 1);
    EXPECT_EQ(manager.top, 15);
    EXPECT_EQ(manager.QueueTask(kTaskDoNothing, nullptr), 0);
    manager.ClearTasks();
    // A started task refuses everything but the do-nothing task.
    manager.QueueTask(kTaskScanLobby, nullptr);
    manager.tasks[manager.top].started = 1;
    EXPECT_EQ(manager.QueueTask(kTaskRestart, nullptr), 0);
    EXPECT_EQ(manager.QueueTask(kTaskDoNothing, nullptr), 1);
    manager.OnEvent(0x80000, sEventMessage{});
    EXPECT_EQ(manager.tasks[manager.top].type, kTaskScanLobby);
}

// A lobby choice pushed over a network start or leave that has not run would run first, on a network that
// is not there yet or about to go: it is refused until the queue is clear of them.
TEST(NetworkManager, LobbyChoicesWaitForTheNetworkStart) {
    privateMedium();
    cNetworkManager manager;
    for (int start : {kTaskRestart, kTaskLeaveLobby, kTaskTearDown, kTaskReinitialise})
        for (int choice : {kTaskScanLobby, kTaskCreateLobby}) {
            SCOPED_TRACE(std::to_string(start) + " then " + std::to_string(choice));
            manager.ClearTasks();
            ASSERT_EQ(manager.QueueTask(start, nullptr), 1);
            EXPECT_EQ(manager.QueueTask(choice, nullptr), 0);
            EXPECT_EQ(manager.tasks[manager.top].type, start);
            manager.ClearTasks();
            EXPECT_EQ(manager.QueueTask(choice, nullptr), 1);
        }
    manager.ClearTasks();
}

TEST(NetworkManager, SlotRequestsAndTheFrontEndLaunchEvent) {
    privateMedium();
    gEvents.clear();
    wlSetEventSinkForTest(recordEvent);
    cNetworkManager manager;
    manager.lobby = LobbyAPI::GetInstance();
    LobbyAPI &lobby = *manager.lobby;
    lobby.StateInit();
    lobby.mSlotNum = 1;
    lobby.group.slots[0].inUse = 1;
    lobby.group.slots[0].slotState = 2;
    lobby.group.slots[1].inUse = 1;
    lobby.group.slots[1].slotState = 4;
    manager.requestedSlot = 2; // another console holds it
    manager.RefreshSessionInfo();
    ASSERT_EQ(gEvents.size(), 1u);
    EXPECT_EQ(gEvents[0].first, 0x10000u);
    EXPECT_EQ(manager.requestedSlot, 4);
    manager.OnEvent(0x800, sEventMessage{}); // the front end launches itself; nothing goes live here
    EXPECT_EQ(manager.mConnectedToGame, 0);
    wlSetEventSinkForTest(nullptr);
}

TEST(NetworkManager, SessionTimersAndMessages) {
    privateMedium();
    gEvents.clear();
    wlSetEventSinkForTest(recordEvent);
    cNetworkManager manager;
    manager.clock = testClock;
    manager.netTerm = countNetTerm;
    manager.disconnect = recordDisconnect;
    gNow = 1000;
    gNetworkMessage = 0;
    manager.SetConnectionState(kConnGroupCreated);
    manager.SetConnectionState(kConnWaiting);
    manager.MonitorConnection();
    gNow += 4000001;
    manager.MonitorConnection();
    EXPECT_EQ(gNetworkMessage & 0x200, 0x200u);
    gNow += 5600000;
    manager.MonitorConnection();
    EXPECT_EQ(manager.connectionState, kConnFailed);
    EXPECT_EQ(gNetTerms, 1);
    ASSERT_FALSE(gEvents.empty());
    EXPECT_EQ(gEvents.back().first, 0x2000000u);
    EXPECT_EQ(
        gEvents.back().second,
        "One or more players failed to connect to the Wireless game session. Returning to the Main Menu.");

    // Lock-step messages: the first bit in table order wins; the "left" bit is cleared once shown.
    manager.lockstep = true;
    std::strcpy(manager.playerNames[1], "AVeryLongNicknameIndeed");
    gNetworkMessage = 0x22;
    manager.CheckConnection();
    EXPECT_STREQ(manager.shownMessage, "AVeryLongNickna has left the game.");
    EXPECT_EQ(gNetworkMessage, 0x20u);
    manager.CheckConnection();
    EXPECT_STREQ(manager.shownMessage, "The host is not responding.");
    gNetworkMessage = 0x1;
    manager.CheckConnection();
    EXPECT_NE(gDisconnected.find("You have lost connection to the host"), std::string::npos);

    // Packet transport: a peer silent for more than 9.6 s disconnects; one never heard does not.
    manager.lockstep = false;
    gDisconnected.clear();
    manager.peerReceiveTimes[1] = 1000;
    manager.lastReceiveTime = 1000 + 9600000;
    manager.CheckConnection();
    EXPECT_TRUE(gDisconnected.empty());
    manager.lastReceiveTime += 1;
    manager.CheckConnection();
    EXPECT_EQ(gDisconnected,
              "You have been disconnected from your Wireless game session. Returning to the Main Menu.");
    gNetworkMessage = 0;
    wlSetEventSinkForTest(nullptr);
}

TEST(WirelessGameInfo, TableAndLabels) {
    cWirelessGameInfoManager info;
    info.SetDefaults();
    EXPECT_EQ(info.GetGameInfo(14).playerCount, 4);
    EXPECT_STREQ(info.GetGameInfo(14).labels[3], "Elf");
    EXPECT_EQ(info.GetGameInfo(13).playerCount, 0);
    EXPECT_EQ(info.GetGameInfo(-1).playerCount, 0);
    EXPECT_EQ(info.GetGameInfo(99).playerCount, 0);
    info.SetGameInfo(0, 3, "a", "b", "c", "d");
    info.SetGameInfo(24, 3, "a", "b", "c", "d");
    EXPECT_EQ(info.GetGameInfo(0).playerCount, 0);
    std::string forty(40, 'x');
    info.SetGameInfo(3, 2, forty.c_str(), "b", " ", " ");
    EXPECT_EQ(std::strlen(info.GetGameInfo(3).labels[0]), 31u);
    EXPECT_EQ(info.localPeerIndex, 16);
}
