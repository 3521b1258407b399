// The lowest file layer of a module: read-only files of the game disc (or of the development host),
// opened by bare file name, read synchronously or through a small queue of asynchronous seek-and-read
// requests whose completions arrive through the "Async file I/O" callback.
#pragma once

#include <cstdint>

constexpr int kPlatformFileSlots = 30;
constexpr int kPlatformFileRequests = 30;
// Attempts a transient fault gets before the operation is given up (a missing file gets none).
constexpr int kPlatformFileRetries = 8;

struct PlatformFileRequest {
    uint8_t *buffer = nullptr;
    int32_t length = 0;
    int32_t bytesRead = 0;
    int32_t offset = 0;
    uint8_t seekPending = 0;
    uint8_t readPending = 0;
    uint8_t active = 0;
    uint8_t failed = 0;
    uint8_t noWait = 0;
    int32_t retries = 0; // failed starts and results of this request so far
};

struct PlatformFileSlot {
    PlatformFileRequest requests[kPlatformFileRequests];
    int32_t descriptor = -1;
    int32_t position = 0;
    int32_t head = 0;
    int32_t tail = 0;
    int32_t count = 0;
    char path[128] = {}; // for the log lines of failures
};

void platfileInit();
int platfileWaitDiscReady(int noWait);
// Opens a file of the start-up medium; null when it does not exist or cannot be read (with a log line).
PlatformFileSlot *platfileOpen(const char *name, int flag);
int platfileRead(PlatformFileSlot *file, void *buffer, int length);
int platfileSeek(PlatformFileSlot *file, int offset);
void platfileClose(PlatformFileSlot *file);
// Bytes in the file (-1 for no file): lets readers check offsets taken from the file against its end.
int platfileSize(PlatformFileSlot *file);
int platfileReadAsync(PlatformFileSlot *file, int offset, void *buffer, int length,
                      PlatformFileRequest **request, int noWait);
int platfileAsyncPoll(PlatformFileSlot *file);
int platfileIsRequestDone(PlatformFileSlot *file, PlatformFileRequest *request);
void platfileWaitAsync(PlatformFileSlot *file);
void platfileCancelAsync(PlatformFileSlot *file);
int async_callback(int count, int arg);

// Builds the console path of a file name for the start-up medium.
void platfileBuildPath(const char *name, char *path, int size);
// Tests: closes every slot and forgets the callback, so that the next operation starts afresh on the
// calling thread.
void platfileResetForTest();
