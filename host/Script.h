// Input script: what the user does, keyed by vertical-blank number, for headless runs and tests.
//
// The script is a text file (QVL_SCRIPT). One event per line; '#' starts a comment; blank lines are
// skipped; words are separated by blanks.
//
//     <when> <command> [arguments]
//
// <when> is the number of the vertical blank of the running module at which the event happens (the first
// vertical blank of a module is 1), or "+N": N vertical blanks after the previous line's event. Events of
// one vertical blank happen in the order written, before the controller is sampled at that blank. Times,
// written or added up, run to vertical blank 100,000,000 (kScriptLastVblank); a line past it is malformed.
//
// Commands:
//     press BUTTON...        hold buttons (UP DOWN LEFT RIGHT CROSS CIRCLE TRIANGLE SQUARE L R START SELECT)
//     release BUTTON...      let buttons go ("release ALL" lets every button go)
//     tap BUTTON... [N]      press now and release N vertical blanks later (default 6)
//     stick X Y              analogue stick position, 0..255 each (128 128 is the centre)
//     unplug | plug          the controller gives no samples / samples again
//     suspend | resume       power events: the system suspends / has resumed
//     disc-out | disc-in     the disc is taken out / put back
//     home                   the HOME button: the system's exit request
//     wlan-off | wlan-on     the WLAN switch is turned off / on
//     dialog ANSWER          answers a message dialog: ok | yes | no | cancel. The answer is kept until a
//                            dialog is visible, so it may be written before the dialog opens.
//
// Sections choose the module a line is for, so one script drives a chain of hand-overs:
//     [*]            lines for every module (also the lines before the first section)
//     [VOSH_FE]      lines for every run of VOSH_FE
//     [VOSH_FE#2]    lines for the second run of VOSH_FE in this chain only (runs count from 1)
// The run count travels to the next module in the environment variable QVL_SCRIPT_RUNS.
//
// A malformed line is reported with the file and line number and skipped; the rest of the script is used.
//
// Tests queue events directly with hostScriptQueue, or load a script text with hostScriptLoadText.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Scheduler.h"

namespace host {

enum class ScriptCommand {
    Press,
    Release,
    Stick,
    Unplug,
    Plug,
    Suspend,
    Resume,
    DiscOut,
    DiscIn,
    Home,
    WlanOff,
    WlanOn,
    Dialog,
};

enum class DialogAnswer { Ok, Yes, No, Cancel };

constexpr uint32_t kScriptLastVblank = 100000000;

struct ScriptEvent {
    uint32_t vblank = 0;
    ScriptCommand command = ScriptCommand::Press;
    uint32_t buttons = 0; // Press / Release: the controller's own button bits (host/Pad.h)
    int x = 128, y = 128; // Stick
    DialogAnswer answer = DialogAnswer::Ok;
};

// Parses a script and queues the lines that apply to `moduleName` in its `run`-th run (1 = first).
// Returns the number of malformed lines (each is logged: "input script: NAME:LINE: ...").
int hostScriptLoadText(const std::string &text, const std::string &moduleName, int run,
                       const std::string &sourceName = "script");
// How many runs of this module came before in the chain (0 for its first).
int hostScriptEarlierRuns(const std::string &moduleName);
// Reads the file, counts this module's run in QVL_SCRIPT_RUNS (and writes the new count back, for the
// next module of the chain) and loads it. Returns false when the file cannot be read.
bool hostScriptLoadFile(const std::string &path, const std::string &moduleName);
// Loads QVL_SCRIPT once per process when the options ask for a headless run.
void hostScriptLoadFromOptions();
// At start-up: reads QVL_SCRIPT (for the load above) when the run is headless. False, with one line naming
// the variable and the file in `problem`, when the script is longer than any script can be (a file that
// never ends); a script that cannot be read is only logged when it is loaded.
bool hostScriptCheckOptions(std::string &problem);

void hostScriptQueue(const ScriptEvent &event); // kept in time order, stable for equal times
void hostScriptClear();
size_t hostScriptPending();
std::vector<ScriptEvent> hostScriptPendingEvents(); // a copy, in the order they will run
// Runs every queued event due at or before `vblank`. Called by the controller sampler at each vertical
// blank, before it samples.
void hostScriptDispatch(uint32_t vblank);

// Button names of the script (and of the keyboard help text): 0 when the name is unknown.
uint32_t hostScriptButtonByName(const std::string &name);

// ---- System events ----
// The framework creates its kernel callbacks and registers them here; the script (headless) and the
// window (windowed) notify them. Arguments of the power callback:
constexpr int kPowerStandby = 0x10000;
constexpr int kPowerSuspending = 0x80000;
constexpr int kPowerResumeComplete = 0x40000;
void hostRegisterExitCallback(CallbackId id);
void hostRegisterPowerCallback(CallbackId id);
// The disc goes through the disc drive of the file layer (host/Files.h: hostDriveSetCallback).
// Event entry points (scheduler side): notify the registered callback, if any.
void hostRaiseHome();
void hostRaisePower(int flags);
void hostRaiseDisc(bool present);

} // namespace host
