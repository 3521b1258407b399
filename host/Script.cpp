/*
 * Turns input-script text into ScriptEvents and keeps them in one mutex-guarded queue ordered by
 * vertical blank, then turns the events that fall due into controller, power, disc, WLAN and
 * dialog actions. Loading runs hostScriptLoadText, which splits each line into words and hands
 * event lines to Parser::line; section headers switch whether later lines are queued or only
 * checked. A file load first counts this module's run in the QVL_SCRIPT_RUNS environment variable,
 * which decides which "#RUN" sections apply. In a headless start-up, hostScriptCheckOptions reads
 * QVL_SCRIPT once, and hostScriptLoadFromOptions parses that saved text, reading the file again
 * only when that first read failed. hostScriptDispatch pops the due events one at a time and runs
 * each one after releasing the lock.
 */
#include "Script.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "Adhoc.h"
#include "Dialog.h"
#include "Log.h"
#include "Options.h"
#include "Pad.h"

namespace host {
namespace {

// Length of a tap written without a count: a tap at blank T presses at T and releases at T+6.
constexpr uint32_t kDefaultTapFrames = 6;

// Every access to events takes the mutex, because queueing, counting, copying and dispatch all go
// through this one shared instance.
struct ScriptQueue {
    std::mutex mutex;
    std::deque<ScriptEvent> events; // sorted by vblank, stable
};

ScriptQueue &queue() {
    // Created on first use and never deleted, so it stays valid for code that runs during static
    // destruction.
    static ScriptQueue *instance = new ScriptQueue;
    return *instance;
}

struct ButtonName {
    const char *name;
    uint32_t bit;
};
// Lookup upper-cases the word first, so "cross" and "Cross" both find CROSS.
constexpr ButtonName kButtons[] = {
    {"UP", kPadUp},       {"DOWN", kPadDown},     {"LEFT", kPadLeft},         {"RIGHT", kPadRight},
    {"CROSS", kPadCross}, {"CIRCLE", kPadCircle}, {"TRIANGLE", kPadTriangle}, {"SQUARE", kPadSquare},
    {"L", kPadL},         {"R", kPadR},           {"START", kPadStart},       {"SELECT", kPadSelect},
};

// Only ASCII a-z change; every other byte is kept as it is.
std::string upper(std::string s) {
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// Strict unsigned decimal within [0, limit].
bool parseNumber(const std::string &word, uint32_t limit, uint32_t &out) {
    // At most 10 digits: even 9,999,999,999 fits in uint64_t, so the loop below cannot overflow.
    // "007" gives 7; "", "+3", "-1" and "1e3" are rejected.
    if (word.empty() || word.size() > 10)
        return false;
    uint64_t v = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + uint64_t(c - '0');
    }
    if (v > limit)
        return false;
    out = uint32_t(v);
    return true;
}

// A section header "[NAME]" or "[NAME#RUN]" selects the lines that follow.
bool sectionApplies(const std::string &header, const std::string &moduleName, int run, bool &ok) {
    ok = true;
    if (header == "*")
        return true;
    size_t hash = header.find('#');
    std::string name = header.substr(0, hash);
    if (name.empty()) {
        ok = false;
        return false;
    }
    if (hash == std::string::npos)
        return name == moduleName;
    uint32_t wanted = 0;
    if (!parseNumber(header.substr(hash + 1), 1000000, wanted) || wanted == 0) {
        ok = false;
        return false;
    }
    return name == moduleName && int(wanted) == run;
}

// previous holds the time of the last accepted event line and is the base for "+N". It is reset to
// 0 at each section header.
struct Parser {
    std::string source;
    int lineNumber = 0;
    int errors = 0;
    uint32_t previous = 0;

    void fail(const std::string &what) {
        hostLog("input script: %s:%d: %s\n", source.c_str(), lineNumber, what.c_str());
        ++errors;
    }

    // ORs the bits of words[first, last) into mask. An empty range or one unknown name fails the
    // whole line, so nothing from it is queued.
    bool buttons(const std::vector<std::string> &words, size_t first, size_t last, uint32_t &mask) {
        mask = 0;
        if (first >= last) {
            fail("no button named");
            return false;
        }
        for (size_t i = first; i < last; ++i) {
            uint32_t bit = hostScriptButtonByName(words[i]);
            if (!bit) {
                fail("unknown button '" + words[i] + "'");
                return false;
            }
            mask |= bit;
        }
        return true;
    }

