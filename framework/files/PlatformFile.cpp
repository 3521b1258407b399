// Platform file layer: disc files by bare name, synchronous reads and a queue of asynchronous requests.
//
// The console's drive fails temporarily (spin-up, cover, wake-up), so every operation waits for the drive
// and retries. A retry only helps a transient fault: a file that is not there fails at once, and a fault
// that persists is given up after kPlatformFileRetries attempts with a log line naming the file.
#include "PlatformFile.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "framework/flow/PSPFramework.h"
#include "host/Files.h"
#include "host/Log.h"
#include "host/Power.h"
#include "host/Scheduler.h"

namespace {

// Every file handed out is one of these slots; a descriptor below 0 marks a slot as free.
PlatformFileSlot gSlots[kPlatformFileSlots];
// This is the one file whose request queue the asynchronous path is serving. Requests for any
// other file are refused while it is set.
PlatformFileSlot *gServed = nullptr;
host::CallbackId gAsyncCallback = -1;
// This is the thread that created the callback. Only on this thread does a poll let the host run
// callbacks; other threads call the handler directly.
host::ThreadId gCallbackOwner = host::kNoThread;
bool gInitialised = false;

bool isOpen(const PlatformFileSlot *file) {
    return file && file >= gSlots && file < gSlots + kPlatformFileSlots && file->descriptor >= 0;
}

// Outside a framework thread nothing can run callbacks or sleep; the layer then polls instead.
bool onFrameworkThread() { return host::hostThreadSelf() != host::kNoThread; }

// Off a framework thread, this returns at once instead of sleeping, so waits there turn into
// polling loops.
void pause(uint64_t microseconds) {
    if (onFrameworkThread())
        host::hostDelay(microseconds);
}

// Starts the seek of the request at the head of the served file's queue.
int startSeek(PlatformFileSlot *file) {
    // A transient failure is retried at once, after waiting for the drive. Each attempt counts
    // against the request's retries, so the request fails after kPlatformFileRetries attempts, or
    // when noWait forbids waiting for a drive that is not ready.
    PlatformFileRequest &request = file->requests[file->head];
    for (;;) {
        int result = host::hostIoSeekAsync(file->descriptor, request.offset);
        if (result >= 0)
            return result;
        std::printf("sceIoLseekAsync: failed %d \n", result);
        if (!host::hostIoIsTransient(result) || ++request.retries >= kPlatformFileRetries ||
            !platfileWaitDiscReady(request.noWait)) {
            // The request ends here: its buffer stays zero-filled and nothing was read.
            request.failed = 1;
            request.active = 0;
            request.bytesRead = 0;
            host::hostLog("*** platfileReadAsync: seek in %s failed (%d)\n", file->path, result);
            return 0;
        }
    }
}

// A read that cannot start ends its request here. Retries of a started read are counted only in
// async_callback.
void startRead(PlatformFileSlot *file, PlatformFileRequest &request) {
    int result = host::hostIoReadAsync(file->descriptor, request.buffer, request.length);
    if (result < 0) {
        request.failed = 1;
        request.active = 0;
        request.bytesRead = 0;
        host::hostLog("*** platfileReadAsync: read of %s failed (%d)\n", file->path, result);
    }
}

} // namespace

// On host media the name is kept as given, after a backslash. On the disc, lowercase ASCII letters
// become uppercase, so "title.bin" becomes disc0:/PSP_GAME/USRDIR/classic/TITLE.BIN. A name too
// long for `size` is cut short but still terminated.
void platfileBuildPath(const char *name, char *path, int size) {
    if (IsHostMedia()) {
        std::snprintf(path, size, "host0:classic\\%s", name);
        return;
    }
    int n = std::snprintf(path, size, "disc0:/PSP_GAME/USRDIR/classic/");
    for (const char *c = name; *c && n < size - 1; ++c)
        path[n++] = (*c >= 'a' && *c <= 'z') ? char(*c - 'a' + 'A') : *c;
    if (n < size)
        path[n] = 0;
}

// Each open and poll calls this, so only the first call creates the callback and fixes its owning
// thread.
void platfileInit() {
    if (gInitialised)
        return;
    for (PlatformFileSlot &slot : gSlots)
        slot.descriptor = -1;
    gServed = nullptr;
    gAsyncCallback = host::hostCallbackCreate("Async file I/O", async_callback);
    gCallbackOwner = host::hostThreadSelf();
    gInitialised = true;
}

int platfileWaitDiscReady(int noWait) {
    // Returns 0 only when noWait is set and the drive is not ready; otherwise it returns 1, after
    // waiting if needed.
    if (IsHostMedia() || (host::hostDriveState() & host::kDriveReady))
        return 1;
    if (noWait)
        return 0;
    // The unit must not suspend in the middle of a disc wait.
    host::hostPowerLock();
    // Each round waits up to 100 ms for the drive. Off a framework thread a single round is made.
    while (!host::hostDriveWaitReady(100000)) {
        std::printf("UMD not ready, waiting...\n");
        pause(100);
        if (!onFrameworkThread())
            break; // nothing can change the drive while this thread waits outside the kernel model
    }
    host::hostPowerUnlock();
    return 1;
}

