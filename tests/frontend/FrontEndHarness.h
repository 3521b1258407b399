// Runs the front end's Game in-process and headless on the real framework: a generated disc, the host
// scheduler on the virtual clock, scripted pads, frame stepping, the current screen, text read back from
// text layers, the sound-call log and frame captures.
//
// A test gives a body; the body runs as the module's main thread ("user_main") and drives frames with
// Step. Each frame does what the front end's timed loop does: pads, Update, RenderToLayers, drawing and
// presenting (the picture of the frame is on the display when Step returns).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "testkit/common/ArchiveWriter.h"

class GameVoshFrontEnd;
class PSPFramework;
class Layer;

struct FrontEndDisc {
    std::vector<testkit::SrEntrySpec> fe;
    std::vector<testkit::SrEntrySpec> ui;
    bool writeFe = true;
    bool writeUi = true;
    std::vector<uint8_t> feBytes; // when not empty, "FE.SR" is these bytes as they are (malformed archives)
    static FrontEndDisc demo();   // the demo disc's archives
    static FrontEndDisc empty();  // both archives present and empty
};

class FrontEndHarness {
public:
    using Picture = std::vector<uint32_t>;

    // Writes the disc into a temporary directory and runs `body` on "user_main" after start-up
    // (framework Init, the front end's factory, the main-loop preparation that calls Game::Init).
    static void Run(const FrontEndDisc &disc, const std::function<void(FrontEndHarness &)> &body,
                    const std::vector<uint8_t> &crossLaunchBlock = {});

    void Step(int frames = 1);
    // Steps until `done` holds or `limit` frames passed; returns the frames stepped.
    int StepUntil(const std::function<bool()> &done, int limit);
    int ScreenId() const;
    GameVoshFrontEnd &Game() const;
    PSPFramework &Framework() const;
    int FramesStepped() const { return frames; }
    // Pads of player 0 (host controller bits, host/Pad.h); they take effect at the next frame's sample.
    void Press(uint32_t hostButtons);
    void Release(uint32_t hostButtons);
    // A press for one frame, then two frames for the screen to answer.
    void Tap(uint32_t hostButtons);
    // Posts a framework event whose message carries `argument`, as the managers post theirs.
    static void PostEvent(uint32_t code, int32_t argument = 0);
    Picture Capture() const;
    // Hand-over: with `fail` every Framework::Run returns as a refused launch (the host's QVL_LAUNCH_FAIL
    // hook), so the caller's failure path runs in-process. (QVL_LAUNCH_CAPTURE ends the process: it
    // belongs to tests that run bin/VOSH_FE as a child.)
    static void FailLaunches(bool fail);
    // In-process launches: with a sink every launch is recorded (module and argument area) and refused,
    // before anything is shut down; null stops recording.
    struct CapturedLaunch {
        std::string module;
        std::vector<uint8_t> area;
    };
    static void ObserveLaunches(std::vector<CapturedLaunch> *sink);
    // A captured area split as a receiving module does: the strings up to the empty one, then the block.
    struct ParsedLaunch {
        std::string module;
        std::vector<std::string> strings;
        bool blockValid = false;
        std::vector<uint8_t> data; // the block's data
    };
    static ParsedLaunch ParseLaunch(const CapturedLaunch &launch);
    // With managers on, each frame also runs the framework's managers (the save-data utility's steps and
    // the Memory Stick's events), as the module's main loop does.
    void RunManagers(bool on) { managers = on; }
    // Queues one front-end input event (argument 0 unless given) and steps the frame that takes it.
    void Send(int event, int argument = 0);
    // The block a game module hands back: version, end mark, hand-over flags "returning to the front
    // end" and a current game.
    static std::vector<uint8_t> ReturningBlock(int32_t game);
    // The characters of a text layer in order.
    static std::string Text(const Layer *layer);
    std::vector<int> &SoundLog() const;
    std::string Log() const; // the console and debug log of this run so far
    const std::string &DiscRoot() const { return discRoot; }
    // When the module's main thread began (before the framework's Init).
    std::chrono::steady_clock::time_point startTime;

private:
    void Frame();
    std::string discRoot;
    int frames = 0;
    bool firstFrame = true;
    bool managers = false;
};

// Compares with tests/frontend/golden/<name>.png (QVL_UPDATE_GOLDENS=1 rewrites it).
bool frontEndMatchesGolden(const std::string &name, const FrontEndHarness::Picture &picture,
                           std::string *message);
