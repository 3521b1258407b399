// Module start and the hand-over between modules.
//
// A module is an executable in the bin directory named as the module. The hand-over passes the argument
// area byte for byte through an inherited memfd (its descriptor in QVL_ARGS_FD) and execv()s the next
// module: no shell is involved, and the name is checked (letters, digits and "_") and the executable must
// exist before anything is shut down.
//
// Test hooks (environment): QVL_LAUNCH_CAPTURE=<file> writes "<module>\n" and then the area to the file
// and ends the process instead of executing; QVL_LAUNCH_FAIL=1 makes every launch fail. In-process tests
// set a launch observer instead. While a capture or an observer stands in for the modules, every module
// counts as present.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host {

constexpr std::size_t kMaxArgumentArea = 27904;
constexpr int kMaxArguments = 20;

using ModuleMain = int (*)(int argc, char **argv);

// The process's main(): reads the options and the argument area, splits it into at most 20 strings (up to
// the first empty one), starts "user_main" (priority 23) running moduleMain, runs the scheduler, and ends
// the process when the module ends or hands over.
int hostModuleEntry(int argc, char **argv, ModuleMain moduleMain);

// The argument area this module was started with (its own copy, valid for the life of the module).
const uint8_t *hostArgumentArea(std::size_t *length);
// Replaces the area (tests, and the module entry itself); returns the module's copy.
uint8_t *hostSetArgumentArea(const uint8_t *bytes, std::size_t length);
// The area the module entry reads: the one handed over through QVL_ARGS_FD (which must be a descriptor
// number), else one built from the command line of a start by hand. What does not fit is logged.
std::vector<uint8_t> hostReadArgumentArea(int argc, char **argv);
// Splits an area as the module entry does; returns argc. argv entries point into `area`. Strings past
// maxArguments and an unterminated string are dropped with a log line.
int hostSplitArguments(uint8_t *area, std::size_t length, char **argv, int maxArguments);

// Maps "disc0:/PSP_GAME/USRDIR/NAME.prx" or "host0:NAME.prx" to NAME; empty when the path names no
// module (bad prefix, extension, or characters other than letters, digits and "_").
std::string hostModuleNameFromPath(const std::string &path);
// True when the module's executable exists and may be executed.
bool hostModuleExists(const std::string &path);
// What a launch checks while everything still runs: a module name, an area that fits, the test hooks
// (QVL_LAUNCH_FAIL, the observer) and, unless a hook stands in for it, the module's executable in the bin
// directory. 0, or -1 with a log line saying why; the caller shuts nothing down after -1.
int hostPrepareLaunch(const std::string &path, const void *area, std::size_t length);

// In-process test hook: sees the module name and the argument area of every launch at its preparation;
// the launch is then refused, so the caller's failure path runs. An empty function removes it.
using LaunchObserver =
    std::function<void(const std::string &module, const uint8_t *area, std::size_t length)>;
void hostSetLaunchObserver(LaunchObserver observer);

// Loads and executes the module. Returns (a negative value) only when the launch failed.
int hostLoadExec(const std::string &path, const void *area, std::size_t length);

// Ends the module now (the system's exit-game service).
[[noreturn]] void hostExitGame(int code);

} // namespace host
