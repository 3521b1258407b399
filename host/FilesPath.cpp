// Console paths to host paths.
#include "Log.h"
#include <string>
#include <vector>

#include "Files.h"
#include "Options.h"

namespace host {
namespace {

struct Device {
    const char *prefix;
    std::string HostOptions::*root;
};

// The disc device is only reachable below the game's own folder, as the modules address it.
const Device kDevices[] = {
    {"disc0:/PSP_GAME/USRDIR", &HostOptions::discRoot},
    {"host0:", &HostOptions::hostRoot},
    {"ms0:", &HostOptions::memoryStickRoot},
};

// Joins the components of `rest` below `root`; false when a component would climb out of it.
bool joinBelow(const std::string &root, const std::string &rest, std::string &out) {
    std::string path = root.empty() ? std::string(".") : root;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find('/', start);
        if (end == std::string::npos)
            end = rest.size();
        std::string part = rest.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
            return false;
        if (path.back() != '/')
            path += '/';
        path += part;
    }
    out = path;
    return true;
}

} // namespace

bool hostMapPath(const std::string &consolePath, std::string &hostPath) {
    for (const Device &device : kDevices) {
        const std::string prefix = device.prefix;
        if (consolePath.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::string rest = consolePath.substr(prefix.size());
        // The development host spells folders with backslashes.
        for (char &c : rest)
            if (c == '\\')
                c = '/';
        // "disc0:/PSP_GAME/USRDIRX" is not below the folder.
        if (device.root == &HostOptions::discRoot && !rest.empty() && rest[0] != '/')
            break;
        if (rest.find('\0') != std::string::npos || !joinBelow(hostOptions().*device.root, rest, hostPath)) {
            hostLog("hostMapPath: refusing '%s': it leaves its device's folder\n", consolePath.c_str());
            return false;
        }
        return true;
    }
    hostLog("hostMapPath: refusing '%s': not on a known device\n", consolePath.c_str());
    return false;
}

} // namespace host
