/*
 * Shared helpers for tests that run module executables as child processes: temporary folders, file
 * reading, a blocking module run with its log, log line filters, and a launch's argument area with
 * its cross-launch block. ModuleSandbox gives a module its own bin folder, script and folders;
 * runLoggingFrames runs it with a frame log and a capture, and frameHashes and keepCapture read
 * what that run left.
 */
#include "ModuleProcess.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

std::string binDirectory() {
    return std::string(QVL_BINARY_DIR) + "/bin";
}

// mkdtemp needs a writable NUL-ended copy ending in XXXXXX; when it fails, /tmp is returned
// instead.
std::string makeTempDir(const std::string &tag) {
    // Under the temporary directory of the test run, which the test main removes after a passing run.
    std::string pattern = (std::filesystem::temp_directory_path() / ("qvl-" + tag + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    const char *dir = mkdtemp(buffer.data());
    return dir ? dir : "/tmp";
}

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<uint8_t> readBytes(const std::string &path) {
    std::string s = readFile(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

ModuleRun runModule(const std::string &executable, const std::map<std::string, std::string> &environment,
                    const std::vector<uint8_t> &area, const std::vector<std::string> &arguments) {
    ModuleRun run;
    std::string dir = makeTempDir("run");
    std::string logPath = dir + "/log.txt";
    int areaFd = -1;
    // The child inherits the memory file across execv; if the write comes up short, the run is
    // returned as first made and no process starts.
    if (!area.empty()) {
        areaFd = memfd_create("test-area", 0);
        if (write(areaFd, area.data(), area.size()) != ssize_t(area.size()))
            return run;
    }
    pid_t pid = fork();
    if (pid == 0) {
        for (const auto &[name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        // Overwrite 0 keeps a QVL_HEADLESS the caller passed, such as the windowed run's "0",
        // while the log is always forced into this run's folder, which the parent reads after the
        // child ends.
        setenv("QVL_HEADLESS", "1", 0);
        setenv("QVL_LOG", logPath.c_str(), 1);
        if (areaFd >= 0)
            setenv("QVL_ARGS_FD", std::to_string(areaFd).c_str(), 1);
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(executable.c_str()));
        for (const std::string &a : arguments)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(executable.c_str(), argv.data());
        _exit(127);
    }
    if (areaFd >= 0)
        close(areaFd);
    int status = 0;
    waitpid(pid, &status, 0);
    // A signal death reads as 128 plus the signal number.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.log = readFile(logPath);
    return run;
}

bool updatingGoldens() {
    const char *v = std::getenv("QVL_UPDATE_GOLDENS");
    return v && *v && std::string(v) != "0";
}

// The search resumes one character past each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
size_t countOf(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A kept line followed by "(the line above came 2 more times)" appears three times; a note after a
// dropped line adds nothing, because `last` is then empty.
std::string linesStartingWith(const std::string &log, const std::string &prefix) {
    std::istringstream in(log);
    std::string line, last, out;
    while (std::getline(in, line)) {
        unsigned repeats = 0;
        if (std::sscanf(line.c_str(), "(the line above came %u more time", &repeats) == 1) {
            for (unsigned i = 0; i < repeats && !last.empty(); ++i)
                out += last;
            continue;
        }
        last = line.rfind(prefix, 0) == 0 ? line + "\n" : std::string();
        out += last;
    }
    return out;
}

// A capture is one text line followed by the raw area; a capture without a line break gives an
// empty area.
std::vector<uint8_t> capturedLaunchArea(const std::string &capturePath) {
    std::vector<uint8_t> bytes = readBytes(capturePath);
    const auto nl = std::find(bytes.begin(), bytes.end(), uint8_t('\n'));
    if (nl == bytes.end())
        return {};
    return std::vector<uint8_t>(nl + 1, bytes.end());
}

// Walks the NUL-ended words; the word after "-clb" is an empty one, and the data starts 8 header
// bytes past it if the whole block fits. With "-clb", NUL, NUL at the start, the empty word ends
// at 6, so the data starts at 14; 0 means no block.
size_t crossLaunchBlockData(const std::vector<uint8_t> &area) {
    constexpr size_t kBlockBytes = 26176, kHeaderBytes = 8;
    bool afterFlag = false;
    for (size_t at = 0; at < area.size();) {
        const auto end = std::find(area.begin() + long(at), area.end(), uint8_t(0));
        if (end == area.end())
            return 0;
        const std::string word(area.begin() + long(at), end);
        at = size_t(end - area.begin()) + 1;
        if (afterFlag) // the empty string that follows "-clb"
            return area.size() >= at + kHeaderBytes + kBlockBytes ? at + kHeaderBytes : 0;
        afterFlag = word == "-clb";
    }
    return 0;
}

std::vector<uint8_t> withGameKey(std::vector<uint8_t> area, const std::string &key) {
    // The search includes the NUL after "-clb", so only the whole word matches; "-game", NUL, the
    // key and NUL go in before it.
    const std::string clb("-clb", 5);
    const auto at = std::search(area.begin(), area.end(), clb.begin(), clb.end());
    if (at == area.end())
        return {};
    const std::string game = std::string("-game", 6) + key + std::string(1, '\0');
    area.insert(at, game.begin(), game.end());
    return area;
}

void patchCrossLaunchBlock(std::vector<uint8_t> &area, size_t offset, const std::vector<uint8_t> &bytes) {
    constexpr size_t kBlockBytes = 26176;
    const size_t data = crossLaunchBlockData(area);
    if (data == 0 || offset + bytes.size() > kBlockBytes)
        throw std::runtime_error("patchCrossLaunchBlock: no block, or the patch runs past it");
    std::copy(bytes.begin(), bytes.end(), area.begin() + long(data + offset));
    // The checksum is the complement of the block's byte sum, stored low byte first in the last 4
    // header bytes, just before the data.
    uint32_t sum = 0;
    for (size_t i = 0; i < kBlockBytes; ++i)
        sum += area[data + i];
    const uint32_t check = ~sum;
    for (int i = 0; i < 4; ++i)
        area[data - 4 + size_t(i)] = uint8_t(check >> (8 * i));
}

// The module is copied into a private bin folder beside a VOSH_FE script that only exits with 0,
// so a hand-over to the front end ends at once.
ModuleSandbox::ModuleSandbox(const std::string &name, const std::string &tag)
    : module(name), dir(makeTempDir(tag)) {
    std::filesystem::create_directories(dir + "/bin");
    std::filesystem::copy_file(binDirectory() + "/" + module, Executable());
    std::ofstream(dir + "/bin/VOSH_FE") << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(dir + "/bin/VOSH_FE", std::filesystem::perms::owner_all);
}

std::map<std::string, std::string> ModuleSandbox::Environment(const std::string &script,
                                                              const std::string &frames) const {
    // Each call rewrites the sandbox's script file under a section header named after the module.
    std::ofstream(dir + "/script") << "[" + module + "]\n" + script;
    return {{"QVL_DISC_ROOT", std::string(QVL_BINARY_DIR) + "/disc"},
            {"QVL_BIN_DIR", dir + "/bin"},
            {"QVL_MS_ROOT", dir + "/ms"},
            {"QVL_LOG_DIR", dir + "/log"},
            {"QVL_SCRIPT", dir + "/script"},
            {"QVL_FRAME_LIMIT", frames},
            {"QVL_DEBUG", "1"},
            {"QVL_LAUNCH_CAPTURE", dir + "/launch"}};
}

FrameLoggedRun runLoggingFrames(const ModuleSandbox &box, const std::string &script,
                                const std::string &frames, int captureFrame,
                                const std::vector<std::string> &arguments) {
    auto env = box.Environment(script, frames);
    env["QVL_FRAME_LOG"] = box.dir + "/frames.log";
    env["QVL_CAPTURE_DIR"] = box.dir;
    env["QVL_CAPTURE_FRAMES"] = std::to_string(captureFrame);
    FrameLoggedRun r;
    r.run = runModule(binDirectory() + "/" + box.module, env, {}, arguments);
    r.frames = readFile(box.dir + "/frames.log");
    r.hashes = frameHashes(r.frames);
    return r;
}

// Reads whitespace-separated words three at a time and keeps every third, so each line of number,
// presented count and hash gives its hash.
std::vector<std::string> frameHashes(const std::string &frameLog) {
    std::vector<std::string> hashes;
    std::istringstream in(frameLog);
    for (std::string number, presented, hash; in >> number >> presented >> hash;)
        hashes.push_back(hash);
    return hashes;
}

// Every PNG in the folder is copied to the same path, so with several captures only the one copied
// last remains.
void keepCapture(const std::string &captureDir, const std::string &path) {
    for (const auto &entry : std::filesystem::directory_iterator(captureDir))
        if (entry.path().extension() == ".png")
            std::filesystem::copy_file(entry.path(), path, std::filesystem::copy_options::overwrite_existing);
}

void writeModuleGoldens(const std::string &goldenDir, const std::string &name, const std::string &lines,
                        const std::string &frames, const std::string &captureDir, int captureFrame) {
    std::ofstream(goldenDir + "/" + name + ".log") << lines;
    std::ofstream(goldenDir + "/" + name + ".framelog") << frames;
    keepCapture(captureDir, goldenDir + "/" + name + "-" + std::to_string(captureFrame) + ".png");
}
