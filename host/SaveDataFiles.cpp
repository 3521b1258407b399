// The Memory Stick: presence, free space, its event callback, directory listings, atomic file writes and
// the clearing of temporary files an interrupted save left behind.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

#include "Files.h"
#include "Log.h"
#include "Options.h"
#include "Presenter.h"
#include "SaveData.h"

namespace host {
namespace {

struct MemoryStick {
    std::mutex mutex;
    int presentOverride = -1;
    int64_t freeOverride = -2; // -2: not read from the environment yet
    CallbackId callback = -1;
    std::size_t killAfterBytes = 0;
    int writeError = 0;
};

MemoryStick &stick() {
    static MemoryStick *instance = new MemoryStick;
    return *instance;
}

// 0 when every byte is written, else the error (a write that makes no progress counts as a full card).
int writeAll(int fd, const uint8_t *bytes, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        bytes += n;
        size -= std::size_t(n);
    }
    return 0;
}

// The error every write fails with while a test makes the card write-protected or full; 0 when none.
int forcedWriteError() {
    MemoryStick &m = stick();
    std::lock_guard<std::mutex> lock(m.mutex);
    return m.writeError;
}

bool isDirectory(const std::string &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isLeftoverTemporary(const std::string &name) {
    const std::string suffix = ".tmp";
    return name.size() > 1 + suffix.size() && name[0] == '.' &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool sameFile(int fd, const std::string &path) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// Opens a temporary file for writing and holds its lock until it is closed: another process starting
// on the same Memory Stick then knows the file is being written and leaves it alone, and two writers of
// one file take turns. A file removed or renamed between the open and the lock is opened afresh.
int openLockedTemporary(const std::string &path) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return -1;
        if (::flock(fd, LOCK_EX) == 0 && sameFile(fd, path) && ::ftruncate(fd, 0) == 0)
            return fd;
        int error = errno;
        ::close(fd);
        errno = error;
    }
    errno = EBUSY;
    return -1;
}

bool syncDirectory(const std::string &dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

int hostMsMakeDirectories(const std::string &hostDir) {
    std::string path;
    std::size_t at = 0;
    while (at != std::string::npos) {
        at = hostDir.find('/', at + 1);
        path = hostDir.substr(0, at);
        // A directory that is there already needs no write, so a write-protected card still has it.
        if (path.empty() || isDirectory(path))
            continue;
        int error = forcedWriteError();
        if (error == 0 && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            error = errno;
        if (error != 0) {
            hostLog("save data: cannot make %s (%s)\n", path.c_str(), std::strerror(error));
            return error;
        }
    }
    return isDirectory(hostDir) ? 0 : ENOTDIR;
}

bool hostMsPresent() {
    MemoryStick &m = stick();
    {
        std::lock_guard<std::mutex> lock(m.mutex);
        if (m.presentOverride >= 0)
            return m.presentOverride == 1;
    }
    const char *env = std::getenv("QVL_MS_PRESENT");
    if (env && std::strcmp(env, "0") == 0)
        return false;
    // A write-protected card is still a card: what is on it can be read; saving reports the protection.
    const std::string &root = hostOptions().memoryStickRoot;
    return !root.empty() && hostMsMakeDirectories(root) == 0 && ::access(root.c_str(), R_OK | X_OK) == 0;
}

void hostMsSetPresentForTest(int present) {
    MemoryStick &m = stick();
    std::lock_guard<std::mutex> lock(m.mutex);
    m.presentOverride = present;
}

bool hostMsFreeBytes(uint64_t *bytes) {
    MemoryStick &m = stick();
    {
        std::lock_guard<std::mutex> lock(m.mutex);
        if (m.freeOverride == -2) {
            const char *env = std::getenv("QVL_MS_FREE_BYTES");
            m.freeOverride = (env && *env) ? int64_t(std::strtoll(env, nullptr, 10)) : -1;
        }
        if (m.freeOverride >= 0) {
            *bytes = uint64_t(m.freeOverride);
            return true;
        }
    }
    struct statvfs fs {};
    if (::statvfs(hostOptions().memoryStickRoot.c_str(), &fs) != 0)
        return false;
    *bytes = uint64_t(fs.f_bavail) * uint64_t(fs.f_frsize);
    return true;
}

void hostMsSetFreeBytesForTest(int64_t bytes) {
    MemoryStick &m = stick();
    std::lock_guard<std::mutex> lock(m.mutex);
    m.freeOverride = bytes;
}

void hostMsRegisterCallback(CallbackId id) {
    MemoryStick &m = stick();
    std::lock_guard<std::mutex> lock(m.mutex);
    m.callback = id;
}

void hostMsUnregisterCallback(CallbackId id) {
    MemoryStick &m = stick();
    std::lock_guard<std::mutex> lock(m.mutex);
    if (m.callback == id)
        m.callback = -1;
}

void hostMsRaiseEvent(int event) {
    CallbackId id;
    {
        MemoryStick &m = stick();
        std::lock_guard<std::mutex> lock(m.mutex);
        id = m.callback;
    }
    if (id >= 0)
        hostCallbackNotify(id, event);
}

bool hostMsListDirectory(const std::string &consolePath, std::vector<MsDirEntry> &entries) {
    entries.clear();
    std::string dir;
    if (consolePath.rfind("ms0:", 0) != 0 || !hostMapPath(consolePath, dir))
        return false;
    DIR *d = ::opendir(dir.c_str());
    if (!d)
        return false;
    while (dirent *e = ::readdir(d)) {
        MsDirEntry entry;
        entry.name = e->d_name;
        struct stat st {};
        if (::stat((dir + "/" + entry.name).c_str(), &st) == 0) {
            entry.size = uint64_t(st.st_size);
            entry.modified = int64_t(st.st_mtime);
            entry.mode = uint32_t(st.st_mode);
        }
        entries.push_back(entry);
    }
    ::closedir(d);
    return true;
}

int hostMsRemove(const std::string &hostPath) {
    int error = forcedWriteError();
    if (error != 0 && ::access(hostPath.c_str(), F_OK) != 0)
        error = ENOENT;
    if (error == 0 && std::remove(hostPath.c_str()) != 0)
        error = errno;
    return error;
}

int hostMsRemoveTemporaries(const std::string &consoleDir) {
    std::vector<MsDirEntry> entries;
    std::string dir;
    if (!hostMsListDirectory(consoleDir, entries) || !hostMapPath(consoleDir, dir))
        return 0;
    int removed = 0;
    for (const MsDirEntry &e : entries) {
        if (!S_ISREG(e.mode) || !isLeftoverTemporary(e.name))
            continue;
        std::string path = dir + "/" + e.name;
        // A temporary file whose lock is held belongs to a save running in another process right now.
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        bool leftover = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path);
        int error = leftover ? hostMsRemove(path) : 0;
        ::close(fd);
        if (!leftover)
            continue;
        if (error == 0) {
            hostLog("save data: removed %s, left by an interrupted save\n", path.c_str());
            ++removed;
        } else {
            hostLog("save data: cannot remove %s (%s)\n", path.c_str(), std::strerror(error));
        }
    }
    return removed;
}

void hostMsSetWriteErrorForTest(int error) {
    MemoryStick &m = stick();
    std::lock_guard<std::mutex> lock(m.mutex);
    m.writeError = error;
}

void hostSaveSetKillAfterBytes(std::size_t bytes) {
    MemoryStick &m = stick();
    std::lock_guard<std::mutex> lock(m.mutex);
    m.killAfterBytes = bytes;
}

int hostSaveFileAtomic(const std::string &dirPath, const std::string &fileName, const uint8_t *bytes,
                       std::size_t size) {
    std::string target = dirPath + "/" + fileName;
    std::string temporary = dirPath + "/." + fileName + ".tmp";
    // A write-protected card refuses the file at once; a full one takes part of it first.
    int forced = forcedWriteError();
    int error = forced == ENOSPC ? 0 : forced;
    int fd = error == 0 ? openLockedTemporary(temporary) : -1;
    if (fd < 0) {
        if (error == 0)
            error = errno;
        hostLog("save data: cannot create %s (%s)\n", temporary.c_str(), std::strerror(error));
        return error;
    }
    std::size_t killAfter;
    {
        MemoryStick &m = stick();
        std::lock_guard<std::mutex> lock(m.mutex);
        killAfter = m.killAfterBytes;
    }
    if (killAfter > 0 && killAfter < size) {
        // The test's crash in the middle of a save: part of the data reaches the disk, then the process dies.
        writeAll(fd, bytes, killAfter);
        ::fsync(fd);
        ::kill(::getpid(), SIGKILL);
    }
    if (forced == ENOSPC) {
        writeAll(fd, bytes, size / 2);
        error = ENOSPC;
    } else {
        error = writeAll(fd, bytes, size);
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    // Renamed while still open and locked, so no other process takes it for a leftover in between.
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    ::close(fd); // the bytes are on the card already (fsync)
    if (error != 0) {
        hostLog("save data: writing %s failed (%s); the previous file is kept\n", target.c_str(),
                std::strerror(error));
        ::unlink(temporary.c_str());
        return error;
    }
    syncDirectory(dirPath);
    return 0;
}

int hostSavePngAtomic(const std::string &dirPath, const std::string &fileName, const uint32_t *rgba,
                      int width, int height) {
    std::vector<uint8_t> png;
    if (!encodePng(rgba, width, height, png)) {
        hostLog("save data: %s/%s: the picture cannot be encoded\n", dirPath.c_str(), fileName.c_str());
        return EINVAL;
    }
    return hostSaveFileAtomic(dirPath, fileName, png.data(), png.size());
}

} // namespace host
