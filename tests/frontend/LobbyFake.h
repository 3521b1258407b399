// A stand-in for the wireless session behind the lobby screen: it records the tasks and requests the
// screen makes and answers with what a test sets. The screen's events are posted by the tests through
// the framework's real event hub.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/screens/LobbyNetwork.h"

class FakeLobbyNetwork : public cLobbyNetwork {
public:
    struct Task {
        int task;
        int argument; // -1 without one
        bool operator==(const Task &o) const { return task == o.task && argument == o.argument; }
    };

    void Initialize() override { ++initialised; }
    int QueueTask(int task, const int *argument) override {
        if (!accept)
            return 0;
        tasks.push_back({task, argument ? *argument : -1});
        return 1;
    }
    bool IsWlanReady() const override { return wlanReady; }
    bool WlanSwitchOn() const override { return wlanOn; }
    int CountFreePlayerSlots() const override { return freeSlots; }
    int GroupCount() const override { return int(groups.size()); }
    void GroupName(int index, char out[kGroupNameSize]) const override {
        // As the other consoles send it: eight bytes, terminated or not.
        std::memcpy(out, groups.at(size_t(index)).data(), kGroupNameSize);
    }
    void ClearSlotAcknowledged() override { ++acknowledgementsCleared; }
    uint32_t FreeSlotMask() const override { return freeMask; }
    uint32_t AssignedPeerMask() const override { return assignedMask; }
    void RemovePeer(int peer) override { removed.push_back(peer); }
    void SetGameOptions(const uint8_t options[kGameOptionsSize]) override {
        sentOptions.assign(options, options + kGameOptionsSize);
    }
    void SessionRecord(uint8_t out[kSessionRecordSize]) const override {
        std::memcpy(out, record.data(), kSessionRecordSize);
    }

    // Groups named by strings of up to eight characters (eight leave no terminator).
    void SetGroups(const std::vector<std::string> &names) {
        groups.clear();
        for (const std::string &n : names) {
            std::array<char, kGroupNameSize> raw{};
            std::memcpy(raw.data(), n.data(), n.size() < raw.size() ? n.size() : raw.size());
            groups.push_back(raw);
        }
    }
    std::vector<int> TaskTypes() const {
        std::vector<int> out;
        for (const Task &t : tasks)
            out.push_back(t.task);
        return out;
    }

    int initialised = 0;
    bool accept = true;
    bool wlanOn = true;
    bool wlanReady = true;
    int freeSlots = 2;
    uint32_t freeMask = 0xf;
    uint32_t assignedMask = 0xf;
    int acknowledgementsCleared = 0;
    std::vector<std::array<char, kGroupNameSize>> groups;
    std::vector<Task> tasks;
    std::vector<int> removed;
    std::vector<uint8_t> sentOptions;
    std::array<uint8_t, kSessionRecordSize> record{};
};
