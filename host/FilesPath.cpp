// Console paths to host paths.
#include "Log.h"
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "Files.h"
#include "Options.h"

namespace host {
namespace {

struct Device {
    const char *prefix;
    std::string HostOptions::*root;
    bool anyCase; // names are found whatever their letters' case
};

// The disc device is only reachable below the game's own folder, as the modules address it. The
// development host's file system does not tell letter cases apart, and the modules spell the names of
// host0: as they please ("classic\MAW.sr" for the disc's MAW.SR): its names are found in any case.
const Device kDevices[] = {
    {"disc0:/PSP_GAME/USRDIR", &HostOptions::discRoot, false},
    {"host0:", &HostOptions::hostRoot, true},
    {"ms0:", &HostOptions::memoryStickRoot, false},
};

bool sameIgnoringCase(const std::string &a, const char *b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return i == a.size() && !b[i];
}

// The entry of folder `dir` named `part` in any case: the exact name when it is there, else the first
// (in byte order, so the choice does not depend on the directory's order) that differs only in case;
// `part` itself when none does (the open then reports the missing file).
std::string entryInAnyCase(const std::string &dir, const std::string &part) {
    struct stat st {};
    if (::lstat((dir + "/" + part).c_str(), &st) == 0)
        return part;
    DIR *folder = ::opendir(dir.c_str());
    if (!folder)
        return part;
    std::string best;
    while (const dirent *entry = ::readdir(folder))
        if (sameIgnoringCase(part, entry->d_name) && (best.empty() || best > entry->d_name))
            best = entry->d_name;
    ::closedir(folder);
    return best.empty() ? part : best;
}

// Joins the components of `rest` below `root`; false when a component would climb out of it.
bool joinBelow(const std::string &root, const std::string &rest, bool anyCase, std::string &out) {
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
        if (anyCase)
            part = entryInAnyCase(path, part);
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
        if (rest.find('\0') != std::string::npos ||
            !joinBelow(hostOptions().*device.root, rest, device.anyCase, hostPath)) {
            hostLog("hostMapPath: refusing '%s': it leaves its device's folder\n", consolePath.c_str());
            return false;
        }
        return true;
    }
    hostLog("hostMapPath: refusing '%s': not on a known device\n", consolePath.c_str());
    return false;
}

} // namespace host
