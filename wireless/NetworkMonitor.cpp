// Watching a running wireless session and telling the player about it.
#include <cstdio>
#include <cstring>

#include "framework/flow/Framework.h"
#include "framework/video/Layer.h"
#include "host/Log.h"
#include "AdhocLayer.h"
#include "NetworkManager.h"
#include "WirelessEvents.h"
#include "WirelessGameInfo.h"

// Shuts the network library down through the injected hook, or the ad-hoc layer when none is set,
// then raises 0x2000000 carrying the text.
void cNetworkManager::Failure(const char *text) {
    if (netTerm)
        netTerm();
    else
        adhocNetTerm();
    wlRaiseEvent(0x2000000, 0, text);
}

// Each failure below also sets stoppedByError, which makes every later call return at the top, so
// Failure is raised once. It also stops Update from running tasks.
void cNetworkManager::MonitorConnection() {
    if (stoppedByError) {
        host::hostLog("Network monitoring Stopped due to Error!\n");
        return;
    }
    uint64_t now = Now();
    switch (connectionState) {
    case kConnWaiting:
        // The timer starts only on entry from group-created or client-joining; setting
        // previousState to Waiting keeps it from restarting on later calls.
        if (previousState == kConnGroupCreated || previousState == kConnClientJoining) {
            waitingTimer[0] = waitingTimer[1] = now;
            host::hostLog(previousState == kConnGroupCreated
                              ? "Waiting for other player timer started, came from Creating group!\n"
                              : "Waiting for other player timer started, came from Joining group!\n");
            previousState = kConnWaiting;
        }
        if (previousState == kConnWaiting) {
            waitingTimer[1] = now;
            uint64_t waited = now - waitingTimer[0];
            // With the limits in microseconds, the waiting message appears after 4 s and the
            // session fails after 9.6 s.
            if (waited > kWaitingMessageUs)
                gNetworkMessage |= 0x200;
            if (waited > kConnectTimeoutUs) {
                SetConnectionState(kConnFailed);
                stoppedByError = 1;
                host::hostLog("Someone failed to join!\n");
                Failure("One or more players failed to connect to the Wireless game session. Returning to "
                        "the Main "
                        "Menu.");
            }
        }
        break;
    case kConnClientFinding:
    case kConnClientJoining:
        // Joining has no time limit of its own: the host-finding limit covers both steps.
        if (connectionState == kConnClientFinding && previousState == kConnNone) {
            hostFindingTimer[0] = hostFindingTimer[1] = now;
            previousState = kConnClientFinding;
        }
        if (previousState == kConnClientFinding) {
            hostFindingTimer[1] = now;
            if (now - hostFindingTimer[0] > kConnectTimeoutUs) {
                SetConnectionState(kConnFailed);
                stoppedByError = 1;
                host::hostLog("Client failed to find host");
                QueueTask(kTaskRestart, nullptr);
                Failure("Unable to connect to host for Wireless session. Returning to the Main Menu.");
            }
        }
        break;
    case kConnFailed:
        // The previous state tells a host that failed to create from a client that failed to find
        // or join.
        if (previousState == kConnHostCreating || previousState == kConnGroupCreated) {
            stoppedByError = 1;
            Failure("Unable to Initialize Network,Wireless Session Aborted. Returning to Main Menu.");
        } else if (previousState == kConnClientFinding || previousState == kConnClientJoining) {
            // A failed scan or join of the host's group ends the session at once instead of leaving the
            // Press START screen waiting.
            stoppedByError = 1;
            Failure("Unable to connect to host for Wireless session. Returning to the Main Menu.");
        }
        break;
    default:
        break;
    }
}

// The stored copy is cut to 127 characters. Setting messageFrames to 0 starts the hide count kept
// by CheckConnection.
void cNetworkManager::ShowMessage(const char *text) {
    std::snprintf(shownMessage, sizeof shownMessage, "%s", text);
    if (messageLayer) {
        messageLayer->ClearText();
        messageLayer->PrintText(text);
        messageLayer->visible = 1;
    }
    messageFrames = 0;
}

