// The ad-hoc networking layer: start-up and teardown of the networking libraries, group create, scan and
// join as polled state machines, and the one datagram socket on port 1. Every platform result is turned
// into a result code the callers understand. One session per module: free functions over module state.
#pragma once

#include <cstddef>
#include <cstdint>

// Mapped result codes.
constexpr uint32_t kAdhocInProgress = 0x10000001;
constexpr uint32_t kAdhocScanning = 0x10000002;
constexpr uint32_t kAdhocNoGroups = 0x10000003;
constexpr uint32_t kAdhocNothingWaiting = 0x10000004;
constexpr uint32_t kAdhocMappedError = 0x10000005;
constexpr uint32_t kAdhocWlanOffCode = 0x10000006;

constexpr int kAdhocScanStride = 28;

int adhocInit(uint32_t *result);
int adhocCreateGroup(const char name[8], uint32_t *result);
int adhocScanGroups(const char **list, int *stride, int *count, uint32_t *result);
int adhocJoinGroup(int index, uint32_t *result);
int adhocTerm(uint32_t *result);
int adhocSend(const uint8_t destination[6], const void *data, size_t length, uint32_t *result);
int adhocBroadcast(const void *data, size_t length, uint32_t *result);
int adhocReceive(void *data, size_t *length, uint8_t source[6], uint32_t *result);
void adhocSetReceiveTimeout(uint32_t microseconds);
void adhocSetReceiveNonBlocking();
int adhocGetLocalMac(uint8_t mac[6], uint32_t *result);
void adhocGetNickname(char out[128]);
uint32_t adhocGetLastRawError();
void adhocNetTerm();
// Peer nickname through the ad-hoc control (raw result: 0, 0x80410716 unknown, ...).
uint32_t adhocGetNameByAddr(const uint8_t mac[6], char name[128]);
bool adhocWlanSwitchOn(); // sceWlanGetSwitchState() == 1

// Test hooks: the initialisation stage reached, and a stage to fail at (0 = none).
int adhocGetStage();
void adhocFailAtStageForTest(int stage);
