/*
 * Runs a module's start-up checks before its main. StartModule stores the module's game-key table
 * in gModuleKeys and answers a help request with the usage text. It stops with status 2 on a
 * start-up problem and otherwise hands argc, argv and the main to the host. CheckModuleGameKey
 * reads the same table later, so it names the right keys only after StartModule has stored them.
 */
#include "framework/flow/ModuleStart.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/Log.h"
#include "host/Options.h"
#include "host/Script.h"

namespace {

const char *const kNoKeys[] = {nullptr};
// Starts as the empty list, so a key check made before StartModule finds no keys instead of
// reading a null pointer.
const char *const *gModuleKeys = kNoKeys;

// The arguments the framework's parser takes (the system passes them; a user may type them).
const char kArguments[] = "  -game KEY    start the game KEY (ignored when it is the last argument)\n"
                          "  -pal         50 Hz television standard (PAL-50)\n"
                          "  -dvd         run from DVD media (the default)\n"
                          "  -cd          run from CD media\n"
                          "  -host0       run from the development host (\"host0:\")\n"
                          "  -nosettings  start without the stored settings\n"
                          "  -qz          lock-step input (wireless play)\n"
                          "  -clb         a cross-launch block follows the arguments (hand-over only)\n"
                          "  -h, --help   print this text and exit\n";

// Joins the keys with ", ": {"sg1", "sg2", nullptr} gives "sg1, sg2", and an empty table gives "",
// which both callers treat as "no keys".
std::string KeyList(const char *const *keys) {
    std::string list;
    for (const char *const *k = keys; *k; ++k)
        list += (list.empty() ? "" : ", ") + std::string(*k);
    return list;
}

// Skips argv[0] and matches whole strings at any position, so "-game -h" still asks for help.
bool AskedForHelp(int argc, char **argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

} // namespace

std::string ModuleUsage(const std::string &module, const char *const *gameKeys) {
    std::string text = "usage: " + module + " [-game KEY] [-pal] [-dvd | -cd | -host0] [-nosettings] [-qz]\n";
    text +=
        "A qvl module. Started with no argument it runs as the system launches it: no game key, DVD media,\n"
        "no cross-launch block.\n\narguments:\n";
    text += kArguments;
    const std::string keys = KeyList(gameKeys);
    text += "\ngame keys: " + (keys.empty() ? std::string("none (this module serves no -game key)") : keys) +
            "\n";
    text += "\nenvironment:\n" + host::hostOptionsUsage();
    return text;
}

// Only logs: an unserved key is not refused here, and a null key is ignored.
void CheckModuleGameKey(const char *key) {
    if (!key)
        return;
    for (const char *const *k = gModuleKeys; *k; ++k)
        if (std::strcmp(*k, key) == 0)
            return;
    const std::string &module = host::hostOptions().moduleName;
    const std::string keys = KeyList(gModuleKeys);
    if (keys.empty())
        host::hostLog("%s: unknown game key '%s': this module serves no game key\n", module.c_str(), key);
    else
        host::hostLog("%s: unknown game key '%s'; valid keys: %s\n", module.c_str(), key, keys.c_str());
}

int StartModule(int argc, char **argv, host::ModuleMain moduleMain, const char *const *gameKeys) {
    gModuleKeys = gameKeys ? gameKeys : kNoKeys;
    const std::string &module = host::hostOptions().moduleName;
    // Help is answered before any option or root check, so it works even when those would fail,
    // and it exits with 0.
    if (AskedForHelp(argc, argv)) {
        std::fputs(ModuleUsage(module, gModuleKeys).c_str(), stdout);
        return 0;
    }
    std::string problem = host::hostOptions().problem;
    // Short-circuits: a problem already recorded by the options skips the script and root checks,
    // and each later check fills in problem when it fails. Only the first failure is printed.
    if (!problem.empty() || !host::hostScriptCheckOptions(problem) || !host::hostPrepareRoots(problem)) {
        std::fprintf(stderr, "%s: %s\n", module.c_str(), problem.c_str());
        return 2;
    }
    return host::hostModuleEntry(argc, argv, moduleMain);
}
