/*
 * Implements the platform framework's bodies: media selection in a two-bit word, forwards to the
 * host and service functions, frame-buffer copies, volatile-memory locking and release, layer
 * creation, the fatal error screen, a bump allocator over video memory and the resume screen. The
 * constructor publishes the object in gPSPFramework, which the power callback reads. Frame-buffer
 * copies do nothing until frameBufferCopy is allocated. The resume-screen methods use their layers
 * without a null check, so CreateResumeScreen must run first.
 */
#include "PSPFramework.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "framework/tools/Profiling.h"
#include "Services.h"
#include "host/GraphicsEngine.h"
#include "host/Log.h"
#include "host/Launch.h"
#include "host/Power.h"
#include "host/Scheduler.h"

PSPFramework *gPSPFramework = nullptr;

namespace {
int gMediaType = 0; // DVD unless an argument says otherwise
} // namespace

// Only the low two bits are replaced and any higher bits are kept. SetMediaType(3) on 0 gives 3
// (host), then SetMediaType(5) gives 1 (CD), since 5 & 3 is 1. A value of 2 is neither disc nor
// host.
void SetMediaType(int type) { gMediaType = (gMediaType & ~3) | (type & 3); }
bool IsHostMedia() { return (gMediaType & 3) == 3; }
bool IsCdMedia() { return (gMediaType & 3) == 1; }
bool IsDvdMedia() { return (gMediaType & 3) == 0; }
bool IsDiscMedia() { return IsCdMedia() || IsDvdMedia(); }

PSPFramework::PSPFramework() { gPSPFramework = this; }

PSPFramework::~PSPFramework() { DebugPrintf("QVL2: PSPFramework destructor called."); }

void PSPFramework::SetScreenMode(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}

void PSPFramework::CheckCallbacks() { host::hostCheckCallbacks(); }

void PSPFramework::UpdateManagers() { fwUpdateManagers(); }

void PSPFramework::StartManagers() { fwStartManagers(); }

void PSPFramework::StopManagers() { fwStopManagers(); }

void PSPFramework::UpdateSound() { fwUpdateSound(); }

void PSPFramework::SaveFrameBuffer() {
    // Copies the buffer being drawn, while the Vfpu variant below copies the displayed one. Both
    // copy exactly kFrameBufferBytes.
    if (frameBufferCopy)
        std::memcpy(frameBufferCopy.get(), host::geVideoMemory() + host::geDrawBufferOffset(), kFrameBufferBytes);
}

void PSPFramework::SaveFrameBufferVfpu() {
    if (frameBufferCopy)
        std::memcpy(frameBufferCopy.get(), host::geVideoMemory() + host::geDisplayBufferOffset(),
                    kFrameBufferBytes);
}

void PSPFramework::RestoreFrameBuffer(const void *source) {
    // A null source restores the saved copy, and with neither source nor copy nothing is written.
    const void *from = source ? source : frameBufferCopy.get();
    if (from)
        std::memcpy(host::geVideoMemory() + host::geDrawBufferOffset(), from, kFrameBufferBytes);
}

void PSPFramework::RecordFrameBuffers() {
    // Swapping twice reads both buffer offsets and leaves the display on the buffer it started on.
    // The flag makes later calls return at once, so the two swaps happen only once.
    if (frameBuffersRecorded)
        return;
    frameBufferAddress[0] = host::geDisplayBufferOffset();
    host::geSwapBuffers();
    frameBufferAddress[1] = host::geDisplayBufferOffset();
    host::geSwapBuffers();
    frameBuffersRecorded = true;
    ConsolePrintf("fb1 = 0x%x, fb2 = 0x%x\n", frameBufferAddress[0], frameBufferAddress[1]);
}

int PSPFramework::LockVolatileMemory(void **address, int32_t *size) {
    int result = host::hostVolatileMemLock(address, size);
    // On failure the outputs are cleared and 0 is returned. On success the whole block is zeroed
    // and 1 is returned, which UpdateVolatileMemory turns into the held flag.
    if (result < 0) {
        // The block must then not be used: report that it is not held.
        DebugPrintf("Volatile Mem: lock refused (%d)\n", result);
        if (address)
            *address = nullptr;
        if (size)
            *size = 0;
        return 0;
    }
    std::memset(*address, 0, size_t(*size));
    return 1;
}