    // Parses one event line; queues nothing when `apply` is false (but still checks it).
    void line(const std::vector<std::string> &words, bool apply) {
        // Any failure returns before previous is updated and before anything is queued, so a
        // malformed line leaves the next "+N" relative to the last good line.
        uint32_t when = 0;
        const std::string &time = words[0];
        // Relative time: with previous at 100, "+20" gives blank 120. The check below rejects a
        // sum past kScriptLastVblank.
        if (!time.empty() && time[0] == '+') {
            uint32_t delta = 0;
            if (!parseNumber(time.substr(1), kScriptLastVblank, delta))
                return fail("bad time '" + time + "'");
            // Relative times add up line by line: the sum is held to the same limit as a written time.
            if (uint64_t(previous) + delta > kScriptLastVblank)
                return fail("time '" + time + "' goes past vertical blank " +
                            std::to_string(kScriptLastVblank));
            when = previous + delta;
        } else if (!parseNumber(time, kScriptLastVblank, when)) {
            return fail("bad time '" + time + "'");
        }
        if (words.size() < 2)
            return fail("no command");
        std::string command = words[1];
        std::vector<ScriptEvent> out;
        ScriptEvent e;
        e.vblank = when;
        // Shared by the argument-free commands; extra words make the line malformed.
        auto noArguments = [&](ScriptCommand c) {
            if (words.size() != 2)
                return fail("'" + command + "' takes no arguments");
            e.command = c;
            out.push_back(e);
        };
        if (command == "press" || command == "release") {
            e.command = command == "press" ? ScriptCommand::Press : ScriptCommand::Release;
            // "release ALL" sets every bit of the mask, not only the twelve named buttons.
            if (command == "release" && words.size() == 3 && upper(words[2]) == "ALL") {
                e.buttons = 0xFFFFFFFFu;
            } else if (!buttons(words, 2, words.size(), e.buttons)) {
                return;
            }
            out.push_back(e);
        } else if (command == "tap") {
            size_t last = words.size();
            uint32_t frames = kDefaultTapFrames;
            // A trailing number counts as the tap length only when a button comes before it. "tap
            // CROSS 10" releases 10 blanks after the press, but "tap 10" treats "10" as a button
            // name and fails.
            if (last > 3 && words[last - 1][0] >= '0' && words[last - 1][0] <= '9') {
                if (!parseNumber(words[last - 1], 100000, frames) || frames == 0)
                    return fail("bad tap length '" + words[last - 1] + "'");
                --last;
            }
            if (!buttons(words, 2, last, e.buttons))
                return;
            e.command = ScriptCommand::Press;
            out.push_back(e);
            e.command = ScriptCommand::Release;
            // previous stays at the press time, so a following "+N" counts from the press, not
            // from the release.
            e.vblank = when + frames;
            out.push_back(e);
        } else if (command == "stick") {
            uint32_t x = 0, y = 0;
            if (words.size() != 4 || !parseNumber(words[2], 255, x) || !parseNumber(words[3], 255, y))
                return fail("stick wants X Y in 0..255");
            e.command = ScriptCommand::Stick;
            e.x = int(x);
            e.y = int(y);
            out.push_back(e);
        } else if (command == "unplug") {
            noArguments(ScriptCommand::Unplug);
        } else if (command == "plug") {
            noArguments(ScriptCommand::Plug);
        } else if (command == "suspend") {
            noArguments(ScriptCommand::Suspend);
        } else if (command == "resume") {
            noArguments(ScriptCommand::Resume);
        } else if (command == "disc-out") {
            noArguments(ScriptCommand::DiscOut);
        } else if (command == "disc-in") {
            noArguments(ScriptCommand::DiscIn);
        } else if (command == "home") {
            noArguments(ScriptCommand::Home);
        } else if (command == "wlan-off") {
            noArguments(ScriptCommand::WlanOff);
        } else if (command == "wlan-on") {
            noArguments(ScriptCommand::WlanOn);
        } else if (command == "dialog") {
            if (words.size() != 3)
                return fail("dialog wants one answer: ok, yes, no or cancel");
            std::string a = words[2];
            if (a == "ok")
                e.answer = DialogAnswer::Ok;
            else if (a == "yes")
                e.answer = DialogAnswer::Yes;
            else if (a == "no")
                e.answer = DialogAnswer::No;
            else if (a == "cancel")
                e.answer = DialogAnswer::Cancel;
            else
                return fail("unknown dialog answer '" + a + "'");
            e.command = ScriptCommand::Dialog;
            out.push_back(e);
        } else {
            return fail("unknown command '" + command + "'");
        }
        // Updated even when apply is false, so relative times still add up correctly through lines
        // that are only checked.
        previous = when;
        if (apply)
            for (const ScriptEvent &ev : out)
                hostScriptQueue(ev);
    }
};

// Splits on any run of whitespace. Because leading blanks are skipped, an indented line still
// yields its words.
std::vector<std::string> split(const std::string &line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

// The runs of each module so far in the chain: "NAME=N,NAME=N" in QVL_SCRIPT_RUNS.
std::vector<std::pair<std::string, int>> runsSoFar() {
    const char *env = std::getenv("QVL_SCRIPT_RUNS");
    std::string runs = env ? env : "";
    std::vector<std::pair<std::string, int>> entries;
    std::istringstream in(runs);
    std::string item;
    while (std::getline(in, item, ',')) {
        size_t eq = item.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        int n = std::atoi(item.c_str() + eq + 1);
        entries.emplace_back(item.substr(0, eq), std::clamp(n, 0, 1000000));
    }
    return entries;
}

// Counts this module's run in the chain and writes the counts back for the next module.
int countRun(const std::string &moduleName) {
    std::vector<std::pair<std::string, int>> entries = runsSoFar();
    int run = 1;
    bool found = false;
    for (auto &e : entries) {
        if (e.first == moduleName) {
            e.second += 1;
            run = e.second;
            found = true;
        }
    }
    if (!found)
        entries.emplace_back(moduleName, 1);
    std::string text;
    for (auto &e : entries)
        text += (text.empty() ? "" : ",") + e.first + "=" + std::to_string(e.second);
    // Overwrites the variable in this process's environment, where processes started afterwards
    // inherit it.
    setenv("QVL_SCRIPT_RUNS", text.c_str(), 1);
    return run;
}

} // namespace

// Case-insensitive; returns 0 for an unknown name, which callers treat as failure.
uint32_t hostScriptButtonByName(const std::string &name) {
    std::string n = upper(name);
    for (const ButtonName &b : kButtons)
        if (n == b.name)
            return b.bit;
    return 0;
}

int hostScriptLoadText(const std::string &text, const std::string &moduleName, int run,
                       const std::string &sourceName) {
    Parser p;
    p.source = sourceName;
    bool apply = true;
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        ++p.lineNumber;
        // The comment cut is applied only to lines that are not headers.
        size_t hash = raw.find('#');
        // '#' inside a section header is the run separator, not a comment.
        size_t open = raw.find_first_not_of(" \t\r");
        bool isHeader = open != std::string::npos && raw[open] == '[';
        // A header keeps the whole raw line, so text after ']', even a "# ..." comment, makes it a
        // bad header.
        std::string line = isHeader ? raw : raw.substr(0, hash);
        std::vector<std::string> words = split(line);
        if (words.empty())
            continue;
        if (isHeader) {
            size_t close = line.find(']');
            if (close == std::string::npos ||
                line.find_first_not_of(" \t\r", close + 1) != std::string::npos) {
                p.fail("bad section header");
                // After a bad header, the lines that follow are still checked but are not queued
                // until a valid header appears.
                apply = false;
                continue;
            }
            // The header is the text between the first '[' and the first ']', taken exactly as
            // written.
            std::string header = line.substr(open + 1, close - open - 1);
            bool ok = true;
            apply = sectionApplies(header, moduleName, run, ok);
            if (!ok)
                p.fail("bad section header '" + header + "'");
            p.previous = 0;
            continue;
        }
        p.line(words, apply);
    }
    return p.errors;
}

namespace {

// Scripts are a few hundred lines; this bound stops a file that never ends (a device, a runaway
// generator) from filling the memory.
constexpr std::streamsize kMaxScriptBytes = std::streamsize(1) << 20;

enum class ScriptRead { kRead, kUnreadable, kTooLong };

// Reads the whole script into `text`; `problem` says why it was not read.
ScriptRead readScript(const std::string &path, std::string &text, std::string &problem) {
    // Binary mode, so the bytes come through unchanged. A path that cannot be opened is reported
    // as unreadable.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot be read";
        return ScriptRead::kUnreadable;
    }
    // Reads up to one byte more than the limit: getting that extra byte is what shows the file is
    // too long. A file of exactly 1,048,576 bytes is still accepted.
    text.assign(size_t(kMaxScriptBytes) + 1, 0);
    in.read(text.data(), kMaxScriptBytes + 1);
    text.resize(size_t(in.gcount()));
    if (in.gcount() > kMaxScriptBytes) {
        problem = "is longer than " + std::to_string(kMaxScriptBytes) + " bytes";
        text.clear();
        return ScriptRead::kTooLong;
    }
    return ScriptRead::kRead;
}

// QVL_SCRIPT as read at start-up, so that it is read once (it may be a pipe).
struct StartupScript {
    bool read = false;
    std::string text;
};

StartupScript &startupScript() {
    static StartupScript script;
    return script;
}

// Counts the run before parsing, because the run number decides which "#RUN" sections apply. The
// logged event count is the whole queue, including any events queued earlier.
void loadText(const std::string &path, const std::string &text, const std::string &moduleName) {
    int run = countRun(moduleName);
    int errors = hostScriptLoadText(text, moduleName, run, path);
    hostLog("input script: %s: %zu events for %s (run %d), %d malformed lines skipped\n", path.c_str(),
            hostScriptPending(), moduleName.c_str(), run, errors);
}

} // namespace

