// Runs a module executable headless in a child process with extra environment, as the system would start
// it, and collects its exit code and console log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ModuleRun {
    int exitCode = -1;
    std::string log;
};

// `area` (when not empty) is handed to the module as its argument area, as a hand-over does.
ModuleRun runModule(const std::string &executable, const std::map<std::string, std::string> &environment,
                    const std::vector<uint8_t> &area = {}, const std::vector<std::string> &arguments = {});

std::string binDirectory(); // where the modules are built
std::string makeTempDir(const std::string &tag);
std::string readFile(const std::string &path);
// True when QVL_UPDATE_GOLDENS asks the tests to write their goldens again.
bool updatingGoldens();
// The lines of a module's log that start with prefix, in order. The log prints a line that comes again at
// once only the first time, then "(the line above came N more times)": the repeats are counted back in.
std::string linesStartingWith(const std::string &log, const std::string &prefix);
// How many times `what` stands in `text`.
size_t countOf(const std::string &text, const std::string &what);
std::vector<uint8_t> readBytes(const std::string &path);

// The argument area a captured launch carries (QVL_LAUNCH_CAPTURE: the module's name, a line break, the
// area); empty when there was no launch.
std::vector<uint8_t> capturedLaunchArea(const std::string &capturePath);
// Where the cross-launch block's data starts in an argument area (after "-clb", the empty string and the
// block's 8 header bytes); 0 when the area carries no block.
size_t crossLaunchBlockData(const std::vector<uint8_t> &area);
// The area as the front end hands it back for a game: "-game KEY" put before "-clb" (empty without one).
std::vector<uint8_t> withGameKey(std::vector<uint8_t> area, const std::string &key);
// Writes `bytes` at `offset` of the area's block and stores the block's checksum again.
void patchCrossLaunchBlock(std::vector<uint8_t> &area, size_t offset, const std::vector<uint8_t> &bytes);

// A folder for runs of one module on the demo disc: the module copied into DIR/bin beside a front end that
// exits at once (so leaving the game ends the run), and the environment those runs need.
struct ModuleSandbox {
    ModuleSandbox(const std::string &module, const std::string &tag);
    // Disc, bin, Memory Stick, log and launch-capture paths, the debug log, the frame limit and the script
    // (written to DIR/script under the module's section).
    std::map<std::string, std::string> Environment(const std::string &script,
                                                   const std::string &frames) const;
    std::string Executable() const { return dir + "/bin/" + module; }
    std::string module, dir;
};

// A run of the built module that logs every vertical blank's picture hash (DIR/frames.log: "number
// swapped hash" lines) and captures one frame as a PNG in DIR.
struct FrameLoggedRun {
    ModuleRun run;
    std::string frames;              // the frame log's text
    std::vector<std::string> hashes; // one per vertical blank
};
FrameLoggedRun runLoggingFrames(const ModuleSandbox &box, const std::string &script,
                                const std::string &frames, int captureFrame,
                                const std::vector<std::string> &arguments);
// The hash column of a frame log (one "number presented hash" line a frame), in frame order.
std::vector<std::string> frameHashes(const std::string &frameLog);
// Copies the PNG a run captured into captureDir to `path`.
void keepCapture(const std::string &captureDir, const std::string &path);
// Writes a module test's goldens: NAME.log (its log lines), NAME.framelog and the capture found in
// captureDir as NAME-FRAME.png.
void writeModuleGoldens(const std::string &goldenDir, const std::string &name, const std::string &lines,
                        const std::string &frames, const std::string &captureDir, int captureFrame);
