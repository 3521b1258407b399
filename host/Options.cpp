/*
 * Builds the host options from environment variables once, on first use. Defaults come from the
 * executable's location, the XDG data directory and the presence of a display. Frame limits and
 * capture lists are parsed into counts, and an unusable frame limit is recorded in problem rather
 * than stopping the run. hostOptionsForTest returns the same stored record, so changes to it are
 * seen by every later hostOptions call. The file also builds the usage text and resolves paths in
 * the log directory.
 */
#include "Options.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "Adhoc.h"

namespace host {
namespace {

// An empty variable counts as unset and gets the fallback.
std::string env(const char *name, const std::string &fallback = "") {
    const char *v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}

std::string executablePath() {
    char buffer[4096];
    // readlink does not add a NUL, so one byte is kept for it. On failure the path is empty, and
    // readOptions then uses "." as binDir and an empty module name.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "";
    buffer[n] = 0;
    return buffer;
}

// "60,120,p30": vertical-blank numbers into `frames`, presented-frame numbers (prefix p) into `presented`.
void parseFrameList(const std::string &text, std::vector<uint32_t> &frames, std::vector<uint32_t> &presented) {
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find(',', i);
        if (end == std::string::npos)
            end = text.size();
        std::string item = text.substr(i, end - i);
        // A leading "p" sends the item to presented, and the "p" is then dropped. For example,
        // "60,p30,x," gives frames {60} and presented {30}; "x" and empty items are skipped.
        std::vector<uint32_t> &list = (!item.empty() && item[0] == 'p') ? presented : frames;
        if (&list == &presented)
            item.erase(0, 1);
        char *stop = nullptr;
        unsigned long v = std::strtoul(item.c_str(), &stop, 10);
        if (!item.empty() && stop && *stop == 0)
            list.push_back(uint32_t(v));
        i = end + 1;
    }
}

// Digits only, at least one, within 32 bits.
bool parseCount(const std::string &text, uint32_t &value) {
    // At most ten digits, so stoull cannot overflow. "4294967296" passes this check and is refused
    // below as above UINT32_MAX.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long v = std::stoull(text);
    if (v > UINT32_MAX)
        return false;
    value = uint32_t(v);
    return true;
}

HostOptions readOptions() {
    HostOptions o;
    std::string exe = executablePath();
    size_t slash = exe.rfind('/');
    o.binDir = env("QVL_BIN_DIR", slash == std::string::npos ? "." : exe.substr(0, slash));
    o.moduleName = slash == std::string::npos ? exe : exe.substr(slash + 1);
    // The demo disc is generated into the build tree beside the bin directory.
    o.discRoot = env("QVL_DISC_ROOT", o.binDir + "/../disc");
    o.hostRoot = env("QVL_HOST_ROOT", o.discRoot);
    std::string data = env("XDG_DATA_HOME", env("HOME", ".") + "/.local/share");
    o.memoryStickRoot = env("QVL_MS_ROOT", data + "/qvl/ms0");
    std::string headless = env("QVL_HEADLESS");
    // Any value other than "0" means headless. When the variable is unset, headless is chosen when
    // neither an X11 nor a Wayland display is named.
    if (!headless.empty())
        o.headless = headless != "0";
    else
        o.headless = env("DISPLAY").empty() && env("WAYLAND_DISPLAY").empty();
    const std::string limit = env("QVL_FRAME_LIMIT", "0");
    // env's fallback "0" keeps limit non-empty, so limit[0] can be read. For example, "p120" sets
    // presentedFrameLimit to 120, and a bare "p" sets problem.
    const bool presented = limit[0] == 'p';
    uint32_t count = 0;
    if (!parseCount(limit.substr(presented ? 1 : 0), count))
        o.problem = "QVL_FRAME_LIMIT: '" + limit +
                    "' is not a frame limit (a count of vertical blanks, or pN for the Nth presented frame)";
    else if (presented)
        o.presentedFrameLimit = count;
    else
        o.frameLimit = count;
    o.scriptPath = env("QVL_SCRIPT");
    o.captureDir = env("QVL_CAPTURE_DIR");
    parseFrameList(env("QVL_CAPTURE_FRAMES"), o.captureFrames, o.capturePresented);
    o.frameLogPath = env("QVL_FRAME_LOG");
    o.wavPath = env("QVL_WAV");
    o.logDir = env("QVL_LOG_DIR", data + "/qvl/log");
    // Any value other than "0" turns the monitor on.
    o.timeMonitor = env("QVL_TIME_MONITOR", "0") != "0";
    return o;
}

HostOptions &storage() {
    // Initialised on the first call only, so a variable changed after that is not seen.
    static HostOptions options = readOptions();
    return options;
}

} // namespace