bool hostScriptLoadFile(const std::string &path, const std::string &moduleName) {
    std::string text, problem;
    if (readScript(path, text, problem) != ScriptRead::kRead) {
        hostLog("input script: %s: %s\n", path.c_str(), problem.c_str());
        return false;
    }
    loadText(path, text, moduleName);
    return true;
}

// Only a script that is too long fails the check. An unreadable one leaves script.read false, so
// the later load tries the file again and logs the reason.
bool hostScriptCheckOptions(std::string &problem) {
    const HostOptions &o = hostOptions();
    if (!o.headless || o.scriptPath.empty())
        return true;
    StartupScript &script = startupScript();
    std::string why;
    const ScriptRead result = readScript(o.scriptPath, script.text, why);
    script.read = result == ScriptRead::kRead;
    // A script that cannot be read is named when it is loaded, and the run goes on without it.
    if (result != ScriptRead::kTooLong)
        return true;
    problem = "QVL_SCRIPT: the input script " + o.scriptPath + " " + why;
    return false;
}

// Only reads QVL_SCRIPT_RUNS and never writes it back, unlike countRun.
int hostScriptEarlierRuns(const std::string &moduleName) {
    for (const auto &e : runsSoFar())
        if (e.first == moduleName)
            return e.second;
    return 0;
}

