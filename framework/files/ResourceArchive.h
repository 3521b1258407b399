// The resource archive (".SR"): a text directory of fixed-width records followed by the data of all
// entries. One archive is open per process; its entries are opened by name through small integer
// handles (0..659, -1 = none) and read like files, directly or asynchronously.
#pragma once

#include <cstdint>

struct PlatformFileRequest;

constexpr int kSrHandleCount = 660;

// One directory record after parsing.
struct sSrEntry {
    int32_t offset = 0; // absolute offset of the data in the archive file
    int32_t size = 0;
    const char *name = nullptr; // inside the directory buffer, NUL-terminated
    int32_t channels = 0;
    int32_t samplesPerSecond = 0;
    int32_t bitsPerSample = 0;
};

struct sSrHandle {
    int32_t offset = -1; // -1: free
    int32_t size = 0;
    int32_t position = 0;
    const sSrEntry *entry = nullptr;
};

// Returns the entry count, or -1 when the archive is missing or malformed (with a log line).
int srOpenArchive(const char *name);
void srCloseArchive();
// The name of the archive opened last ("" when none), for messages about its entries.
const char *srArchiveName();
int srOpen(const char *name);
int srClose(int handle);
int srRead(int handle, void *buffer, int length);
// Allocates (std::malloc; the caller frees with std::free) a buffer of the entry's size and reads the
// entry from the current position into it.
int srReadAll(int handle, uint8_t **buffer, int32_t *size);
int srReadItems(void *buffer, int itemSize, int itemCount, int handle);
int srReadAsyncRequest(int handle, void *buffer, int length, PlatformFileRequest **request, int noWait);
int srReadAsync(int handle, void *buffer, int length, int noWait);
int srIsRequestDone(int handle, PlatformFileRequest *request);
int srPollAsync(int handle);
void srSetAsyncMode(int on);
int srSeek(int handle, int offset, int mode);
int srSeek64(int handle, int64_t offset, int mode);
int srSize(int handle);
int srTell(int handle);
int srGetSoundInfo(int handle, int *channels, int *samplesPerSecond, int *bitsPerSample, int *audioKind);
sSrHandle *srGetHandle(int index); // null outside 0..659

int parseDecimal(const char *text, int *consumed);
int srCompareNames(const char *entryName, const char *wantedName);
