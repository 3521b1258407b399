/*
 * Runs the front end in this process against a temporary disc. Run writes the archives and points
 * the host options at that root. It builds the argument area, with an optional cross-launch block,
 * and starts a user_main thread on a virtual clock. That thread creates the framework and the
 * game, runs the test body, then tears down every global so the next Run starts as a new process
 * would. Inside the body, Frame drives one main-loop pass, and Step, Send, StepUntil and Tap are
 * built on it; Press and Release set the scripted pad state that the next frame samples. Log
 * returns only the part of one per-process log file written since the current Run began, marked by
 * gLogStart, while SoundLog holds the ids the sound hook recorded.
 */
#include "FrontEndHarness.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "framework/events/EventHandler.h"
#include "framework/files/PlatformFile.h"
#include "framework/files/ResourceArchive.h"
#include "framework/flow/PSPFramework.h"
#include "framework/flow/Services.h"
#include "framework/sound/PcmOutput.h"
#include "framework/sound/SoundMixer.h"
#include "framework/state/CrossLaunchBlock.h"
#include "framework/state/MemoryCardManager.h"
#include "framework/state/PersistentData.h"
#include "framework/text/Font.h"
#include "framework/tools/Particles.h"
#include "framework/tools/TimeMonitor.h"
#include "framework/video/Layer.h"
#include "frontend/toolkit/FrontEndSound.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/Screen.h"
#include "host/Clock.h"
#include "host/Dialog.h"
#include "host/Files.h"
#include "host/GraphicsEngine.h"
#include "host/Launch.h"
#include "host/Log.h"
#include "host/Options.h"
#include "host/Pad.h"
#include "host/Presenter.h"
#include "host/SaveData.h"
#include "host/Scheduler.h"
#include "host/Script.h"
#include "testkit/common/FrontEndFixtures.h"
#include "testkit/common/UiFixtures.h"

namespace fs = std::filesystem;

namespace {

// Ids passed to the front end's sound hook during the current run; Run clears it and installs the
// hook.
std::vector<int> &soundCalls() {
    static std::vector<int> calls;
    return calls;
}

// The console log goes to one file per test process, so a test can read what its run printed.
std::string logPath() {
    // Built once per process: QVL_LOG is used if given, else a per-pid temporary path is exported
    // through it. QVL_DEBUG is set only when not already set, and a leftover file of that name is
    // removed.
    static const std::string path = [] {
        const char *given = std::getenv("QVL_LOG");
        if (given && *given)
            return std::string(given);
        std::string p = (fs::temp_directory_path() / ("qvl-fe-log-" + std::to_string(getpid()))).string();
        setenv("QVL_LOG", p.c_str(), 1);
        setenv("QVL_DEBUG", "1", 0);
        std::remove(p.c_str());
        return p;
    }();
    return path;
}

// Size of the log file when the current Run began; Log returns only what follows it.
std::size_t gLogStart = 0;

} // namespace

// The front end's factory, as the module has it.
void CreateGame(const char *) {
    gGame = new GameVoshFrontEnd();
}

// The demo disc: the front-end entries for FE.SR, and the UI entries followed by the front end's
// own UI entries for UI.SR.
FrontEndDisc FrontEndDisc::demo() {
    FrontEndDisc disc;
    disc.fe = testkit::makeFrontEndArchiveEntries();
    disc.ui = testkit::makeUiArchiveEntries();
    for (auto &entry : testkit::makeFrontEndUiEntries())
        disc.ui.push_back(std::move(entry));
    return disc;
}

FrontEndDisc FrontEndDisc::empty() {
    return FrontEndDisc{};
}

