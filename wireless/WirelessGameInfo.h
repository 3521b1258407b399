// Per game: how many consoles play it wirelessly and how its player slots are labelled; for the current
// session: which peers are present, which player slot each holds, which one is this console, the names.
#pragma once

#include <cstdint>

struct sWirelessGameEntry {
    int32_t playerCount = 0;
    char labels[4][32] = {};
};

class cWirelessGameInfoManager {
public:
    static constexpr int kGames = 24;

    static cWirelessGameInfoManager *GetInstance();
    virtual ~cWirelessGameInfoManager() = default;

    void SetDefaults();
    void SetGameInfo(int id, int playerCount, const char *label1, const char *label2, const char *label3,
                     const char *label4);
    // An id outside the table gives an empty entry (player count 0).
    const sWirelessGameEntry &GetGameInfo(int id) const;
    void ClearHeader();
    void ResetSession() { currentGame = -1; }

    // Session part.
    int32_t peerCount = 0;
    int32_t inUse[4] = {};
    int32_t slot[4] = {};
    int32_t localPeerIndex = 0;
    int32_t mLocalControllerPort = 0;
    int32_t currentGame = 0;
    char playerNames[4][128] = {};

    sWirelessGameEntry entries[kGames];
};

cWirelessGameInfoManager *GetWirelessGameInfo(); // null until made
