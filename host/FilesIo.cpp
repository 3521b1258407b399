// Descriptors, synchronous and asynchronous reads of host files.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Clock.h"
#include "Files.h"

namespace host {
namespace {

// A descriptor is an index into gTable, so at most 64 files are open at once; a slot is free while
// its fd is -1.
constexpr int kMaxDescriptors = 64;

struct AsyncOp {
    enum Kind { kNone, kSeek, kRead } kind = kNone;
    int64_t offset = 0;
    void *buffer = nullptr;
    int length = 0;
    // Once set, result holds until hostIoPollAsync or hostIoWaitAsync collects it and resets kind
    // to kNone.
    bool done = false;
    int64_t result = 0;
    // Clock time in microseconds from which a delayed operation may complete: its start time plus
    // the latency.
    uint64_t due = 0;
    uint32_t serial = 0; // tells a completion of this operation from one of a closed descriptor's
};

struct Descriptor {
    int fd = -1;
    int64_t position = 0;
    bool hasCallback = false;
    CallbackId callback = 0;
    AsyncOp op;
};

std::mutex gMutex;
Descriptor gTable[kMaxDescriptors];
// Bumped for each started asynchronous operation.
uint32_t gSerial = 0;
uint64_t gLatency = 0;
int gFaults = 0;
// Id of the vertical-blank hook, added on the first delayed operation; -1 until then.
int gLatencyHook = -1;

// Open, read, seek, close and asynchronous completion each consume one pending fault, and that
// call then fails instead of doing its work.
bool takeFault() {
    if (gFaults <= 0)
        return false;
    --gFaults;
    return true;
}

// Splits errno into permanent and retryable errors. Missing, unreadable or malformed paths count
// as not found, descriptor exhaustion is kIoErrTooMany, and anything else may pass on a retry.
int errorFromErrno(int e) {
    switch (e) {
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case EACCES:
    case EPERM:
    case ENAMETOOLONG:
    case ELOOP:
        return kIoErrNotFound;
    case EMFILE:
    case ENFILE:
        return kIoErrTooMany;
    default:
        return kIoErrTransient; // EIO, EINTR, EAGAIN: the medium may answer next time
    }
}

Descriptor *lookUp(int d) {
    if (d < 0 || d >= kMaxDescriptors || gTable[d].fd < 0)
        return nullptr;
    return &gTable[d];
}

// Reads up to `length` bytes at `offset`; short only at the end of the file.
int64_t readAt(int fd, void *buffer, int length, int64_t offset) {
    int64_t total = 0;
    // pread may return fewer bytes than asked. The loop reads on until length is reached, a 0
    // marks the end of the file, or an error occurs. It leaves the host file offset alone; the
    // descriptor's position tracks progress instead.
    while (total < length) {
        ssize_t n = ::pread(fd, static_cast<uint8_t *>(buffer) + total, length - total, offset + total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errorFromErrno(errno);
        }
        if (n == 0)
            break;
        total += n;
    }
    return total;
}

// Runs the operation the descriptor started, then reports it. Scheduler side (or inline without one).
void complete(int d, uint32_t serial) {
    bool notify = false;
    CallbackId callback = 0;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        Descriptor *desc = lookUp(d);
        // Stale completions are ignored. For example, a read started as serial 7 in a slot that
        // was then closed and reopened for serial 8 finds 8 here and returns.
        if (!desc || desc->op.serial != serial || desc->op.done || desc->op.kind == AsyncOp::kNone)
            return;
        AsyncOp &op = desc->op;
        if (takeFault()) {
            op.result = kIoErrTransient;
        } else if (op.kind == AsyncOp::kSeek) {
            desc->position = op.offset;
            op.result = op.offset;
        } else {
            // The read happens here, at completion, from the position current at that moment.
            op.result = readAt(desc->fd, op.buffer, op.length, desc->position);
            if (op.result > 0)
                desc->position += op.result;
        }
        op.done = true;
        notify = desc->hasCallback;
        callback = desc->callback;
    }
    // Notified after the lock is released.
    if (notify)
        hostCallbackNotify(callback, d);
}

// Completes, in start order, every delayed operation that is due by this vertical blank.
void completeDue(uint32_t) {
    // Sorted by serial, which rises in start order, so operations due at the same vertical blank
    // complete in the order they began. An operation also posted to the scheduler may be collected
    // here; whichever completion runs second finds it done and returns.
    std::vector<std::pair<uint64_t, std::pair<int, uint32_t>>> due;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        const uint64_t now = hostTimeUs();
        for (int d = 0; d < kMaxDescriptors; ++d) {
            const AsyncOp &op = gTable[d].op;
            if (gTable[d].fd >= 0 && op.kind != AsyncOp::kNone && !op.done && op.due <= now)
                due.push_back({op.serial, {d, op.serial}});
        }
    }
    std::sort(due.begin(), due.end());
    for (const auto &entry : due)
        complete(entry.second.first, entry.second.second);
}

