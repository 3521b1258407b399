/*
 * Starts a module process and hands control from one module to the next. hostModuleEntry names the
 * module from argv[0], restores the power-lock count, and reads the argument area either from a
 * descriptor or from the command line. It splits the area into argv, starts presentation, runs
 * moduleMain on the "user_main" thread, and exits when the scheduler ends. A hand-over first runs
 * hostPrepareLaunch, which can still refuse without side effects. hostLoadExec then writes the
 * area into an inherited memfd and calls execv on the next module, whose hostModuleEntry reads the
 * area back. gArea keeps the module's own copy of the area, and argv points into it.
 */
#include "Launch.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Clock.h"
#include "GraphicsEngine.h"
#include "Log.h"
#include "Options.h"
#include "Power.h"
#include "Presenter.h"
#include "Scheduler.h"
#include "Script.h"

namespace host {
namespace {

// The module's copy of its argument area; the strings in moduleArgv point into this buffer, so
// replacing it moves them.
std::vector<uint8_t> gArea;
// When set, every launch is reported to it and then refused, and every valid module name counts as
// present.
LaunchObserver gLaunchObserver;

// Set means non-empty and not "0"; for example, "1" or "yes" make launches fail.
bool launchFailSet() {
    const char *fail = std::getenv("QVL_LAUNCH_FAIL");
    return fail && *fail && std::strcmp(fail, "0") != 0;
}

// Any non-empty value names the capture file, and no other value is checked.
bool launchCaptureSet() {
    const char *capture = std::getenv("QVL_LAUNCH_CAPTURE");
    return capture && *capture;
}

// Between 1 and 64 ASCII letters, digits or "_". With no "/" or "." allowed, the name joined to
// binDir cannot reach any other directory.
bool validModuleName(const std::string &name) {
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// A descriptor number: decimal digits only, within int.
bool parseDescriptor(const char *text, int *fd) {
    // Ten digits at most, so the long long cannot overflow before the range check; "9999999999"
    // passes here and is then refused as above 0x7fffffff.
    if (!text || !*text || std::strlen(text) > 10)
        return false;
    long long value = 0;
    for (const char *c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        value = value * 10 + (*c - '0');
    }
    if (value > 0x7fffffff)
        return false;
    *fd = int(value);
    return true;
}

} // namespace

std::vector<uint8_t> hostReadArgumentArea(int argc, char **argv) {
    std::vector<uint8_t> area;
    const char *fdText = std::getenv("QVL_ARGS_FD");
    int fd = -1;
    if (fdText && *fdText && !parseDescriptor(fdText, &fd)) {
        // Read as a number, a word would be descriptor 0: the module would read and close its input.
        hostLog(
            "host: argument area: QVL_ARGS_FD '%s' is not a descriptor number; the command line is used\n",
            fdText);
        unsetenv("QVL_ARGS_FD");
    } else if (fdText && *fdText) {
        unsetenv("QVL_ARGS_FD");
        // The handed-over area is taken byte for byte and gets no extra terminator; anything
        // beyond kMaxArgumentArea is left unread.
        area.resize(kMaxArgumentArea);
        size_t got = 0;
        // The descriptor shares its offset with the writer in the previous module, which is left
        // at the end after writing, so reading starts only after a rewind.
        if (lseek(fd, 0, SEEK_SET) < 0)
            hostLog("host: argument area: cannot rewind descriptor %d: %s\n", fd, std::strerror(errno));
        while (got < area.size()) {
            ssize_t n = read(fd, area.data() + got, area.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            // End of file or a read error ends the loop; whatever has been read so far is kept as
            // the area.
            if (n <= 0)
                break;
            got += size_t(n);
        }
        close(fd);
        area.resize(got);
        return area;
    }
    for (int i = 1; i < argc; ++i) {
        size_t n = std::strlen(argv[i]);
        if (n == 0) {
            // An empty string would end the list early on the console too.
            hostLog("host: argument area: argument %d is empty; it and the %d after it are dropped\n", i,
                    argc - i - 1);
            break;
        }
        // Each string needs n bytes plus its NUL, and 1 more byte is kept for the final empty
        // string. For example, with 27900 bytes used, a 2-byte argument makes 27904 and still
        // fits.
        if (area.size() + n + 2 > kMaxArgumentArea) {
            hostLog(
                "host: argument area: argument %d (%zu bytes) does not fit the %zu-byte area; it and the %d "
                "after it are dropped\n",
                i, n, kMaxArgumentArea, argc - i - 1);
            break;
        }
        area.insert(area.end(), argv[i], argv[i] + n + 1);
    }
    // The closing empty string ends the list for hostSplitArguments; an empty area stays empty,
    // with no arguments at all.
    if (!area.empty())
        area.push_back(0);
    return area;
}

namespace {

void startPresentation(const HostOptions &o) {
    PresenterOptions p;
    p.headless = o.headless;
    p.frameLogPath = o.frameLogPath;
    p.captureDir = o.captureDir;
    p.captureFrames = o.captureFrames;
    p.capturePresented = o.capturePresented;
    // A module that runs again in a scripted chain captures under its run number, so the pictures of
    // its earlier run stay.
    const int earlier = o.scriptPath.empty() ? 0 : hostScriptEarlierRuns(o.moduleName);
    // For example, a module with one earlier run in the script captures under "NAME-run2".
    p.captureTag = earlier ? o.moduleName + "-run" + std::to_string(earlier + 1) : o.moduleName;
    presenterStart(p);
    // The count sits in a shared cell so each call of the hook can compare with the previous
    // vblank's count. A change means a new picture was swapped in since the last blank.
    auto lastSwaps = std::make_shared<uint32_t>(geSwapCount());
    // o is captured by copy, so the limits are fixed when presentation starts. A limit of 0 is
    // never checked, so it means no limit.
    hostAddVblankHook([lastSwaps, o](uint32_t vblank) {
        uint32_t swaps = geSwapCount();
        presenterVblank(vblank, swaps != *lastSwaps);
        *lastSwaps = swaps;
        if (!o.headless && !presenterPumpEvents())
            hostStopScheduler(0);
        if (o.frameLimit && vblank >= o.frameLimit)
            hostStopScheduler(0);
        if (o.presentedFrameLimit && presenterPresentedCount() >= o.presentedFrameLimit)
            hostStopScheduler(0);
    });
}

} // namespace

// Stops at the first empty string, at maxArguments strings, or at the end of the area. Each argv
// entry points into area, so area must outlive argv.
int hostSplitArguments(uint8_t *area, std::size_t length, char **argv, int maxArguments) {
    int argc = 0;
    size_t pos = 0;
    while (argc < maxArguments && pos < length && area[pos] != 0) {
        size_t end = pos;
        while (end < length && area[end] != 0)
            ++end;
        // The area ended inside a string, and a string without a NUL cannot be handed out as a C
        // string.
        if (end >= length) {
            hostLog("host: argument area: the string at byte %zu runs to the end of the area unterminated; "
                    "dropped\n",
                    pos);
            break;
        }
        argv[argc++] = reinterpret_cast<char *>(area + pos);
        pos = end + 1;
    }
    // Counts the strings left up to the next empty one and logs at most 40 bytes of the first. For
    // example, 22 strings with a limit of 20 log "2 string(s)".
    if (argc == maxArguments && pos < length && area[pos] != 0) {
        // Strings past the last one taken (a late "-game" or "-clb") would otherwise vanish unseen.
        int dropped = 0;
        for (size_t at = pos; at < length && area[at] != 0; ++dropped) {
            while (at < length && area[at] != 0)
                ++at;
            ++at;
        }
        size_t shown = 0;
        while (shown < 40 && pos + shown < length && area[pos + shown] != 0)
            ++shown;
        hostLog("host: argument area: %d string(s) past the first %d dropped, from '%.*s'\n", dropped,
                maxArguments, int(shown), reinterpret_cast<const char *>(area + pos));
    }
    return argc;
}

// The returned pointer is valid only until the next call replaces gArea.
uint8_t *hostSetArgumentArea(const uint8_t *bytes, std::size_t length) {
    gArea.assign(bytes, bytes + length);
    return gArea.data();
}

// length may be null when only the bytes are wanted.
const uint8_t *hostArgumentArea(std::size_t *length) {
    if (length)
        *length = gArea.size();
    return gArea.data();
}

// For example, "host0:QUELLMAW.prx" gives "QUELLMAW". The ".prx" match is case-sensitive, and the
// check for 5 characters requires at least one before it.
std::string hostModuleNameFromPath(const std::string &path) {
    static const std::string discPrefix = "disc0:/PSP_GAME/USRDIR/";
    static const std::string hostPrefix = "host0:";
    std::string rest;
    if (path.compare(0, discPrefix.size(), discPrefix) == 0)
        rest = path.substr(discPrefix.size());
    else if (path.compare(0, hostPrefix.size(), hostPrefix) == 0)
        rest = path.substr(hostPrefix.size());
    else
        return "";
    if (rest.size() < 5 || rest.compare(rest.size() - 4, 4, ".prx") != 0)
        return "";
    rest.resize(rest.size() - 4);
    return validModuleName(rest) ? rest : "";
}

bool hostModuleExists(const std::string &path) {
    std::string name = hostModuleNameFromPath(path);
    if (name.empty())
        return false;
    // Under a capture or an observer nothing is executed, so the executable is not looked for.
    if (gLaunchObserver || launchCaptureSet())
        return true;
    std::string exe = hostOptions().binDir + "/" + name;
    return access(exe.c_str(), X_OK) == 0;
}

void hostSetLaunchObserver(LaunchObserver observer) {
    gLaunchObserver = std::move(observer);
}

// The checks run in this order: the name, the area size, QVL_LAUNCH_FAIL, the observer, the
// capture, and then the executable. The first one that fails decides the log line.
int hostPrepareLaunch(const std::string &path, const void *area, std::size_t length) {
    std::string name = hostModuleNameFromPath(path);
    if (name.empty()) {
        hostLog("host: launch refused: '%s' names no module\n", path.c_str());
        return -1;
    }
    if (length > kMaxArgumentArea) {
        hostLog("host: launch of %s refused: argument area of %zu bytes exceeds %zu\n", name.c_str(), length,
                kMaxArgumentArea);
        return -1;
    }
    if (launchFailSet()) {
        hostLog("host: launch of %s failed (test setting)\n", name.c_str());
        return -1;
    }
    if (gLaunchObserver) {
        // A null area is reported with length 0 whatever length says.
        gLaunchObserver(name, static_cast<const uint8_t *>(area), area ? length : 0);
        hostLog("host: launch of %s observed and refused (test setting)\n", name.c_str());
        return -1;
    }
    if (launchCaptureSet())
        return 0;
    std::string exe = hostOptions().binDir + "/" + name;
    if (access(exe.c_str(), X_OK) != 0) {
        hostLog("host: launch of %s failed: %s is not an executable: %s\n", name.c_str(), exe.c_str(),
                std::strerror(errno));
        return -1;
    }
    return 0;
}

// Checks again through hostPrepareLaunch, so a refusal returns -1 before the presenter or log is
// touched.
int hostLoadExec(const std::string &path, const void *area, std::size_t length) {
    if (hostPrepareLaunch(path, area, length) < 0)
        return -1;
    const std::string name = hostModuleNameFromPath(path);
    const char *capture = std::getenv("QVL_LAUNCH_CAPTURE");
    if (capture && *capture) {
        FILE *f = std::fopen(capture, "wb");
        if (!f) {
            hostLog("host: cannot write launch capture %s: %s\n", capture, std::strerror(errno));
            return -1;
        }
        std::fprintf(f, "%s\n", name.c_str());
        std::fwrite(area, 1, length, f);
        std::fclose(f);
        hostLog("host: launch of %s captured (%zu bytes)\n", name.c_str(), length);
        // hostExitGame does not return, so a capture ends the process with 0 and no exec happens.
        hostExitGame(0);
    }
    const std::string exe = hostOptions().binDir + "/" + name;
    int fd = memfd_create("qvl-arguments", 0); // inherited across exec on purpose
    if (fd < 0) {
        hostLog("host: launch of %s failed: memfd_create: %s\n", name.c_str(), std::strerror(errno));
        return -1;
    }
    const uint8_t *bytes = static_cast<const uint8_t *>(area);
    size_t written = 0;
    while (written < length) {
        ssize_t n = write(fd, bytes + written, length - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            hostLog("host: launch of %s failed: writing the argument area: %s\n", name.c_str(),
                    std::strerror(errno));
            close(fd);
            return -1;
        }
        written += size_t(n);
    }
    // The next module finds the area through this descriptor number and the lock count through
    // QVL_POWER_LOCKS. execv keeps the environment, and hostModuleEntry reads both values and then
    // removes them.
    setenv("QVL_ARGS_FD", std::to_string(fd).c_str(), 1);
    setenv("QVL_POWER_LOCKS", std::to_string(hostPowerLockCount()).c_str(), 1);
    // execv replaces the process without flushing stdio or running destructors, so the window, the
    // log and the buffered output are finished here first.
    presenterStop();
    hostLogFlush();
    std::fflush(nullptr);
    // argv[0] is the executable's path, and hostModuleEntry takes its last component as the module
    // name.
    char *args[] = {const_cast<char *>(exe.c_str()), nullptr};
    execv(exe.c_str(), args);
    int error = errno;
    // Reached only when execv returned. The descriptor and its variable are removed so the
    // environment names no closed descriptor.
    unsetenv("QVL_ARGS_FD");
    close(fd);
    hostLog("host: launch of %s failed: execv: %s\n", name.c_str(), std::strerror(error));
    return -1;
}

// _exit skips atexit handlers and static destructors, so the presenter and all buffered output are
// finished first.
void hostExitGame(int code) {
    presenterStop();
    hostLogFlush();
    std::fflush(nullptr);
    _exit(code);
}

int hostModuleEntry(int argc, char **argv, ModuleMain moduleMain) {
    // The writable options record, so the module name taken from argv[0] replaces the one read
    // from /proc/self/exe.
    HostOptions &o = hostOptionsForTest();
    if (argc > 0 && argv[0]) {
        // The name the module was started under (a hand-over starts it under its module name).
        std::string self = argv[0];
        size_t slash = self.rfind('/');
        o.moduleName = slash == std::string::npos ? self : self.substr(slash + 1);
    }
    hostClockSetVirtual(o.headless);
    if (const char *locks = std::getenv("QVL_POWER_LOCKS")) {
        // The count is removed after reading so it is applied only once; a later hand-over sets it
        // again.
        hostPowerSetLockCount(std::atoi(locks));
        unsetenv("QVL_POWER_LOCKS");
    }
    gArea = hostReadArgumentArea(argc, argv);
    // argv points into the module's own copy of the area for the life of the module.
    static char *moduleArgv[kMaxArguments + 1] = {};
    int moduleArgc = hostSplitArguments(gArea.data(), gArea.size(), moduleArgv, kMaxArguments);
    startPresentation(o);
    // The module's return value stops the scheduler, and hostRunScheduler's result becomes the
    // process exit code.
    hostThreadCreate("user_main", 23, [moduleMain, moduleArgc] {
        int result = moduleMain(moduleArgc, moduleArgv);
        hostStopScheduler(result);
    });
    int result = hostRunScheduler();
    hostExitGame(result);
}

} // namespace host
