// Controller samples turned into the framework's pad records: the conversion of one sample, the stick's
// direction bits, and the seams the wireless input exchange fills.
#pragma once

#include <cstdint>

// One controller sample as the console's controller gives it (its own button bits).
struct ControllerSample {
    uint32_t buttons = 0;
    int x = 128, y = 128;
};

// Mask of the eight action slots (cross, circle, triangle, square, two unused, L, R).
constexpr uint32_t kActionSlotBits = ~0xfc03ffffu;
constexpr uint32_t kActionSlot0 = 0x40000;
// Set alone in a pad word when the player was dropped from wireless play.
constexpr uint32_t kDroppedPlayerMark = 0x40000000;

// Stick direction bits of (x, y), 0..255 with 128 the centre; 0 inside the dead zone.
uint32_t padAnalogDirections(int x, int y);
// One sample to framework bits; stick values 103..153 read as 128, each axis separately.
void padConvertButtons(uint32_t buttons, int x, int y, uint32_t *mask, int *outX, int *outY);
// The local input sent to wireless peers: converted, then remapped with port 0's configuration.
uint32_t padConvertAndRemap(uint32_t buttons, int x, int y, int *outX, int *outY);

struct sPadState;
// A converted sample on a pad record: connected, raw buttons and stick 0.
void padStoreSample(sPadState &record, const ControllerSample &sample);
// The local pad record: last frame's converted buttons move to its raw word, the new ones come in.
void padUpdateLocal(sPadState &local, const ControllerSample &sample);
// Every record disconnected with its stick centred.
void padDisconnectAll(sPadState *records, int count);
// While an in-game menu is open the local controller drives the free-pads record and the peers get
// neutral input: the sample to send is cleared. Otherwise the record is cleared.
void padRouteToMenu(sPadState &menuPad, bool menuOpen, ControllerSample &sample);

// Bit (1 << p) for each connected port p of 0..3 of the framework's records.
uint32_t GetConnectedPadMask();

// ---- Wireless seams ----
// The network manager, the slot table and the transports of wireless play provide these.
struct sWirelessSlot {
    int32_t state = 0; // 1: the slot's console plays
    int32_t port = -1;
};
bool fwNetworkConnectedToGame(); // the network manager's mConnectedToGame
void fwNetworkCheckConnection(); // once per read, as the network manager wants
void fwWirelessSlotTable(int32_t *localPort, sWirelessSlot slots[4]);
// The 620-byte transport: hands over the local 10-byte record, receives pending packets; returns true
// when every active slot's record of the current frame is there (copied into `records`, indexed by port).
bool fwTransportExchange(int32_t localPort, const uint8_t local[10], uint8_t records[4][10]);
void fwTransportAdvanceFrame();
// The lock-step exchange's local-pad update: converts the sample into the framework's local pad record.
void fwLockstepUpdateLocalPad(const ControllerSample &sample);