void FrontEndHarness::Run(const FrontEndDisc &disc, const std::function<void(FrontEndHarness &)> &body,
                          const std::vector<uint8_t> &crossLaunchBlock) {
    // The serial keeps temporary roots distinct across runs in one process.
    static int serial = 0;
    const fs::path root =
        fs::temp_directory_path() / ("qvl-fe-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    fs::create_directories(root / "disc" / "classic");
    fs::create_directories(root / "ms0");
    // Raw feBytes win over the entry list; with neither, FE.SR is absent, and UI.SR is written
    // only when writeUi is set.
    if (!disc.feBytes.empty())
        testkit::writeFile((root / "disc" / "classic" / "FE.SR").string(), disc.feBytes);
    else if (disc.writeFe)
        testkit::writeSrArchive((root / "disc" / "classic" / "FE.SR").string(), disc.fe);
    if (disc.writeUi)
        testkit::writeSrArchive((root / "disc" / "classic" / "UI.SR").string(), disc.ui);

    const std::string log = logPath();
    // Flushing first makes the recorded size include everything earlier runs printed.
    host::hostLogFlush();
    gLogStart = fs::is_regular_file(log) ? std::size_t(fs::file_size(log)) : 0;
    host::HostOptions &o = host::hostOptionsForTest();
    // The host options are restored after the scheduler returns.
    const host::HostOptions saved = o;
    o.discRoot = (root / "disc").string();
    o.hostRoot = o.discRoot;
    o.memoryStickRoot = (root / "ms0").string();
    o.headless = true;
    o.moduleName = "VOSH_FE";
    // Resets the media, archive, file, pad, I/O-latency and sound state that a previous run may
    // have left.
    SetMediaType(0);
    srSetAsyncMode(0);
    srCloseArchive();
    platfileResetForTest();
    host::hostPadResetForTest();
    host::hostIoSetAsyncLatency(0);
    soundCalls().clear();
    gFrontEndSoundCallHook = [](int id) { soundCalls().push_back(id); };
    gFrontEndSound.Reset();

    FrontEndHarness harness;
    harness.discRoot = o.discRoot;
    std::vector<uint8_t> area;
    // sizeof counts the literal's own terminator, so the area starts "VOSH_FE", "-clb" and an
    // empty string, then the block, then two zero bytes.
    const char strings[] = "VOSH_FE\0-clb\0";
    if (!crossLaunchBlock.empty()) {
        area.assign(strings, strings + sizeof strings);
        area.insert(area.end(), crossLaunchBlock.begin(), crossLaunchBlock.end());
        area.push_back(0);
        area.push_back(0);
    } else {
        // The first 8 bytes give "VOSH_FE" and its terminator; the extra 0 is the empty string
        // that ends the list.
        area.assign(strings, strings + 8); // "VOSH_FE" alone
        area.push_back(0);
    }
    uint8_t *copy = host::hostSetArgumentArea(area.data(), area.size());
    static char *argv[host::kMaxArguments + 1];
    // argv points into the host's copy of the area and is passed to the framework's Init.
    const int argc = host::hostSplitArguments(copy, area.size(), argv, host::kMaxArguments);

    // The virtual clock is on for the whole run and switched off after the scheduler returns.
    host::hostClockSetVirtual(true);
    host::hostThreadCreate("user_main", 23, [&] {
        harness.startTime = std::chrono::steady_clock::now();
        auto *fw = new PSPFramework;
        // A fatal error (a damaged archive) is in the log; the run goes on for the test to look at it.
        fw->fatalErrorForTest = [](const char *) {};
        gFramework = fw;
        // Init, game creation and PrepareMainLoop come before the body, so the body's first Frame
        // is the first Update.
        fw->Init(argc, argv);
        CreateGame(nullptr);
        fw->PrepareMainLoop();
        // alwaysDraw is set after PrepareMainLoop, before any Frame.
        fw->alwaysDraw = 1;
        body(harness);
        fwStopSound();
        // The player and the mixer outlive the run; the next run loads its own disc's samples and
        // starts silent, as a new process does.
        gFrontEndSound.ReleaseAllChannels();
        HXSound::StopAllVoices();
        const PcmRingView ring = PCM_GetRing();
        // Each allocated ring buffer of kPcmBufferBytes is zeroed.
        for (int16_t *buffer : ring.buffers)
            if (buffer)
                std::memset(buffer, 0, kPcmBufferBytes);
        srSetAsyncMode(0);
        srCloseArchive();
        delete gGame;
        gGame = nullptr;
        delete gParticleManager;
        gParticleManager = nullptr;
        // The save-data manager lives as long as a module; the next run starts with none, as a new
        // process does (an automatic load started here never ends: the harness runs no managers).
        delete gMemoryCardManager;
        gMemoryCardManager = nullptr;
        host::hostSavedataResetForTest();
        // A dialog or a scripted answer left open belongs to this run only.
        host::hostDialogResetForTest();
        host::hostScriptClear();
        host::hostMsSetPresentForTest(-1);
        host::hostMsSetFreeBytesForTest(-1);
        fw->DestroyAllLayers();
        // The module-lifetime objects of the framework's start-up, which a process would leave to its end.
        for (Layer *l = fw->messageLayerList; l;) {
            Layer *next = l->next;
            delete l;
            l = next;
        }
        fw->messageLayerList = nullptr;
        delete fw->timeMonitor;
        fw->timeMonitor = nullptr;
        gFramework = nullptr;
        delete fw;
    });
    // Runs the scheduled thread; the restoring steps below follow its return.
    host::hostRunScheduler();
    host::hostClockSetVirtual(false);
    host::hostPadResetForTest();
    host::hostIoSetAsyncLatency(0);
    o = saved;
    std::error_code ignored;
    // The error_code keeps a failed removal from throwing.
    fs::remove_all(root, ignored);
}

void FrontEndHarness::Frame() {
    PSPFramework &fw = Framework();
    // One frame per vertical blank, and the pads the test set before this frame are in its sample.
    host::hostWaitVblank();
    // When the pad states are unavailable, mayRun is 0: the frame calls IdleFrame, and neither
    // clears nor renders the game, but still draws the layers and swaps.
    fw.mayRun = fw.GetPadStates() ? 1 : 0;
    fw.CheckCallbacks();
    fw.UpdatePlayerStates();
    fw.SetGameInputMode(1);
    if (fw.mayRun)
        gGame->Update();
    else
        gGame->IdleFrame();
    // Managers update only when the harness's managers flag is set.
    if (managers)
        fw.UpdateManagers();
    if (!host::geListOpen())
        fw.OpenDisplayList();
    // The list is cleared only when clearEachFrame is set and the game ran this frame.
    if (fw.clearEachFrame && fw.mayRun)
        fw.ClearList();
    if (fw.mayRun)
        gGame->RenderToLayers();
    // Game input mode is 1 around Update and RenderToLayers and 0 while the layers are drawn.
    fw.SetGameInputMode(0);
    fw.DrawLayers();
    host::geFinishList();
    host::geSync();
    fw.SwapBuffersNow();
    fw.OpenDisplayList();
    fw.UpdateSound();
    // frames counts Frame calls made through this harness.
    ++frames;
}

void FrontEndHarness::Step(int n) {
    for (int i = 0; i < n; ++i)
        Frame();
}

// The event is queued, then one frame runs so it is handled in that frame.
void FrontEndHarness::Send(int event, int argument) {
    sInputEventPair pair;
    pair.event = event;
    pair.argument = argument;
    Game().QueueInputEvent(pair);
    Frame();
}

// done is checked before each frame, so the result is 0 if it already holds and equals limit if it
// never does.
int FrontEndHarness::StepUntil(const std::function<bool()> &done, int limit) {
    int n = 0;
    while (n < limit && !done()) {
        Frame();
        ++n;
    }
    return n;
}

// -1 when no front end exists.
int FrontEndHarness::ScreenId() const {
    return gFrontEnd ? gFrontEnd->currentScreenId : -1;
}
GameVoshFrontEnd &FrontEndHarness::Game() const {
    return *gFrontEnd;
}
PSPFramework &FrontEndHarness::Framework() const {
    return *static_cast<PSPFramework *>(gFramework);
}

void FrontEndHarness::Press(uint32_t buttons) {
    host::hostPadPress(host::PadSource::Script, buttons);
}
void FrontEndHarness::Release(uint32_t buttons) {
    host::hostPadRelease(host::PadSource::Script, buttons);
}

// Three frames in all: pressed for one, released for two.
void FrontEndHarness::Tap(uint32_t buttons) {
    Press(buttons);
    Step();
    Release(buttons);
    Step(2);
}

// The argument goes into the message's code field; the event code is passed to PostEvent.
void FrontEndHarness::PostEvent(uint32_t code, int32_t argument) {
    sEventMessage message;
    ClearEventMessage(&message);
    message.code = argument;
    gEventHandler->PostEvent(code, message);
}

// Only sets or clears QVL_LAUNCH_FAIL in this process's environment.
void FrontEndHarness::FailLaunches(bool fail) {
    if (fail)
        setenv("QVL_LAUNCH_FAIL", "1", 1);
    else
        unsetenv("QVL_LAUNCH_FAIL");
}

// A null sink removes the observer; otherwise each launch's module name and area bytes are
// appended to the sink.
void FrontEndHarness::ObserveLaunches(std::vector<CapturedLaunch> *sink) {
    if (!sink) {
        host::hostSetLaunchObserver(nullptr);
        return;
    }
    host::hostSetLaunchObserver([sink](const std::string &module, const uint8_t *area, std::size_t length) {
        sink->push_back({module, std::vector<uint8_t>(area, area + length)});
    });
}

FrontEndHarness::ParsedLaunch FrontEndHarness::ParseLaunch(const CapturedLaunch &launch) {
    ParsedLaunch out;
    out.module = launch.module;
    std::vector<uint8_t> copy = launch.area;
    char *argv[host::kMaxArguments + 1] = {};
    const int argc = host::hostSplitArguments(copy.data(), copy.size(), argv, host::kMaxArguments);
    // at counts the bytes of every string with its terminator, then one more for the empty string
    // that ends the list.
    std::size_t at = 0;
    for (int i = 0; i < argc; ++i) {
        out.strings.push_back(argv[i]);
        at += std::strlen(argv[i]) + 1;
    }
    ++at; // the empty string
    cCrossLaunchBlock block(pd::kBlockSize);
    // With no bytes left, or a block that fails to read, blockValid stays false and data stays
    // empty.
    if (at < launch.area.size() && block.ReadFrom(launch.area.data() + at, launch.area.size() - at)) {
        out.blockValid = block.IsValid();
        out.data.assign(block.GetData(), block.GetData() + pd::kBlockSize);
    }
    return out;
}

std::vector<uint8_t> FrontEndHarness::ReturningBlock(int32_t game) {
    cCrossLaunchBlock block(pd::kBlockSize);
    // The block is zeroed, then version, end mark, the from-front-end and returning flags, and the
    // game are written.
    block.ZeroAllData();
    pd::WriteU32(block.GetData() + pd::kDataVersionOffset, pd::kDataVersion);
    pd::WriteU32(block.GetData() + pd::kEndMarkOffset, pd::kEndMark);
    pd::WriteU32(block.GetData() + pd::kHandOverFlagsOffset,
                 pd::kHandOverFromFrontEnd | pd::kHandOverReturning);
    pd::WriteU32(block.GetData() + pd::kCurrentGameOffset, uint32_t(game));
    // UpdateHeader follows the data writes, so the header is computed from the finished data.
    block.UpdateHeader();
    std::vector<uint8_t> bytes(cCrossLaunchBlock::BufferSizeFor(pd::kBlockSize));
    block.WriteTo(bytes.data());
    return bytes;
}

FrontEndHarness::Picture FrontEndHarness::Capture() const {
    // One 32-bit value per pixel of the whole screen.
    Picture p(size_t(host::kScreenWidth) * host::kScreenHeight);
    host::geReadDisplay(p.data());
    return p;
}

std::string FrontEndHarness::Text(const Layer *layer) {
    std::string out;
    if (!layer || !layer->textItems)
        return out;
    // Walks the ring from textFirst to textNext, wrapping at textCapacity: capacity 4, first 3,
    // next 1 reads items 3 and 0; max(1, …) avoids a modulo by zero when capacity is 0.
    for (int i = layer->textFirst; i != layer->textNext; i = (i + 1) % std::max(1, layer->textCapacity))
        out += char(layer->textItems[i].character);
    return out;
}

std::vector<int> &FrontEndHarness::SoundLog() const {
    return soundCalls();
}

std::string FrontEndHarness::Log() const {
    host::hostLogFlush();
    std::ifstream in(logPath(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string all = s.str();
    // An empty string if the file is no longer than it was when the run began.
    return gLogStart < all.size() ? all.substr(gLogStart) : std::string();
}