PlatformFileSlot *platfileOpen(const char *name, int /*flag*/) {
    platfileInit();
    if (!name)
        return nullptr;
    char path[128];
    platfileBuildPath(name, path, sizeof path);
    PlatformFileSlot *slot = nullptr;
    for (PlatformFileSlot &candidate : gSlots)
        if (candidate.descriptor < 0) {
            slot = &candidate;
            break;
        }
    if (!slot) {
        host::hostLog("*** platfileOpen: Could not open %s: all %d files are open\n", path, kPlatformFileSlots);
        return nullptr;
    }
    int fd = -1;
    // A missing file fails at once. A transient fault is tried again after a 1 ms pause, up to
    // kPlatformFileRetries attempts in all.
    for (int attempt = 0;; ++attempt) {
        platfileWaitDiscReady(0);
        fd = host::hostIoOpen(path);
        if (fd >= 0)
            break;
        if (!host::hostIoIsTransient(fd)) {
            host::hostLog("*** platfileOpen: Could not open %s: no such file\n", path);
            return nullptr;
        }
        if (attempt + 1 >= kPlatformFileRetries) {
            host::hostLog("*** platfileOpen: Could not open %s after %d retries\n", path, attempt + 1);
            host::hostLog("*** platfileOpen: Halting\n");
            return nullptr;
        }
        pause(1000);
    }
    *slot = PlatformFileSlot{};
    slot->descriptor = fd;
    std::snprintf(slot->path, sizeof slot->path, "%s", path);
    host::hostIoSetAsyncCallback(fd, gAsyncCallback);
    return slot;
}

int platfileRead(PlatformFileSlot *file, void *buffer, int length) {
    if (!isOpen(file))
        return -1;
    // Queued asynchronous requests move the same descriptor's position, so they must finish before
    // a synchronous read or seek.
    platfileWaitAsync(file);
    for (int attempt = 0;; ++attempt) {
        platfileWaitDiscReady(0);
        int n = host::hostIoRead(file->descriptor, buffer, length);
        if (n >= 0) {
            file->position += n;
            return n;
        }
        if (!host::hostIoIsTransient(n) || attempt + 1 >= kPlatformFileRetries) {
            host::hostLog("*** platfileRead: Could not read %s after %d retries\n", file->path, attempt + 1);
            host::hostLog("*** platfileRead: Halting\n");
            return -1;
        }
        pause(1000);
    }
}

int platfileSeek(PlatformFileSlot *file, int offset) {
    if (!isOpen(file))
        return -1;
    platfileWaitAsync(file);
    for (int attempt = 0;; ++attempt) {
        platfileWaitDiscReady(0);
        int64_t result = host::hostIoSeek(file->descriptor, offset);
        if (result >= 0) {
            file->position = static_cast<int32_t>(result);
            return file->position;
        }
        if (!host::hostIoIsTransient(static_cast<int>(result)) || attempt + 1 >= kPlatformFileRetries) {
            host::hostLog("*** platfileSeek: Seek in %s failed after %d retries\n", file->path, attempt + 1);
            host::hostLog("*** platfileSeek: Halting\n");
            return -1;
        }
        pause(1000);
    }
}

int platfileSize(PlatformFileSlot *file) {
    if (!isOpen(file))
        return -1;
    int64_t size = host::hostIoSize(file->descriptor);
    // Sizes that are negative or beyond 31 bits both read as -1.
    return size < 0 || size > INT32_MAX ? -1 : static_cast<int>(size);
}

void platfileClose(PlatformFileSlot *file) {
    if (gFramework)
        gFramework->DebugPrintf("platfileClose: Closing file...\n");
    if (!isOpen(file))
        return;
    for (int attempt = 0;; ++attempt) {
        platfileWaitDiscReady(0);
        int result = host::hostIoClose(file->descriptor);
        if (result >= 0 || !host::hostIoIsTransient(result))
            break;
        if (attempt + 1 >= kPlatformFileRetries) {
            host::hostLog("*** platfileClose: Unable to close %s after %d retries\n", file->path, attempt + 1);
            break;
        }
        pause(1000);
    }
    // The slot is free either way; a request still queued for it is dropped with it.
    if (gServed == file)
        gServed = nullptr;
    file->descriptor = -1;
}