void PSPFramework::UpdateVolatileMemory() {
    // The release runs first, and it finishes the display list before unlocking the memory. On
    // that path wanting is false, so the lock below cannot follow in the same call. A lock needs
    // wanting, not holding, and waitForVolatileMemory.
    if (HasVolatileMemory() && !WantsVolatileMemory()) {
        SetHasVolatileMemory(false);
        OpenDisplayList();
        host::geBeginCallList(callLists[callListIndex[0]].get(), kCallListBytes);
        callListSize = int32_t(host::geEndCallList());
        host::geFinishList();
        ConsolePrintf("RELEASING VOLATILE mem!");
        host::hostVolatileMemUnlock();
        volatileAddress = nullptr;
        volatileSize = 0;
        if (gameIndex == 19 || gameIndex == 20) {
            ConsolePrintf("The value of mbHaveValidCopyOfBuffer = %d\n", mbHaveValidCopyOfBuffer);
            // The displayed picture is copied only while mbHaveValidCopyOfBuffer is 0, and setting
            // it keeps a later release from overwriting that copy.
            if (!mbHaveValidCopyOfBuffer) {
                ConsolePrintf("COPYING from FB(sleep)");
                SaveFrameBufferVfpu();
                mbHaveValidCopyOfBuffer = 1;
                gSleepCopy = 1;
            }
        }
    }
    if (WantsVolatileMemory() && !HasVolatileMemory() && waitForVolatileMemory)
        SetHasVolatileMemory(LockVolatileMemory(&volatileAddress, &volatileSize) != 0);
}

Layer *PSPFramework::CreateLayer(unsigned type, LayerRect source, int depth, unsigned flags) {
    auto *layer = new PSPLayer(type, source, depth, flags);
    InsertLayer(layer);
    return layer;
}

Layer *PSPFramework::CloneLayer(Layer *layer) {
    // The static cast relies on every layer passed here being a PSPLayer, as CreateLayer makes
    // them.
    auto *clone = new PSPLayer(*static_cast<PSPLayer *>(layer));
    InsertLayer(clone);
    return clone;
}

void PSPFramework::ConsolePrintf(const char *format, ...) {
    va_list args;
    va_start(args, format);
    host::hostLogV(format, args);
    va_end(args);
}

void PSPFramework::DebugPrintf(const char *format, ...) {
    va_list args;
    va_start(args, format);
    host::hostDebugLogV(format, args);
    va_end(args);
}

void PSPFramework::FatalErrorScreen(const char *message, int fatal, int, const char *file, int line) {
    if (line != -1)
        ConsolePrintf("%s(%d) : ", file ? file : "", line);
    ConsolePrintf("%s\n", message ? message : "");
    char lines[3][1024] = {};
    std::snprintf(lines[0], sizeof lines[0], "%s", file ? file : "");
    if (line != -1)
        std::snprintf(lines[1], sizeof lines[1], "Line %d", line);
    std::snprintf(lines[2], sizeof lines[2], "%s", message ? message : "");
    // For current games 18 to 20, an open display list is finished before the error text is drawn.
    if (gGame && (GetCurrentGame() >= 18 && GetCurrentGame() <= 20) && host::geListOpen())
        host::geFinishList();
    Layer *screen = DebugScreen();
    const int rows[3] = {50, 100, 150};
    for (int i = 0; i < 3; ++i) {
        screen->SetTextCursor(0, rows[i]);
        screen->PrintText(lines[i]);
    }
    // The debug print writes into the picture: the lines go over the last drawing.
    DrawLayers(screen);
    PresentFrame();
    // With a test hook, a fatal error is reported once and the module carries on. Without one, the
    // screen is kept for 120 more frames and then the module leaves. A non-fatal error returns
    // after a single frame.
    if (fatal && fatalErrorForTest) {
        fatalErrorForTest(message ? message : "");
        return;
    }
    if (fatal) {
        // The console stops the program; here the module ends with the message on screen and in the log.
        for (int i = 0; i < 120; ++i) {
            DrawLayers(screen);
            PresentFrame();
        }
        // A game the menu (or another module) handed over to gives the player back to the menu, with the
        // block as it came: damaged game data must not cost the whole system. The front end itself, or a
        // module started by hand, has nothing to go back to.
        if (handedOver && !(gGame && gGame->isFrontEnd)) {
            ConsolePrintf("Returning to the front end after the error.\n");
            BeginReturnToFrontEnd();
            ReturnToFrontEnd(); // comes back only when the front end cannot be started
        }
        // Reached when no hand-over applies, or when the return did not start the front end, so
        // this path ends with status 1.
        host::hostExitGame(1);
    }
}

