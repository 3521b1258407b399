#include "Framework.h"

#include <cstdlib>
#include <cstring>

#include "framework/tools/Profiling.h"

Framework *gFramework = nullptr;
Game *gGame = nullptr;
LayerRect gDisplayRect;
LayerRect gDisplayRectMax;
LayerRect gDisplayRectMin;
LayerRect gFullScreenRect(0, 0, 480, 272);
uint32_t gNetworkMessage = 0;

Framework::Framework() {
    sortedCapacity = 64;
    // Starts with 64 zeroed slots.
    sortedLayers = new Layer *[size_t(sortedCapacity)]();
}

Framework::~Framework() {
    // The layers are destroyed while the array still exists, and only then is the array freed.
    DestroyAllLayers();
    delete[] sortedLayers;
}

void Framework::ActivateErrorMessage(const char *text) {
    Layer *t = messageTextLayer;
    if (t) {
        t->ClearText();
        int width = t->TextWidth(text);
        int height = t->TextHeight(text);
        LayerRect box(0, 0, width, height);
        box.CentreOn(t->display);
        t->SetTextCursor(box.left, box.top);
        // Each line, its line feed included, starts at the column that centres the whole text.
        const char *line = text;
        while (*line) {
            const char *end = std::strchr(line, '\n');
            size_t n = end ? size_t(end - line) + 1 : std::strlen(line);
            char buffer[1024];
            // A line longer than 1023 bytes is cut, and the rest is printed as the next piece
            // because line advances by the shortened n.
            if (n >= sizeof buffer)
                n = sizeof buffer - 1;
            std::memcpy(buffer, line, n);
            buffer[n] = 0;
            // For example, a text 200 pixels wide starts each line at column (640 - 200) / 2 =
            // 220.
            t->SetTextCursorX((640 - width) / 2);
            t->PrintText(buffer);
            line += n;
        }
    }
    // This guard stops a second activation from saving the message list itself, which would make
    // deactivation a no-op.
    if (layerList != messageLayerList) {
        savedLayerList = layerList;
        layerList = messageLayerList;
    }
}

void Framework::DeactivateErrorMessage() {
    if (layerList == messageLayerList)
        layerList = savedLayerList;
}

int Framework::ReturnToFrontEnd() { return LaunchWithCrossLaunchBlock("VOSH_FE"); }

void Framework::ErrorDialog(const char *text, int button) {
    DebugPrintf("STOP_TIMING\n");
    fwMonitorStop();
    DebugPrintf("ActivateErrorMessage\n");
    ActivateErrorMessage(text);
    bool pressed = false;
    int framesSincePress = 0;
    for (;;) {
        GetPadStates();
        DrawLayers();
        UpdateSound();
        // A Cross press by any of the four players clears the text, and the dialog closes 60
        // frames later.
        if (button >= 0 && !pressed) {
            for (int player = 0; player < 4 && !pressed; ++player) {
                if (IsButtonPressed(player, kButtonCross)) {
                    pressed = true;
                    if (messageTextLayer)
                        messageTextLayer->ClearText();
                }
            }
        }
        PresentFrame();
        if (pressed && ++framesSincePress >= 60)
            break;
    }
    DebugPrintf("DeactivateErrorMessage\n");
    DeactivateErrorMessage();
    DebugPrintf("done ErrorDialog\n");
}

void *Framework::AllocVram(uint32_t size) { return std::calloc(1, size); }

void *Framework::AllocVramAligned(uint32_t alignment, uint32_t size) {
    if (alignment == 0)
        alignment = 1;
    // std::aligned_alloc requires the size to be a multiple of the alignment. For example, an
    // alignment of 16 with a size of 100 rounds up to 112.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void Framework::DebugDisplay() {
    fwTimerStart("FW_DebugDisplay");
    fwTimerStop("FW_DebugDisplay");
}
