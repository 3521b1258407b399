// Host options. They are read from environment variables so that a chain of modules, each started by
// the previous one's hand-over, keeps them:
//   QVL_DISC_ROOT    directory that stands for "disc0:/PSP_GAME/USRDIR" (default: the generated demo disc)
//   QVL_HOST_ROOT    directory for "host0:" (default: the disc root)
//   QVL_MS_ROOT      directory for "ms0:" (default: $XDG_DATA_HOME/qvl/ms0, else ~/.local/share/qvl/ms0)
//   QVL_HEADLESS     1: no window, virtual clock; unset: windowed when a display is there
//   QVL_FRAME_LIMIT  end the module after this many vertical blanks (0 = no limit); "pN": after the Nth
//                    presented frame (a windowed run on a busy machine presents fewer frames per blank)
//   QVL_SCRIPT       input script for headless runs
//   QVL_CAPTURE_DIR  where PNG captures go; QVL_CAPTURE_FRAMES "60,120,..." chooses the vertical blanks,
//                    "p30" the 30th presented frame (the same picture whatever the machine's speed)
//   QVL_FRAME_LOG    file that receives one line per vertical blank (frame, swapped, hash)
//   QVL_LOG          file that receives the console log of every module (appended); default stdout
//   QVL_BIN_DIR      where the modules' executables are (default: beside this executable)
//   QVL_DEBUG        1: the framework's debug print writes to the log
//   QVL_WAV          headless: file that receives everything the PCM output plays (16-bit stereo WAV)
//   QVL_LOG_DIR      where the modules' development logs and written-back files go (default:
//                    $XDG_DATA_HOME/qvl/log); never the disc root, which may be read-only
//   QVL_TIME_MONITOR 1: show the time monitor (profiling graph and section list) from start-up; with
//                    QVL_DEBUG=1 its section names and per-frame times go to the log
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct HostOptions {
    std::string discRoot;
    std::string hostRoot;
    std::string memoryStickRoot;
    bool headless = false;
    uint32_t frameLimit = 0;
    uint32_t presentedFrameLimit = 0; // QVL_FRAME_LIMIT=pN
    std::string scriptPath;
    std::string captureDir;
    std::vector<uint32_t> captureFrames;
    std::vector<uint32_t> capturePresented; // "pN" entries of QVL_CAPTURE_FRAMES
    std::string frameLogPath;
    std::string wavPath;    // QVL_WAV
    std::string moduleName; // the executable's own name (VOSH_FE, QUELLMAW, ...)
    std::string binDir;     // where the modules' executables are
    std::string logDir;     // QVL_LOG_DIR
    std::string problem;    // one line naming a variable that cannot be used; empty when all can
    bool timeMonitor = false; // QVL_TIME_MONITOR=1: the time monitor shown from start-up
};

// Reads the environment once; later calls return the same record. Tests may change it with
// hostOptionsForTest before the module starts.
const HostOptions &hostOptions();
HostOptions &hostOptionsForTest();

// The path of a file in the log directory, which is created when missing; empty when it cannot be.
std::string hostLogFilePath(const char *name);

// The variables above with one line of help each, for a module's usage text.
std::string hostOptionsUsage();

} // namespace host