const HostOptions &hostOptions() { return storage(); }

std::string hostOptionsUsage() {
    // Ties the port written in the QVL_ADHOC_PORT line to the constant, so the help text cannot
    // drift from it.
    static_assert(kAdhocDefaultLanPort == 37210, "the list below names the default port");
    static const char *const kVariables[][2] = {
        {"QVL_DISC_ROOT", "the disc root, standing for disc0:/PSP_GAME/USRDIR (default: the demo disc)"},
        {"QVL_HOST_ROOT", "the development-host root for host0: (default: the disc root)"},
        {"QVL_MS_ROOT", "the Memory Stick root, made when missing (default: $XDG_DATA_HOME/qvl/ms0)"},
        {"QVL_HEADLESS", "1: no window, virtual clock (default when there is no display)"},
        {"QVL_FRAME_LIMIT", "end after this many vertical blanks (pN: after the Nth presented frame)"},
        {"QVL_SCRIPT", "headless input script"},
        {"QVL_CAPTURE_DIR", "where PNG captures go"},
        {"QVL_CAPTURE_FRAMES", "vertical blanks to capture, e.g. 60,120 (pN: the Nth presented frame)"},
        {"QVL_FRAME_LOG", "one line per vertical blank: number, presented or not, picture hash"},
        {"QVL_LOG", "console log file (appended); default standard output"},
        {"QVL_DEBUG", "1: also print the framework's debug lines"},
        {"QVL_TIME_MONITOR", "1: show the time monitor; with QVL_DEBUG=1 it logs each frame's sections"},
        {"QVL_WAV", "headless: write everything played to a WAV file"},
        {"QVL_ADHOC_INTERFACE", "wireless: play over the local network on this interface only (e.g. eth0)"},
        {"QVL_ADHOC_PORT", "wireless: the UDP port on the network, alike on every machine (default 37210)"},
        {"QVL_ADHOC_DIR", "wireless: the rendezvous directory of the ad-hoc medium on one machine"},
        {"QVL_ADHOC_MAC", "wireless: this console's address"},
        {"QVL_ADHOC_NICKNAME", "wireless: the name the lobby shows for this console"},
        {"QVL_WLAN", "wireless: 0 starts with the WLAN switch off"},
        {"QVL_ADHOC_LOSS", "wireless, testing: percent of datagrams sent that are lost"},
        {"QVL_ADHOC_DUP", "wireless, testing: percent of datagrams sent twice"},
        {"QVL_ADHOC_DELAY_US", "wireless, testing: microseconds each datagram received is held back"},
        {"QVL_ADHOC_SEED", "wireless, testing: seed of the loss and duplication rolls (default 1)"},
    };
    std::string text;
    for (const auto &v : kVariables)
        text += "  " + std::string(v[0]) + std::string(20 - std::string(v[0]).size(), ' ') + v[1] + "\n";
    return text;
}
HostOptions &hostOptionsForTest() { return storage(); }

std::string hostLogFilePath(const char *name) {
    const std::string &dir = hostOptions().logDir;
    std::error_code error;
    // Called with an error_code, so a failure is reported through error instead of an exception.
    // The directory is created on each call, even when the name is empty.
    std::filesystem::create_directories(dir, error);
    if (error || !name || !*name)
        return "";
    return dir + "/" + name;
}

} // namespace host
