/*
 * Keeps the single message dialog's state in a mutex-guarded singleton and walks it through the
 * status sequence. The caller's calls (init, update, shutdown, result) only start or read that
 * state. The vertical-blank hook makes the timed steps: it shows an initialised dialog, answers a
 * visible one from the script queue or by timeout, and retires one that has been shut down. In
 * windowed mode the update step draws the box and answers from pad presses. Scripted answers queue
 * until a dialog is visible, and the save-data side may take them with hostDialogTakeAnswer while
 * no message dialog runs.
 */
#include "Dialog.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <string>

#include "DialogDraw.h"
#include "Log.h"
#include "Options.h"
#include "Pad.h"

namespace host {
namespace {

// Every field is touched only under mutex. Init to visible, quit to finished and finished to none
// happen only in hostDialogVblank; visible to quit also happens in the windowed update step.
struct DialogState {
    std::mutex mutex;
    int status = kDialogNone;
    MsgDialogParams params;
    int result = kDialogResultNone;
    // Vertical blank at which the dialog became visible; the headless timeout counts from it.
    uint32_t visibleSince = 0;
    uint32_t lastVblank = 0;
    bool shutdownRequested = false;
    std::deque<DialogAnswer> answers; // scripted answers waiting for a dialog
    uint32_t previousPad = ~0u;       // windowed: pad buttons at the last update step (edges only)
};

// Allocated once and never deleted, so calls made while static objects are being destroyed still
// find it.
DialogState &state() {
    static DialogState *instance = new DialogState;
    return *instance;
}

const char *answerName(int result) {
    switch (result) {
    case kDialogResultYes:
        return "yes";
    case kDialogResultNo:
        return "no";
    case kDialogResultBack:
        return "back";
    default:
        return "none";
    }
}

// Yes/no dialogs know yes and no; the others only confirm or go back.
int resultOf(const MsgDialogParams &p, DialogAnswer a) {
    bool yesNo = (p.options & kDialogOptionYesNo) != 0;
    switch (a) {
    case DialogAnswer::Ok:
    case DialogAnswer::Yes:
        return kDialogResultYes;
    case DialogAnswer::No:
        // Example: a script's "no" on an ok-only dialog answers back.
        return yesNo ? kDialogResultNo : kDialogResultBack;
    case DialogAnswer::Cancel:
        return kDialogResultBack;
    }
    return kDialogResultBack;
}

void answer(DialogState &d, int result, const char *how) {
    d.result = result;
    d.status = kDialogQuit;
    hostLog("message dialog: answered %s (%s)\n", answerName(result), how);
}

} // namespace

int hostMsgDialogInitStart(const MsgDialogParams &params) {
    DialogState &d = state();
    std::lock_guard<std::mutex> lock(d.mutex);
    if (d.status != kDialogNone)
        return kDialogErrorBusy;
    d.params = params;
    // Forces a terminator into the last byte, so logging and drawing see at most 511 characters.
    d.params.message[sizeof d.params.message - 1] = 0;
    d.status = kDialogInit;
    d.shutdownRequested = false;
    d.result = kDialogResultNone;
    // The sentinel makes the first update step only record the pad, so buttons already held count
    // as no press.
    d.previousPad = ~0u;
    if (params.mode == kDialogModeErrorNumber)
        hostLog("message dialog: error %08X\n", params.errorValue);
    else
        hostLog("message dialog: \"%s\"%s\n", d.params.message,
                (params.options & kDialogOptionYesNo) ? " [yes/no]" : "");
    return 0;
}

int hostMsgDialogGetStatus() {
    DialogState &d = state();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.status;
}

int hostMsgDialogUpdate(int /*steps*/) {
    DialogState &d = state();
    std::lock_guard<std::mutex> lock(d.mutex);
    if (d.status != kDialogVisible)
        return kDialogErrorBadState;
    // Headless dialogs are neither drawn nor read from the pad; only the script or the timeout
    // answers them.
    if (hostOptions().headless)
        return 0;
    dialogDraw(d.params);
    // Only a press made while the dialog is up answers it: the press that opened it does not.
    uint32_t pad = hostPadCurrentInput().buttons;
    // Only newly pressed bits count. A button held across two steps gives pad & ~previous = 0, so
    // it must be released and pressed again to answer.
    uint32_t pressed = d.previousPad == ~0u ? 0 : pad & ~d.previousPad;
    d.previousPad = pad;
    uint32_t confirm = d.params.buttonSwap ? kPadCross : kPadCircle;
    uint32_t back = d.params.buttonSwap ? kPadCircle : kPadCross;
    if (pressed & confirm)
        answer(d, kDialogResultYes, "pad");
    else if (pressed & back)
        answer(d, (d.params.options & kDialogOptionYesNo) ? kDialogResultNo : kDialogResultBack, "pad");
    return 0;
}

int hostMsgDialogShutdownStart() {
    DialogState &d = state();
    std::lock_guard<std::mutex> lock(d.mutex);
    if (d.status != kDialogQuit || d.shutdownRequested)
        return kDialogErrorBadState;
    // A second request while still in quit is refused with kDialogErrorBadState.
    d.shutdownRequested = true;
    return 0;
}

int hostMsgDialogResult() {
    DialogState &d = state();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.result;
}

void hostDialogAnswer(DialogAnswer a) {
    DialogState &d = state();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.answers.push_back(a);
}

bool hostDialogTakeAnswer(DialogAnswer *a) {
    DialogState &d = state();
    std::lock_guard<std::mutex> lock(d.mutex);
    // Refused while a message dialog is in progress, so the answer stays for that dialog's
    // vertical-blank step.
    if (d.answers.empty() || d.status != kDialogNone)
        return false;
    if (a)
        *a = d.answers.front();
    d.answers.pop_front();
    return true;
}

void hostDialogVblank(uint32_t vblank) {
    DialogState &d = state();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.lastVblank = vblank;
    switch (d.status) {
    case kDialogInit:
        d.status = kDialogVisible;
        d.visibleSince = vblank;
        break;
    // Answers are consumed only here, one per vertical blank. The headless timeout uses an
    // unsigned difference: visible since 100 means the dialog is answered yes at vblank 700, and
    // this stays right across a counter wrap.
    case kDialogVisible:
        if (!d.answers.empty()) {
            DialogAnswer a = d.answers.front();
            d.answers.pop_front();
            answer(d, resultOf(d.params, a), "script");
        } else if (hostOptions().headless && vblank - d.visibleSince >= kHeadlessAnswerVblanks) {
            answer(d, kDialogResultYes, "no scripted answer");
        }
        break;
    // Shutdown takes two vertical blanks: quit becomes finished here, and finished becomes none at
    // the next one, after which a new dialog may start.
    case kDialogQuit:
        if (d.shutdownRequested)
            d.status = kDialogFinished;
        break;
    case kDialogFinished:
        d.status = kDialogNone;
        break;
    default:
        break;
    }
}

// Leaves params, visibleSince and lastVblank as they were; only the fields that steer the next
// dialog are reset.
void hostDialogResetForTest() {
    DialogState &d = state();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.status = kDialogNone;
    d.shutdownRequested = false;
    d.result = kDialogResultNone;
    d.answers.clear();
    d.previousPad = ~0u;
}

} // namespace host