void hostScriptLoadFromOptions() {
    static std::once_flag once;
    // call_once makes sure that repeated calls neither count the run again nor queue the events
    // twice.
    std::call_once(once, [] {
        const HostOptions &o = hostOptions();
        if (!o.headless || o.scriptPath.empty())
            return;
        StartupScript &script = startupScript();
        if (script.read)
            loadText(o.scriptPath, script.text, o.moduleName);
        else
            hostScriptLoadFile(o.scriptPath, o.moduleName);
    });
}

void hostScriptQueue(const ScriptEvent &event) {
    ScriptQueue &q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    // upper_bound puts the new event after every queued event with the same vblank. With queued
    // times 5, 5, 9, a new 5 goes third, which keeps the written order within one blank.
    auto at = std::upper_bound(q.events.begin(), q.events.end(), event.vblank,
                               [](uint32_t v, const ScriptEvent &e) { return v < e.vblank; });
    q.events.insert(at, event);
}

void hostScriptClear() {
    ScriptQueue &q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.events.clear();
}

size_t hostScriptPending() {
    ScriptQueue &q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.events.size();
}

std::vector<ScriptEvent> hostScriptPendingEvents() {
    ScriptQueue &q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return std::vector<ScriptEvent>(q.events.begin(), q.events.end());
}

// Takes the lock only to pop one event and releases it before acting, so an action may call back
// into the queue without deadlock. Events queued during dispatch that are due at or before vblank
// also run in this same call.
void hostScriptDispatch(uint32_t vblank) {
    ScriptQueue &q = queue();
    for (;;) {
        ScriptEvent e;
        {
            std::lock_guard<std::mutex> lock(q.mutex);
            if (q.events.empty() || q.events.front().vblank > vblank)
                return;
            e = q.events.front();
            q.events.pop_front();
        }
        switch (e.command) {
        case ScriptCommand::Press:
            hostPadPress(PadSource::Script, e.buttons);
            break;
        case ScriptCommand::Release:
            hostPadRelease(PadSource::Script, e.buttons);
            break;
        case ScriptCommand::Stick:
            hostPadSetStick(PadSource::Script, e.x, e.y);
            break;
        case ScriptCommand::Unplug:
            hostPadSetConnected(false);
            break;
        case ScriptCommand::Plug:
            hostPadSetConnected(true);
            break;
        case ScriptCommand::Suspend:
            hostRaisePower(kPowerSuspending);
            break;
        case ScriptCommand::Resume:
            hostRaisePower(kPowerResumeComplete);
            break;
        case ScriptCommand::DiscOut:
            hostRaiseDisc(false);
            break;
        case ScriptCommand::DiscIn:
            hostRaiseDisc(true);
            break;
        case ScriptCommand::Home:
            hostRaiseHome();
            break;
        case ScriptCommand::WlanOff:
        // Both WLAN commands share one call; the switch state is whether the command was WlanOn.
        case ScriptCommand::WlanOn:
            hostWlanSetSwitch(e.command == ScriptCommand::WlanOn);
            break;
        case ScriptCommand::Dialog:
            hostDialogAnswer(e.answer);
            break;
        }
    }
}

} // namespace host