int startAsync(int d, AsyncOp op) {
    uint32_t serial;
    uint64_t latency;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        Descriptor *desc = lookUp(d);
        if (!desc)
            return kIoErrBadFd;
        // One operation per descriptor; a finished one whose result was never collected is
        // overwritten.
        if (desc->op.kind != AsyncOp::kNone && !desc->op.done)
            return kIoErrBusy;
        op.serial = serial = ++gSerial;
        latency = gLatency;
        op.due = hostTimeUs() + latency;
        desc->op = op;
        // The hook is added only once and stays registered afterwards.
        if (latency > 0 && gLatencyHook < 0)
            gLatencyHook = hostAddVblankHook(completeDue);
    }
    // Delayed operations wait for completeDue at a vertical blank.
    if (latency > 0)
        return 0;
    if (hostSchedulerRunning())
        hostPost([d, serial] { complete(d, serial); });
    else
        complete(d, serial); // no kernel model running (plain unit tests): complete at once
    return 0;
}

} // namespace

int hostIoOpen(const char *consolePath) {
    if (!consolePath)
        return kIoErrInvalid;
    std::string path;
    if (!hostMapPath(consolePath, path))
        return kIoErrBadPath;
    std::lock_guard<std::mutex> lock(gMutex);
    if (takeFault())
        return kIoErrTransient;
    // The lowest free slot is taken.
    int slot = -1;
    for (int d = 0; d < kMaxDescriptors && slot < 0; ++d)
        if (gTable[d].fd < 0)
            slot = d;
    if (slot < 0)
        return kIoErrTooMany;
    int fd;
    // Retried while interrupted by a signal.
    do
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errorFromErrno(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return kIoErrNotFound; // folders and devices are not files of the disc
    }
    // Clears position, callback and any operation left over in the slot.
    gTable[slot] = Descriptor{};
    gTable[slot].fd = fd;
    return slot;
}

int hostIoRead(int d, void *buffer, int length) {
    std::lock_guard<std::mutex> lock(gMutex);
    Descriptor *desc = lookUp(d);
    if (!desc)
        return kIoErrBadFd;
    if (length < 0 || (!buffer && length > 0))
        return kIoErrInvalid;
    // A synchronous read would race for the position that the running asynchronous operation uses.
    if (desc->op.kind != AsyncOp::kNone && !desc->op.done)
        return kIoErrBusy;
    if (takeFault())
        return kIoErrTransient;
    int64_t n = readAt(desc->fd, buffer, length, desc->position);
    if (n > 0)
        desc->position += n;
    return static_cast<int>(n);
}

int64_t hostIoSeek(int d, int64_t offset) {
    std::lock_guard<std::mutex> lock(gMutex);
    Descriptor *desc = lookUp(d);
    if (!desc)
        return kIoErrBadFd;
    if (offset < 0)
        return kIoErrInvalid;
    if (desc->op.kind != AsyncOp::kNone && !desc->op.done)
        return kIoErrBusy;
    if (takeFault())
        return kIoErrTransient;
    desc->position = offset;
    return offset;
}

