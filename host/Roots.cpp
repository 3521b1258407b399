#include "host/Roots.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

#include "host/Options.h"

namespace host {
namespace {

bool IsDirectory(const std::string &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "QVL_DISC_ROOT" when the user set it, else "QVL_DISC_ROOT (default)": the user needs to know whether the
// path came from them.
std::string Variable(const char *name) {
    const char *value = std::getenv(name);
    return (value && *value) ? std::string(name) : std::string(name) + " (default)";
}

} // namespace

bool hostPrepareRoots(std::string &problem) {
    const HostOptions &o = hostOptions();
    if (!IsDirectory(o.discRoot)) {
        problem = Variable("QVL_DISC_ROOT") + ": the disc root " + o.discRoot + " is not a directory";
        return false;
    }
    if (!IsDirectory(o.hostRoot)) {
        problem = Variable("QVL_HOST_ROOT") + ": the host root " + o.hostRoot + " is not a directory";
        return false;
    }
    // A test that takes the card out (QVL_MS_PRESENT=0) wants no folder made.
    const char *present = std::getenv("QVL_MS_PRESENT");
    if (o.memoryStickRoot.empty() || (present && std::strcmp(present, "0") == 0))
        return true;
    std::error_code error;
    std::filesystem::create_directories(o.memoryStickRoot, error);
    if (!IsDirectory(o.memoryStickRoot)) {
        problem = Variable("QVL_MS_ROOT") + ": the Memory Stick root " + o.memoryStickRoot +
                  " cannot be made (" + (error ? error.message() : std::string("not a directory")) + ")";
        return false;
    }
    return true;
}

} // namespace host
