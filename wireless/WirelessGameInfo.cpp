/*
 * Holds a table of player counts and four slot labels per game id, and fields for the current
 * session. GetInstance creates the manager lazily, and GetWirelessGameInfo returns it only after
 * that. SetDefaults fills the shown games and resets the session slots, while ClearHeader zeroes
 * the session fields.
 */
#include "WirelessGameInfo.h"

#include <cstring>
#include <memory>

namespace {
std::unique_ptr<cWirelessGameInfoManager> gInfo;
const sWirelessGameEntry kEmptyEntry{};

// Copies at most 31 characters into a zeroed buffer, so the label is always terminated. A null
// label leaves it empty.
void storeLabel(char out[32], const char *label) {
    std::memset(out, 0, 32);
    if (label)
        std::strncpy(out, label, 31);
}
} // namespace

cWirelessGameInfoManager *cWirelessGameInfoManager::GetInstance() {
    if (!gInfo)
        gInfo = std::make_unique<cWirelessGameInfoManager>();
    return gInfo.get();
}

cWirelessGameInfoManager *GetWirelessGameInfo() {
    return gInfo.get();
}

void cWirelessGameInfoManager::SetDefaults() {
    struct Row {
        int id, players;
        const char *l1, *l2, *l3, *l4;
    };
    static const Row kRows[] = {
        {1, 3, "Bardok", "Venska", "Tumbo", " "},
        {2, 3, "Player 1", "Player 2", "Player 3", " "},
        {5, 2, "Player 1", "Player 2", " ", " "},
        {6, 2, "Player 1", "Player 2", " ", " "},
        {7, 3, "Top Player", "Middle Player", "Bottom Player", " "},
        {8, 2, "Player 1", "Player 2", " ", " "},
        {10, 2, "Player 1", "Player 2", " ", " "},
        {11, 2, "Player 1", "Player 2", " ", " "},
        {12, 2, "Player 1", "Player 2", " ", " "},
        {14, 4, "Warrior", "Valkyrie", "Wizard", "Elf"},
        {15, 2, "Player 1", "Player 2", " ", " "},
        {16, 2, "Player 1", "Player 2", " ", " "},
        {17, 2, "Player 1", "Player 2", " ", " "},
        {18, 2, "Player 1", "Player 2", " ", " "},
        {19, 2, "Player 1", "Player 2", " ", " "},
        {20, 2, "Player 1", "Player 2", " ", " "},
    };
    for (const Row &r : kRows)
        SetGameInfo(r.id, r.players, r.l1, r.l2, r.l3, r.l4);
    // Session fields here differ from the zeros that ClearHeader sets.
    localPeerIndex = 16;
    for (int i = 0; i < 4; ++i) {
        inUse[i] = 0;
        slot[i] = 4;
    }
}

// Only ids 1 to 23 are stored, so entry 0 stays empty.
void cWirelessGameInfoManager::SetGameInfo(int id, int playerCount, const char *label1, const char *label2,
                                           const char *label3, const char *label4) {
    if (id < 1 || id >= kGames)
        return;
    sWirelessGameEntry &e = entries[id];
    e.playerCount = playerCount;
    storeLabel(e.labels[0], label1);
    storeLabel(e.labels[1], label2);
    storeLabel(e.labels[2], label3);
    storeLabel(e.labels[3], label4);
}

// Any id outside 0 to 23 returns a shared empty entry with player count 0.
const sWirelessGameEntry &cWirelessGameInfoManager::GetGameInfo(int id) const {
    return id >= 0 && id < kGames ? entries[id] : kEmptyEntry;
}

void cWirelessGameInfoManager::ClearHeader() {
    peerCount = 0;
    std::memset(inUse, 0, sizeof inUse);
    std::memset(slot, 0, sizeof slot);
    localPeerIndex = 0;
    mLocalControllerPort = 0;
    currentGame = 0;
    std::memset(playerNames, 0, sizeof playerNames);
}
