#include "Options.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace host {
namespace {

std::string env(const char *name, const std::string &fallback = "") {
    const char *v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}

std::string executablePath() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "";
    buffer[n] = 0;
    return buffer;
}

std::vector<uint32_t> parseFrameList(const std::string &text) {
    std::vector<uint32_t> frames;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find(',', i);
        if (end == std::string::npos)
            end = text.size();
        std::string item = text.substr(i, end - i);
        char *stop = nullptr;
        unsigned long v = std::strtoul(item.c_str(), &stop, 10);
        if (!item.empty() && stop && *stop == 0)
            frames.push_back(uint32_t(v));
        i = end + 1;
    }
    return frames;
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
    if (!headless.empty())
        o.headless = headless != "0";
    else
        o.headless = env("DISPLAY").empty() && env("WAYLAND_DISPLAY").empty();
    o.frameLimit = uint32_t(std::strtoul(env("QVL_FRAME_LIMIT", "0").c_str(), nullptr, 10));
    o.scriptPath = env("QVL_SCRIPT");
    o.captureDir = env("QVL_CAPTURE_DIR");
    o.captureFrames = parseFrameList(env("QVL_CAPTURE_FRAMES"));
    o.frameLogPath = env("QVL_FRAME_LOG");
    o.wavPath = env("QVL_WAV");
    o.logDir = env("QVL_LOG_DIR", data + "/qvl/log");
    return o;
}

HostOptions &storage() {
    static HostOptions options = readOptions();
    return options;
}

} // namespace

const HostOptions &hostOptions() { return storage(); }
HostOptions &hostOptionsForTest() { return storage(); }

std::string hostLogFilePath(const char *name) {
    const std::string &dir = hostOptions().logDir;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error || !name || !*name)
        return "";
    return dir + "/" + name;
}

} // namespace host