int platfileReadAsync(PlatformFileSlot *file, int offset, void *buffer, int length,
                      PlatformFileRequest **request, int noWait) {
    if (request)
        *request = nullptr;
    if (!isOpen(file) || !buffer || length < 0)
        return -1;
    if (gServed && gServed != file) {
        host::hostLog("*** platfileReadAsync: Async read operation already in progress for another file\n");
        return -1;
    }
    if (file->count >= kPlatformFileRequests) {
        host::hostLog("*** platfileReadAsync: Maximum queued async file operations exceeded\n");
        return -1;
    }
    // With noWait set and the drive not ready, the caller's buffer is zero-filled and nothing is
    // queued.
    if (!platfileWaitDiscReady(noWait)) {
        std::memset(buffer, 0, static_cast<size_t>(length));
        return -1;
    }
    // The new request goes in at the ring's tail, while head is the request in progress. With 30
    // places, tail 29 wraps to 0.
    PlatformFileRequest &queued = file->requests[file->tail];
    queued = PlatformFileRequest{};
    queued.buffer = static_cast<uint8_t *>(buffer);
    queued.length = length;
    queued.offset = offset;
    queued.seekPending = 1;
    queued.readPending = 1;
    queued.active = 1;
    queued.noWait = noWait ? 1 : 0;
    file->tail = (file->tail + 1) % kPlatformFileRequests;
    file->count++;
    if (request)
        *request = &queued;
    // Only the head request is ever started. Each later one has its seek started by
    // platfileAsyncPoll once the requests before it are done.
    if (gServed == file)
        return 0; // it waits its turn
    gServed = file;
    return startSeek(file);
}

// This handles one completion of the served file's head request. A finished seek clears
// seekPending but leaves the request active, so that the poll starts the read. A finished read
// records its byte count and ends the request. A negative result is retried until the request
// reaches kPlatformFileRetries.
int async_callback(int, int) {
    PlatformFileSlot *file = gServed;
    if (!isOpen(file))
        return 0;
    PlatformFileRequest &request = file->requests[file->head];
    if (request.failed || !request.active)
        return 0;
    int64_t result = 0;
    if (host::hostIoPollAsync(file->descriptor, &result) != 0)
        return 0; // nothing finished yet
    if (request.seekPending) {
        if (result < 0) {
            if (++request.retries < kPlatformFileRetries) {
                startSeek(file);
                return 0;
            }
            request.failed = 1;
            request.active = 0;
            host::hostLog("*** async_callback: seek in %s failed after %d retries\n", file->path, request.retries);
            return 0;
        }
        request.seekPending = 0;
        file->position = static_cast<int32_t>(result);
        if (!request.readPending)
            request.active = 0;
        return 0;
    }
    if (result >= 0) {
        request.bytesRead = static_cast<int32_t>(result);
        file->position += request.bytesRead;
        request.active = 0;
    } else if (++request.retries < kPlatformFileRetries) {
        startRead(file, request); // a failed read leaves the position where the seek put it
    } else {
        request.failed = 1;
        request.active = 0;
        host::hostLog("*** async_callback: read of %s failed after %d retries\n", file->path, request.retries);
    }
    return 0;
}

int platfileAsyncPoll(PlatformFileSlot *file) {
    platfileInit();
    // The host runs callbacks only on the thread that created them, so every other thread calls
    // the handler itself.
    if (onFrameworkThread() && gCallbackOwner == host::hostThreadSelf())
        host::hostCheckCallbacks();
    else
        async_callback(1, 0); // no kernel model runs our callback on this thread: collect completions here
    if (!isOpen(file) || file != gServed)
        return 1;
    PlatformFileRequest &request = file->requests[file->head];
    // The read is started here, after the callback has recorded the end of the seek.
    if (request.active) {
        if (!request.seekPending && request.readPending) {
            request.readPending = 0;
            startRead(file, request);
        }
        return 0;
    }
    // The finished head request leaves the ring. If the next one is active, its seek is started
    // and the file stays served; otherwise the queue is released.
    file->head = (file->head + 1) % kPlatformFileRequests;
    file->count--;
    if (file->count <= 0 || !file->requests[file->head].active) {
        gServed = nullptr;
        return 1;
    }
    startSeek(file);
    return 0;
}

int platfileIsRequestDone(PlatformFileSlot *file, PlatformFileRequest *request) {
    if (!request)
        return -1;
    if (platfileAsyncPoll(file))
        return 1;
    // A poll that finds the queue drained reports every request as done; otherwise the request's
    // own active flag decides.
    return request->active ? 0 : 1;
}

void platfileWaitAsync(PlatformFileSlot *file) {
    // Off a framework thread, pause does not sleep, so this loop keeps polling until the queue
    // drains.
    while (!platfileAsyncPoll(file))
        pause(10);
}

void platfileCancelAsync(PlatformFileSlot *) {}

// Open descriptors are closed directly, without retries. The callback is deleted only if an init
// created it.
void platfileResetForTest() {
    for (PlatformFileSlot &slot : gSlots) {
        if (slot.descriptor >= 0)
            host::hostIoClose(slot.descriptor);
        slot = PlatformFileSlot{};
    }
    gServed = nullptr;
    if (gInitialised)
        host::hostCallbackDelete(gAsyncCallback);
    gAsyncCallback = -1;
    gCallbackOwner = host::kNoThread;
    gInitialised = false;
}