// A positive n reports a player who left and a negative one a player not responding; only peers 1
// to 3 have messages, and names are cut to 15 characters.
void cNetworkManager::ShowPlayerMessage(int n) {
    int peer = n < 0 ? -n : n;
    if (peer < 1 || peer > 3)
        return;
    char name[16] = {};
    std::memcpy(name, playerNames[peer], 15);
    char text[64];
    std::snprintf(text, sizeof text, n > 0 ? "%s has left the game." : "%s is not responding.", name);
    host::hostLog("%s\n", text);
    ShowMessage(text);
}

void cNetworkManager::FillPlayerNames() {
    const sLobbyState &snapshot = lobby->startSnapshot;
    for (int i = 0; i < 4; ++i) {
        if (snapshot.PeerEmpty(i))
            continue;
        // A peer with no player slot gets a fixed placeholder name instead of a looked-up
        // nickname.
        if ((snapshot.SlotByte(i) & 0x0f) == 4)
            std::snprintf(playerNames[i], sizeof playerNames[i], "UnknownPSP");
        else
            lobby->link.LookupNickname(snapshot.Mac(i), playerNames[i]);
        host::hostLog("slot:%d name:%s\n", i, playerNames[i]);
    }
}

void cNetworkManager::CheckConnection() {
    bool wlanOn = adhocWlanSwitchOn();
    // Without lock-step, the session is lost when any peer's last receive time trails the latest
    // receive by more than kConnectTimeoutUs. For example, 10,000,000 against 20,000,000 trails by
    // 10 s and disconnects. Zero entries are ignored.
    if (!lockstep) {
        for (uint64_t received : peerReceiveTimes) {
            if (received == 0 || lastReceiveTime <= received ||
                lastReceiveTime - received <= kConnectTimeoutUs)
                continue;
            if (disconnect)
                disconnect("You have been disconnected from your Wireless game session. Returning to the "
                           "Main Menu.");
            return;
        }
        return;
    }
    // A shown message is hidden once the counter passes 600, that is, on the 602nd call after
    // ShowMessage.
    if (messageFrames >= 0) {
        if (messageFrames > 600) {
            messageFrames = -1;
            if (messageLayer)
                messageLayer->visible = 0;
        } else {
            ++messageFrames;
        }
    }
    uint32_t word = gNetworkMessage;
    if (word == 0)
        return;
    host::hostLog("gNetworkMessage: %d \n", int(word));
    // At most one message per call, lower bits first. Lost-host ends the session, while each
    // player-left bit is cleared as it is shown, so several departures appear on successive calls.
    if (word & 0x1) {
        if (disconnect)
            disconnect(
                wlanOn
                    ? "You have lost connection to the host, your Wireless game session is over. Returning "
                      "to the Main Menu."
                    : "The WLAN switch has been switched OFF.  You have lost connection to the host, your "
                      "Wireless game session is over.  Returning to the Main Menu.");
        return;
    }
    for (int s = 1; s <= 3; ++s) {
        if (word & (0x1u << s)) {
            gNetworkMessage &= ~(0x1u << s);
            ShowPlayerMessage(s);
            return;
        }
    }
    if (word & 0x10) {
        // All-left clears the whole word, dropping any other pending messages.
        gNetworkMessage = 0;
        ShowMessage(wlanOn ? "All the other players have left the game."
                           : "The WLAN switch has been switched OFF.  All other players have left the game.");
        return;
    }
    // This bit and the ones below are not cleared here, so the message is shown again on each call
    // while the bit stays set.
    if (word & 0x20) {
        ShowMessage("The host is not responding.");
        return;
    }
    for (int s = 1; s <= 3; ++s) {
        if (word & (0x20u << s)) {
            ShowPlayerMessage(-s);
            return;
        }
    }
    if (word & 0x200)
        ShowMessage("Waiting for other players...");
}
