// Files and the disc drive of the console, on host directories.
//
// Console paths map under the roots of hostOptions(): "disc0:/PSP_GAME/USRDIR/X" under the disc root,
// "host0:X" under the host root (with "\" read as "/", and names found whatever their letters' case, as
// on the development host), "ms0:/X" under the Memory Stick root. A path that
// would leave its root (a ".." component) or names another device is refused with a log line.
//
// Errors are negative results. A missing file is a permanent error: it will not appear by waiting, so the
// caller fails at once. Transient errors (interrupted or failing reads of the medium) are worth a bounded
// retry; tests can inject them.
//
// Asynchronous seeks and reads run one at a time per descriptor. Their completion is reported through the
// callback given with hostIoSetAsyncCallback (argument: the descriptor), which the kernel model runs when
// its owner thread checks callbacks. With a latency set for tests, an operation completes at the first
// vertical blank at or after its start time plus the latency; without one, at the next scheduler switch.
#pragma once

#include <cstdint>
#include <string>

#include "Scheduler.h"

namespace host {

enum : int {
    kIoErrNotFound = -2,   // no such file: permanent
    kIoErrBadPath = -3,    // unknown device or a path that leaves its root: permanent
    kIoErrTransient = -5,  // the medium failed this time: retry
    kIoErrBadFd = -9,      // not an open descriptor
    kIoErrBusy = -16,      // an asynchronous operation is still running on the descriptor
    kIoErrInvalid = -22,   // bad argument (negative length, no buffer)
    kIoErrTooMany = -24,   // no free descriptor
};

// True for the errors a retry may cure.
inline bool hostIoIsTransient(int error) { return error == kIoErrTransient; }

// Maps a console path to its host path. False (and a log line) for unknown devices and escaping paths.
bool hostMapPath(const std::string &consolePath, std::string &hostPath);

// Synchronous operations.
int hostIoOpen(const char *consolePath);      // read-only; a descriptor >= 0 or an error
int hostIoRead(int fd, void *buffer, int length); // bytes read (0 at the end) or an error
int64_t hostIoSeek(int fd, int64_t offset);   // from the start of the file; the new position or an error
int hostIoClose(int fd);
int64_t hostIoSize(int fd);                  // bytes in the file, or an error

// Asynchronous operations; each returns 0 when started or an error.
int hostIoSetAsyncCallback(int fd, CallbackId callback);
int hostIoSeekAsync(int fd, int64_t offset);
int hostIoReadAsync(int fd, void *buffer, int length);
// Collects the result of the last asynchronous operation: 0 with *result set (the position for a seek,
// the bytes read for a read, or an error), 1 while it still runs, or an error when none was started.
int hostIoPollAsync(int fd, int64_t *result);
// As hostIoPollAsync, but blocks until the operation has completed.
int hostIoWaitAsync(int fd, int64_t *result);

// Test settings.
void hostIoSetAsyncLatency(uint64_t microseconds);
void hostIoInjectTransientFaults(int count); // the next `count` operations fail with kIoErrTransient
int hostIoOpenCount();                       // descriptors open now (leak checks)

// The disc drive. State bits as the console reports them.
enum : uint32_t {
    kDriveNoDisc = 0x01,
    kDriveDiscPresent = 0x02,
    kDriveChanged = 0x04,
    kDriveInitializing = 0x08,
    kDriveInitialized = 0x10,
    kDriveReady = 0x20,
};
uint32_t hostDriveState();
int hostDriveActivate(); // "disc0:" is assigned to the drive; 0 on success
// Waits until the drive reports ready, running the caller's callbacks meanwhile. False after the timeout
// (microseconds, 0 = none).
bool hostDriveWaitReady(uint64_t timeoutMicroseconds);
// The registered callback is notified with the new state at every change (-1 = none).
void hostDriveSetCallback(CallbackId callback);
// Scripts and tests: disc out / in, and a drive that is present but not (yet) ready.
void hostDriveSetDiscPresent(bool present);
void hostDriveSetReady(bool ready);

} // namespace host
