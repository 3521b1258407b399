// The Memory Stick: presence, free space, its event callback, directory listings and atomic file writes.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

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
};

MemoryStick &stick() {
    static MemoryStick *instance = new MemoryStick;
    return *instance;
}

bool writeAll(int fd, const uint8_t *bytes, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= std::size_t(n);
    }
    return true;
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

bool hostMsMakeDirectories(const std::string &hostDir) {
    std::string path;
    std::size_t at = 0;
    while (at != std::string::npos) {
        at = hostDir.find('/', at + 1);
        path = hostDir.substr(0, at);
        if (path.empty())
            continue;
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
            hostLog("save data: cannot make %s (%s)\n", path.c_str(), std::strerror(errno));
            return false;
        }
    }
    struct stat st {};
    return ::stat(hostDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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
    const std::string &root = hostOptions().memoryStickRoot;
    return !root.empty() && hostMsMakeDirectories(root) && ::access(root.c_str(), W_OK) == 0;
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

void hostSaveSetKillAfterBytes(std::size_t bytes) {
    MemoryStick &m = stick();
    std::lock_guard<std::mutex> lock(m.mutex);
    m.killAfterBytes = bytes;
}

bool hostSaveFileAtomic(const std::string &dirPath, const std::string &fileName, const uint8_t *bytes,
                        std::size_t size) {
    std::string target = dirPath + "/" + fileName;
    std::string temporary = dirPath + "/." + fileName + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        hostLog("save data: cannot create %s (%s)\n", temporary.c_str(), std::strerror(errno));
        return false;
    }
    std::size_t killAfter;
    {
        MemoryStick &m = stick();
        std::lock_guard<std::mutex> lock(m.mutex);
        killAfter = m.killAfterBytes;
    }
    bool ok;
    if (killAfter > 0 && killAfter < size) {
        // The test's crash in the middle of a save: part of the data reaches the disk, then the process dies.
        writeAll(fd, bytes, killAfter);
        ::fsync(fd);
        ::kill(::getpid(), SIGKILL);
    }
    ok = writeAll(fd, bytes, size) && ::fsync(fd) == 0;
    if (::close(fd) != 0)
        ok = false;
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0)
        ok = false;
    if (!ok) {
        hostLog("save data: writing %s failed (%s); the previous file is kept\n", target.c_str(),
                std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectory(dirPath);
    return true;
}

} // namespace host

namespace host {

bool hostSavePngAtomic(const std::string &dirPath, const std::string &fileName, const uint32_t *rgba,
                       int width, int height) {
    std::string target = dirPath + "/" + fileName;
    std::string temporary = dirPath + "/." + fileName + ".tmp";
    bool ok = writePng(temporary, rgba, width, height);
    if (ok) {
        int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
        ok = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0)
        ok = false;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectory(dirPath);
    return true;
}

} // namespace host
