// Resource archive reader. Archives come from the disc, so every number of the header and of every
// directory record is checked against the record and the file before it is used: an archive whose header
// or directory cannot be read is refused as a whole with a log line, and nothing behind this reader sees
// an unchecked value. One damaged record does not cost the rest of the disc's data: a number missing from
// it reads as 0, and an entry that runs past the end of the file keeps only the bytes that are there.
#include "ResourceArchive.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/flow/Framework.h"
#include "PlatformFile.h"
#include "host/Log.h"
#include "host/Scheduler.h"

namespace {

constexpr int kHeaderBytes = 256;
constexpr int kAsyncUnit = 2048;

struct ArchiveState {
    PlatformFileSlot *file = nullptr;
    std::unique_ptr<char[]> directory;
    std::vector<sSrEntry> entries;
    int32_t entryCount = -1;
    int32_t recordSize = 0;
    std::string name;
    bool nameValid = false;
    int32_t asyncMode = 0;
    int32_t inFlight = -1;
};

ArchiveState gArchive;
sSrHandle gHandles[kSrHandleCount];

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads one decimal number between p and end: separators first, then at least one digit. False when
// there is no digit before the end or the number does not fit 31 bits.
bool parseBounded(const char *&p, const char *end, int32_t &value) {
    while (p < end && isSeparator(*p))
        ++p;
    int64_t v = 0;
    const char *start = p;
    while (p < end && *p >= '0' && *p <= '9') {
        v = v * 10 + (*p - '0');
        if (v > INT32_MAX)
            return false;
        ++p;
    }
    if (p == start)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

void freeHandles() {
    for (sSrHandle &handle : gHandles)
        handle = sSrHandle{};
}

void closeCurrent() {
    gArchive.inFlight = -1;
    freeHandles();
    if (gArchive.file)
        platfileClose(gArchive.file);
    gArchive.file = nullptr;
    gArchive.directory.reset();
    gArchive.entries.clear();
    gArchive.recordSize = 0;
}

int refuse(const char *name, const char *why) {
    host::hostLog("srOpenArchive: %s: %s\n", name, why);
    closeCurrent();
    gArchive.entryCount = -1;
    gArchive.nameValid = false;
    return -1;
}

sSrHandle *openHandle(int handle) {
    if (handle < 0 || handle >= kSrHandleCount || gHandles[handle].offset < 0 || !gHandles[handle].entry)
        return nullptr;
    return &gHandles[handle];
}

// One number of a directory record: a missing number reads as 0 and leaves `p` on the separator before
// what follows, so the name is still found after it; a number too large for 31 bits reads as the largest
// one (the bounds below then shorten the entry).
int32_t parseRecordNumber(const char *&p, const char *end) {
    const char *digits = p;
    while (digits < end && isSeparator(*digits))
        ++digits;
    if (digits == end || *digits < '0' || *digits > '9')
        return 0;
    int64_t v = 0;
    for (p = digits; p < end && *p >= '0' && *p <= '9'; ++p)
        if (v <= INT32_MAX)
            v = v * 10 + (*p - '0');
    return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

// Parses record `index` (`size` bytes at `record`) into `entry`; the name is cut in place. False (with the
// reason in `why`, when whySize is not 0) only when the record has no name; `shortened` tells that the
// entry was cut to the file's end.
bool parseRecord(char *record, int size, int64_t fileSize, sSrEntry &entry, int32_t base, char *why,
                 int whySize, int index, bool &shortened) {
    const char *p = record;
    const char *end = record + size;
    int32_t values[5];
    for (int32_t &value : values)
        value = parseRecordNumber(p, end);
    // Exactly one separator, then the name up to the first space inside the record.
    if (p >= end || !isSeparator(*p)) {
        std::snprintf(why, whySize, "entry %d: no name after its numbers", index);
        return false;
    }
    char *name = record + (p - record) + 1;
    char *nameEnd = name;
    while (nameEnd < record + size && *nameEnd != ' ' && *nameEnd != 0)
        ++nameEnd;
    if (nameEnd == record + size || *nameEnd != ' ') {
        std::snprintf(why, whySize, "entry %d: its name does not end inside its record", index);
        return false;
    }
    if (nameEnd == name) {
        std::snprintf(why, whySize, "entry %d: empty name", index);
        return false;
    }
    *nameEnd = 0;
    // The data a read can reach stays inside the file (and inside 31 bits): whatever lies past it is
    // simply not there.
    const int64_t limit = std::min<int64_t>(fileSize, INT32_MAX);
    const int64_t start = std::min<int64_t>(int64_t(base) + values[0], limit);
    const int64_t size64 = std::min<int64_t>(values[1], limit - start);
    shortened = start != int64_t(base) + values[0] || size64 != values[1];
    entry.offset = static_cast<int32_t>(start);
    entry.size = static_cast<int32_t>(size64);
    entry.name = name;
    entry.channels = values[2];
    entry.samplesPerSecond = values[3];
    entry.bitsPerSample = values[4];
    return true;
}

} // namespace

int parseDecimal(const char *text, int *consumed) {
    const char *p = text;
    while (isSeparator(*p))
        ++p;
    int64_t value = 0;
    while (*p >= '0' && *p <= '9') {
        if (value <= INT32_MAX)
            value = value * 10 + (*p - '0');
        ++p;
    }
    if (consumed)
        *consumed = static_cast<int>(p - text);
    return value > INT32_MAX ? INT32_MAX : static_cast<int>(value);
}

int srCompareNames(const char *entryName, const char *wantedName) {
    for (;; ++entryName, ++wantedName) {
        int a = static_cast<unsigned char>(*entryName);
        int b = static_cast<unsigned char>(*wantedName);
        if (!a || !b)
            return 0; // one name begins the other
        if (a >= 'a' && a <= 'z')
            a -= 'a' - 'A';
        if (b >= 'a' && b <= 'z')
            b -= 'a' - 'A';
        if (a != b)
            return a - b;
    }
}

int srOpenArchive(const char *name) {
    if (!name)
        return -1;
    if (gArchive.nameValid && gArchive.name == name)
        return gArchive.entryCount;
    closeCurrent();
    gArchive.name = name;
    gArchive.nameValid = true;
    if (gArchive.name == "no-such-file") {
        gArchive.entryCount = -1;
        return -1;
    }
    gArchive.file = platfileOpen(name, 0);
    if (!gArchive.file) {
        gArchive.entryCount = -1;
        gArchive.nameValid = false; // a later open looks again (the disc may have been changed)
        return -1;
    }
    const int64_t fileSize = platfileSize(gArchive.file);
    char header[kHeaderBytes + 1] = {};
    const int headerBytes = platfileRead(gArchive.file, header, kHeaderBytes);
    if (headerBytes <= 0 || fileSize < 0)
        return refuse(name, "cannot read the header");
    const char *p = header;
    const char *end = header + headerBytes;
    int32_t count = 0, recordSize = 0, base = 0;
    if (!parseBounded(p, end, count) || !parseBounded(p, end, recordSize) || !parseBounded(p, end, base))
        return refuse(name, "the header does not hold three numbers");
    if (p >= end || !isSeparator(*p))
        return refuse(name, "the header's last number is not followed by a separator");
    const int64_t directoryStart = (p - header) + 1;
    const int64_t directoryBytes = int64_t(count) * recordSize;
    if (recordSize < 1 || directoryStart + directoryBytes > fileSize || base > fileSize) {
        char why[160];
        std::snprintf(why, sizeof why, "%d records of %d bytes at %lld, data at %d do not fit a file of %lld bytes",
                      count, recordSize, static_cast<long long>(directoryStart), base,
                      static_cast<long long>(fileSize));
        return refuse(name, why);
    }
    // One extra byte keeps the last record's text terminated for any reader.
    gArchive.directory.reset(new char[static_cast<size_t>(directoryBytes) + 1]);
    gArchive.directory[directoryBytes] = 0;
    if (platfileSeek(gArchive.file, static_cast<int>(directoryStart)) != directoryStart ||
        platfileRead(gArchive.file, gArchive.directory.get(), static_cast<int>(directoryBytes)) != directoryBytes)
        return refuse(name, "cannot read the directory");
    gArchive.entries.resize(static_cast<size_t>(count));
    int shortenedCount = 0, firstShortened = -1, unnamedCount = 0;
    char firstUnnamed[200] = {};
    for (int i = 0; i < count; ++i) {
        bool shortened = false;
        // A record without a readable name is left out (no name finds it); the others stay usable.
        if (!parseRecord(gArchive.directory.get() + int64_t(i) * recordSize, recordSize, fileSize,
                         gArchive.entries[i], base, firstUnnamed, unnamedCount ? 0 : int(sizeof firstUnnamed),
                         i, shortened)) {
            gArchive.entries[i] = sSrEntry{};
            ++unnamedCount;
        }
        if (shortened && shortenedCount++ == 0)
            firstShortened = i;
    }
    if (unnamedCount)
        host::hostLog("srOpenArchive: %s: %d %s left out, the first as %s\n", name, unnamedCount,
                      unnamedCount == 1 ? "record without a name is" : "records without a name are",
                      firstUnnamed);
    if (shortenedCount)
        host::hostLog("srOpenArchive: %s: %d %s past the end of the file (%lld bytes) and %s only the bytes "
                      "there, the first entry %d (%s)\n",
                      name, shortenedCount, shortenedCount == 1 ? "entry runs" : "entries run",
                      static_cast<long long>(fileSize), shortenedCount == 1 ? "keeps" : "keep",
                      firstShortened, gArchive.entries[size_t(firstShortened)].name);
    gArchive.entryCount = count;
    gArchive.recordSize = recordSize;
    return count;
}

void srCloseArchive() {
    closeCurrent();
    gArchive.entryCount = -1;
    // Forget the name too: opening it again must really open it.
    gArchive.name.clear();
    gArchive.nameValid = false;
}

const char *srArchiveName() {
    return gArchive.name.c_str();
}

int srOpen(const char *name) {
    if (!gArchive.directory || !name)
        return -1;
    const char *wanted = name;
    for (const char *c = name; *c; ++c)
        if (*c == '/' || *c == '\\')
            wanted = c + 1;
    const sSrEntry *found = nullptr;
    for (const sSrEntry &entry : gArchive.entries)
        if (entry.name && srCompareNames(entry.name, wanted) == 0) {
            found = &entry;
            break;
        }
    if (!found)
        return -1;
    for (int h = 0; h < kSrHandleCount; ++h)
        if (gHandles[h].offset < 0) {
            gHandles[h].offset = found->offset;
            gHandles[h].size = found->size;
            gHandles[h].position = 0;
            gHandles[h].entry = found;
            return h;
        }
    return -1;
}

int srClose(int handle) {
    if (handle < 0 || handle >= kSrHandleCount)
        return 0;
    if (handle == gArchive.inFlight) {
        platfileCancelAsync(gArchive.file);
        // A read once started cannot be taken back: let it land before the caller may free its buffer.
        platfileWaitAsync(gArchive.file);
        gArchive.inFlight = -1;
    }
    gHandles[handle] = sSrHandle{};
    return 0;
}

int srRead(int handle, void *buffer, int length) {
    sSrHandle *h = openHandle(handle);
    if (!h || !buffer)
        return 0;
    const int n = std::min(length, h->size - h->position);
    if (n <= 0)
        return 0;
    if (!gArchive.asyncMode) {
        if (platfileSeek(gArchive.file, h->offset + h->position) < 0)
            return 0;
        const int got = platfileRead(gArchive.file, buffer, n);
        if (got <= 0)
            return 0;
        h->position += got; // a short read reports what really arrived
        return got;
    }
    platfileWaitAsync(gArchive.file);
    int queued = n;
    const int64_t rounded = (int64_t(n) + kAsyncUnit - 1) / kAsyncUnit * kAsyncUnit;
    if (rounded <= length)
        queued = static_cast<int>(rounded);
    PlatformFileRequest *request = nullptr;
    const int before = h->position;
    queued = srReadAsyncRequest(handle, buffer, queued, &request, 0);
    if (queued <= 0)
        return 0;
    const uint8_t busy = gFramework ? gFramework->busyFlag : 0;
    if (gFramework)
        gFramework->busyFlag = 1;
    while (!srPollAsync(handle)) {
        if (gFramework)
            gFramework->WaitFrame();
        else if (host::hostThreadSelf() != host::kNoThread)
            host::hostDelay(100);
    }
    if (gFramework)
        gFramework->busyFlag = busy;
    // A request that failed or came back short moves the position back to what arrived.
    if (request && request->bytesRead < queued) {
        const int got = request->bytesRead < 0 ? 0 : request->bytesRead;
        h->position = before + got;
        return got;
    }
    return queued;
}

int srReadAll(int handle, uint8_t **buffer, int32_t *size) {
    if (!buffer || !size)
        return 0;
    *buffer = nullptr;
    *size = 0;
    sSrHandle *h = openHandle(handle);
    if (!h)
        return 0;
    *size = h->size;
    *buffer = static_cast<uint8_t *>(std::malloc(h->size > 0 ? static_cast<size_t>(h->size) : 1));
    if (!*buffer) {
        *size = 0;
        return 0;
    }
    return srRead(handle, *buffer, h->size);
}

int srReadItems(void *buffer, int itemSize, int itemCount, int handle) {
    if (itemSize <= 0 || itemCount <= 0)
        return 0;
    const int64_t bytes = int64_t(itemSize) * itemCount;
    return srRead(handle, buffer, bytes > INT32_MAX ? INT32_MAX : static_cast<int>(bytes)) / itemSize;
}

int srReadAsyncRequest(int handle, void *buffer, int length, PlatformFileRequest **request, int noWait) {
    sSrHandle *h = openHandle(handle);
    if (!h || !buffer)
        return 0;
    const int n = std::min(length, h->size - h->position);
    if (n <= 0)
        return 0;
    std::memset(buffer, 0, static_cast<size_t>(n));
    const int result = platfileReadAsync(gArchive.file, h->offset + h->position, buffer, n, request, noWait);
    if (result < 0)
        return result;
    h->position += n;
    gArchive.inFlight = handle;
    return n;
}

int srReadAsync(int handle, void *buffer, int length, int noWait) {
    return srReadAsyncRequest(handle, buffer, length, nullptr, noWait);
}

int srIsRequestDone(int handle, PlatformFileRequest *request) {
    if (handle < 0)
        return 0;
    const int done = platfileIsRequestDone(gArchive.file, request);
    if (done == 1)
        gArchive.inFlight = -1;
    return done;
}

int srPollAsync(int handle) {
    if (handle < 0)
        return 0;
    const int done = platfileAsyncPoll(gArchive.file);
    if (done)
        gArchive.inFlight = -1;
    return done;
}

void srSetAsyncMode(int on) {
    gArchive.asyncMode = on;
}

int srSeek(int handle, int offset, int mode) {
    sSrHandle *h = openHandle(handle);
    if (!h)
        return 0;
    int64_t position = h->position;
    if (mode == 0)
        position = offset;
    else if (mode == 1)
        position += offset;
    else if (mode == 2)
        position = h->size;
    h->position = static_cast<int32_t>(std::clamp<int64_t>(position, 0, h->size));
    return h->position;
}

int srSeek64(int handle, int64_t offset, int mode) {
    return srSeek(handle, static_cast<int32_t>(static_cast<uint32_t>(offset & 0xFFFFFFFF)), mode);
}

int srSize(int handle) {
    sSrHandle *h = openHandle(handle);
    return h ? h->size : 0;
}

int srTell(int handle) {
    sSrHandle *h = openHandle(handle);
    return h ? h->position : 0;
}

int srGetSoundInfo(int handle, int *channels, int *samplesPerSecond, int *bitsPerSample, int *audioKind) {
    sSrHandle *h = openHandle(handle);
    if (!h)
        return 0;
    if (channels)
        *channels = h->entry->channels;
    if (samplesPerSecond)
        *samplesPerSecond = h->entry->samplesPerSecond;
    if (bitsPerSample)
        *bitsPerSample = h->entry->bitsPerSample;
    const char *dot = std::strchr(h->entry->name, '.');
    if (dot && audioKind) {
        char ext[4] = {};
        for (int i = 0; i < 3 && dot[1 + i]; ++i) {
            char c = dot[1 + i];
            ext[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        }
        if (std::strcmp(ext, "at3") == 0)
            *audioKind = 4;
        else if (std::strcmp(ext, "a3p") == 0)
            *audioKind = 3;
        else if (std::strcmp(ext, "apm") == 0)
            *audioKind = 17;
        else
            *audioKind = 1;
    }
    return 1;
}

sSrHandle *srGetHandle(int index) {
    if (index < 0 || index >= kSrHandleCount)
        return nullptr;
    return &gHandles[index];
}
