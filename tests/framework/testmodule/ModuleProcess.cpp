#include "ModuleProcess.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

std::string binDirectory() { return std::string(QVL_BINARY_DIR) + "/bin"; }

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
    if (!area.empty()) {
        areaFd = memfd_create("test-area", 0);
        if (write(areaFd, area.data(), area.size()) != ssize_t(area.size()))
            return run;
    }
    pid_t pid = fork();
    if (pid == 0) {
        for (const auto &[name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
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
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.log = readFile(logPath);
    return run;
}

bool updatingGoldens() {
    const char *v = std::getenv("QVL_UPDATE_GOLDENS");
    return v && *v && std::string(v) != "0";
}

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