int hostIoClose(int d) {
    std::lock_guard<std::mutex> lock(gMutex);
    Descriptor *desc = lookUp(d);
    if (!desc)
        return kIoErrBadFd;
    // A fault leaves the descriptor open, so the caller can retry the close.
    if (takeFault())
        return kIoErrTransient;
    ::close(desc->fd);
    *desc = Descriptor{}; // an operation still running is dropped with its descriptor
    return 0;
}

int64_t hostIoSize(int d) {
    std::lock_guard<std::mutex> lock(gMutex);
    Descriptor *desc = lookUp(d);
    if (!desc)
        return kIoErrBadFd;
    struct stat info {};
    if (::fstat(desc->fd, &info) != 0)
        return errorFromErrno(errno);
    return info.st_size;
}

int hostIoSetAsyncCallback(int d, CallbackId callback) {
    std::lock_guard<std::mutex> lock(gMutex);
    Descriptor *desc = lookUp(d);
    if (!desc)
        return kIoErrBadFd;
    // Stays set until the descriptor is closed; no call here clears it.
    desc->hasCallback = true;
    desc->callback = callback;
    return 0;
}

int hostIoSeekAsync(int d, int64_t offset) {
    if (offset < 0)
        return kIoErrInvalid;
    AsyncOp op;
    op.kind = AsyncOp::kSeek;
    op.offset = offset;
    return startAsync(d, op);
}

int hostIoReadAsync(int d, void *buffer, int length) {
    if (length < 0 || (!buffer && length > 0))
        return kIoErrInvalid;
    AsyncOp op;
    op.kind = AsyncOp::kRead;
    op.buffer = buffer;
    op.length = length;
    return startAsync(d, op);
}

int hostIoPollAsync(int d, int64_t *result) {
    std::lock_guard<std::mutex> lock(gMutex);
    Descriptor *desc = lookUp(d);
    if (!desc)
        return kIoErrBadFd;
    // No operation was started, or its result was already collected.
    if (desc->op.kind == AsyncOp::kNone)
        return kIoErrInvalid;
    if (!desc->op.done)
        return 1;
    if (result)
        *result = desc->op.result;
    // Collecting frees the descriptor for its next operation, and a second poll then fails with
    // kIoErrInvalid.
    desc->op.kind = AsyncOp::kNone;
    return 0;
}

int hostIoWaitAsync(int d, int64_t *result) {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        Descriptor *desc = lookUp(d);
        if (!desc)
            return kIoErrBadFd;
        if (desc->op.kind == AsyncOp::kNone)
            return kIoErrInvalid;
        if (desc->op.done) {
            if (result)
                *result = desc->op.result;
            desc->op.kind = AsyncOp::kNone;
            return 0;
        }
    }
    // Blocks without the lock. The predicate also ends the wait when the descriptor is closed, and
    // the poll below then reports an error.
    hostWaitFor([d] {
        std::lock_guard<std::mutex> lock(gMutex);
        Descriptor *desc = lookUp(d);
        return !desc || desc->op.kind == AsyncOp::kNone || desc->op.done;
    });
    return hostIoPollAsync(d, result);
}

void hostIoSetAsyncLatency(uint64_t microseconds) {
    std::lock_guard<std::mutex> lock(gMutex);
    gLatency = microseconds;
}

void hostIoInjectTransientFaults(int count) {
    std::lock_guard<std::mutex> lock(gMutex);
    // A negative count clears the injection.
    gFaults = count < 0 ? 0 : count;
}

int hostIoOpenCount() {
    std::lock_guard<std::mutex> lock(gMutex);
    int count = 0;
    // Adds 1 for each slot that holds a host descriptor.
    for (const Descriptor &desc : gTable)
        count += desc.fd >= 0;
    return count;
}

} // namespace host