// The graphics library's debug print, which writes text over the picture: a text layer above all others.
Layer *PSPFramework::DebugScreen() {
    if (!debugScreen) {
        // Depth 0x7FFFFFFF is the largest int, so no other layer can sort above it. The layer is
        // built once and reused by later errors.
        Layer *layer = CreateLayer(7, LayerRect(0, 0, 480, 272), 0x7FFFFFFF, 0);
        layer->AllocTextItems(3072);
        layer->fullScreenRelative = 1;
        layer->SetTextColour(1); // the debug print's colour 0xFF: red
        layer->name = "Debug Screen";
        debugScreen = layer;
    }
    return debugScreen;
}

void *PSPFramework::AllocVram(uint32_t size) {
    // The sum is taken in 64 bits so a size near 4 GiB cannot wrap below the limit. A request that
    // does not fit goes to the base class and leaves vramNext and vramUsed unchanged.
    if (vramUsed + uint64_t(size) > host::kVideoMemorySize) {
        DebugPrintf("Warning: VRAM Allocation (for %d) overruns Graphics' VRAM Bounds. Reverting to malloc.\n",
                    int(size));
        return Framework::AllocVram(size);
    }
    // Bump allocation with no free: with vramNext at 0x1000, AllocVram(0x200) returns video memory
    // plus 0x1000 and moves vramNext to 0x1200.
    void *p = host::geVideoMemory() + vramNext;
    vramNext += size;
    vramUsed += size;
    return p;
}

void *PSPFramework::AllocVramAligned(uint32_t alignment, uint32_t size) {
    if (alignment == 0)
        alignment = 1;
    // Bytes up to the next multiple: vramNext 100 with alignment 64 gives (64 - 36) % 64 = 28, so
    // the block starts at 128. An already aligned vramNext gives (64 - 0) % 64 = 0.
    uint32_t pad = (alignment - vramNext % alignment) % alignment;
    if (vramUsed + uint64_t(size) + pad > host::kVideoMemorySize) {
        // The pad was computed for video memory; a heap block gets its own alignment.
        DebugPrintf("Warning: VRAM Allocation (for %d) overruns Graphics' VRAM Bounds. Reverting to malloc.\n",
                    int(size));
        return Framework::AllocVramAligned(alignment, size);
    }
    // The pad is allocated with the block, so vramNext moves by size + pad and the returned
    // pointer skips the pad.
    return static_cast<uint8_t *>(AllocVram(size + pad)) + pad;
}

// Returns -1 when no launch role is set.
int PSPFramework::GetLocalControllerPort() { return GetLaunchRole() != 0 ? fwWirelessLocalPort() : -1; }

void PSPFramework::CreateResumeScreen() {
    // A 64 x 64 source is shown over the full 480 x 272 display, with its pixels zeroed and
    // palette entry 0 set to {0, 0, 0, 255}. Both layers start hidden, and the text at depth
    // 300010 sits above the backdrop at 300000.
    Layer *backdrop = CreateLayer(5, LayerRect(0, 0, 64, 64), 300000, 2);
    backdrop->display = LayerRect(0, 0, 480, 272);
    backdrop->virtualRect = LayerRect(0, 0, 480, 272);
    std::memset(backdrop->GetPixelsForWrite(), 0, static_cast<PSPLayer *>(backdrop)->pixelBytes);
    backdrop->palette[0] = PaletteEntry{0, 0, 0, 255};
    backdrop->visible = 0;
    backdrop->name = "Resume Backdrop";
    resumeBackdrop = backdrop;
    Layer *text = CreateLayer(7, LayerRect(0, 0, 480, 272), 300010, 1);
    text->AllocTextItems(64);
    text->SetTextCursor(50, 100);
    text->PrintText("Resuming from SLEEP mode please wait...");
    text->visible = 0;
    text->name = "Resume Text";
    resumeText = text;
}

void PSPFramework::ShowResumeScreen() {
    resumeBackdrop->visible = 1;
    // The text is shown only when no launch role is set; otherwise the backdrop alone is shown.
    resumeText->visible = GetLaunchRole() == 0 ? 1 : 0;
    gResumeScreenShown = 1;
}

void PSPFramework::HideResumeScreen() {
    resumeBackdrop->visible = 0;
    resumeText->visible = 0;
    gResumeScreenShown = 0;
    // Clearing gSleepCopy here ends the sleep copy that UpdateVolatileMemory marked when it
    // released the memory.
    gSleepCopy = 0;
}
