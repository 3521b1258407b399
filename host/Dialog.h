// The system's message dialog: a modal box with a text (or an error number) and one or two buttons.
//
// The caller polls the status sequence the console's dialog utility reports:
//     none (0) -> init (1) -> visible (2) -> quit (3, answered) -> finished (4, after the shutdown
//     request) -> none (0)
// Init becomes visible at the next vertical blank; after the shutdown request, quit becomes finished at
// the next vertical blank and finished becomes none at the one after.
//
// Windowed mode: each update step draws the box into the draw buffer (over the picture the caller drew)
// and reads the pad: cross answers yes / ok, circle answers no / back (exchanged when the button-swap
// word is 0). Headless mode: the input script answers ("dialog ok|yes|no|cancel"); the texts go to the
// log. A headless dialog left without an answer for kHeadlessAnswerVblanks vertical blanks is answered
// "ok" (logged), so an unattended run never hangs on a dialog.
#pragma once

#include <cstdint>

#include "Script.h"

namespace host {

enum : int { kDialogNone = 0, kDialogInit = 1, kDialogVisible = 2, kDialogQuit = 3, kDialogFinished = 4 };
enum : int { kDialogModeErrorNumber = 0, kDialogModeText = 1 };
// Option bits.
constexpr uint32_t kDialogOptionYesNo = 0x10;
// Results.
enum : int { kDialogResultNone = 0, kDialogResultYes = 1, kDialogResultNo = 2, kDialogResultBack = 3 };
// Errors.
constexpr int kDialogErrorBusy = -1;     // a dialog is already running
constexpr int kDialogErrorBadState = -2; // the request does not fit the status

constexpr uint32_t kHeadlessAnswerVblanks = 600;

struct MsgDialogParams {
    int language = 1;
    int buttonSwap = 1;                   // 1: cross confirms
    int priorities[4] = {17, 19, 18, 16}; // graphics, access, font, sound threads
    int mode = kDialogModeText;
    uint32_t errorValue = 0;
    char message[512] = {};
    uint32_t options = 0;
};

int hostMsgDialogInitStart(const MsgDialogParams &params); // 0, or kDialogErrorBusy
int hostMsgDialogGetStatus();
int hostMsgDialogUpdate(int steps); // 0; kDialogErrorBadState unless visible
int hostMsgDialogShutdownStart();   // 0; kDialogErrorBadState unless answered (quit)
int hostMsgDialogResult();          // the button that answered the last dialog

// The script's answer: kept until a dialog is visible.
void hostDialogAnswer(DialogAnswer answer);
// Takes the oldest scripted answer that no message dialog has used (the save-data utility's dialogs are
// answered from the same script lines). False when none waits.
bool hostDialogTakeAnswer(DialogAnswer *answer);
// Scheduler side, at every vertical blank (the controller sampler calls it).
void hostDialogVblank(uint32_t vblank);

void hostDialogResetForTest();

} // namespace host
