// The save-data utility: the status sequence, the dialogs and the operations on a save entry.
#include "SaveData.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "Dialog.h"
#include "DialogDraw.h"
#include "Files.h"
#include "Log.h"
#include "Options.h"
#include "Pad.h"

namespace host {
namespace {

// State of the one save-data request that can be in flight. Every field is read and written under
// `mutex`, both by the caller's thread (start, update, shutdown) and by the vertical-blank hook.
// `params` points into the caller's block and is used until the request ends.
struct Utility {
    std::mutex mutex;
    int status = kSaveStatusNone;
    SaveDataParams *params = nullptr;
    bool answered = false; // the dialog (or the silent mode) has been decided
    bool confirmed = false;
    bool shutdownRequested = false;
    // Vertical-blank count at which init turned visible; the headless automatic answer counts its
    // wait from here.
    uint32_t visibleSince = 0;
    // ~0u means no pad sample has been taken yet for this dialog, so the first sample counts as no
    // press and buttons already held when the box appears do not answer it.
    uint32_t previousPad = ~0u;
    // Handle of the vertical-blank hook, 0 until the first request registers it; it is kept for
    // every later request.
    int hook = 0;
};

// Created on first use and never deleted; every entry point works on this one instance.
Utility &utility() {
    static Utility *instance = new Utility;
    return *instance;
}

// Only these modes ask the player; for the others the start marks the request answered and
// confirmed at once.
bool hasDialog(int mode) {
    return mode == kSaveModeLoad || mode == kSaveModeSave || mode == kSaveModeDelete;
}

const char *modeName(int mode) {
    switch (mode) {
    case kSaveModeAutoLoad:
        return "automatic load";
    case kSaveModeAutoSave:
        return "autosave";
    case kSaveModeLoad:
        return "load";
    case kSaveModeSave:
        return "save";
    case kSaveModeDelete:
        return "delete";
    default:
        return "unknown";
    }
}

// The caller's fixed-size fields need not end with a NUL: strnlen stops at the field size, so a
// gameName filling all 13 bytes gives a 13-character string.
std::string fixedString(const char *text, std::size_t size) {
    return std::string(text, strnlen(text, size));
}

// Names of the entry must be plain file names: the game name, save name and file name come from the
// caller's parameter block.
bool plainName(const std::string &name) {
    // Rejecting "." and ".." and any separator keeps a joined name inside the save-data directory:
    // "A/../B" fails on '/', and a name with a tab fails on the control byte.
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

// Each PARAM.TXT value stays on one line: a new line becomes \x0A and a backslash becomes \x5C, so
// a reader can tell an escape from a literal backslash. Bytes from 0x80 up pass through, which
// keeps UTF-8 text as it is.
std::string escaped(const std::string &text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '\\' || c < 0x20 || c == 0x7f) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        } else {
            out += char(c);
        }
    }
    return out;
}

// The game and save names are joined with no separator, so "GAME01" and "SLOT1" give
// ms0:/PSP/SAVEDATA/GAME01SLOT1. The file name is only checked here. False means a bad name or a
// failed mapping, which perform reports as kSaveErrParam.
bool entryDirectory(const SaveDataParams &p, std::string &dir) {
    std::string game = fixedString(p.gameName, sizeof p.gameName);
    std::string save = fixedString(p.saveName, sizeof p.saveName);
    if (!plainName(game) || !plainName(save) || !plainName(fixedString(p.fileName, sizeof p.fileName)))
        return false;
    return hostMapPath("ms0:/PSP/SAVEDATA/" + game + save, dir);
}

int doLoad(SaveDataParams &p, const std::string &dir) {
    std::string path = dir + "/" + fixedString(p.fileName, sizeof p.fileName);
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return kSaveErrNoData;
    // One byte more than the buffer tells a file that does not fit from one that fills it.
    std::string bytes;
    bytes.resize(std::size_t(p.bufferSize) + 1);
    std::size_t n = std::fread(&bytes[0], 1, bytes.size(), f);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    // With bufferSize 100, a 100-byte file reads n = 100 and loads; a file of 101 bytes or more
    // reads n = 101 and is reported broken. The caller's buffer is left untouched on any failure.
    if (failed || n > p.bufferSize) {
        hostLog("save data: %s: %s\n", path.c_str(), failed ? "read failed" : "larger than the buffer");
        return kSaveErrBroken;
    }
    std::memcpy(p.dataBuffer, bytes.data(), n);
    p.dataSize = uint32_t(n);
    return kSaveResultOk;
}

// What a failed change of the card means to the player: a full card, a write-protected one, or another
// fault.
int changeResult(int error) {
    switch (error) {
    case 0:
        return kSaveResultOk;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return kSaveErrNoSpace;
    case EROFS:
    case EACCES:
    case EPERM:
        return kSaveErrProtected;
    default:
        return kSaveErrWrite;
    }
}

// The steps run in order: directories, then the icon when one is given, then PARAM.TXT, then the
// data file. The first failure returns at once, and files this call has already replaced stay
// replaced.
int doSave(SaveDataParams &p, const std::string &dir) {
    if (int error = hostMsMakeDirectories(dir))
        return changeResult(error);
    std::string param = "TITLE=" + escaped(fixedString(p.title, sizeof p.title)) + "\n" +
                        "SAVEDATA_TITLE=" + escaped(fixedString(p.savedataTitle, sizeof p.savedataTitle)) +
                        "\n" + "SAVEDATA_DETAIL=" + escaped(fixedString(p.detail, sizeof p.detail)) + "\n" +
                        "PARENTAL_LEVEL=" + std::to_string(p.parentalLevel) + "\n";
    // The data file goes last: an entry whose data file is there is complete.
    if (p.iconRgba && p.iconWidth > 0 && p.iconHeight > 0) {
        if (int error = hostSavePngAtomic(dir, "ICON0.PNG", p.iconRgba, p.iconWidth, p.iconHeight))
            return changeResult(error);
    }
    if (int error = hostSaveFileAtomic(dir, "PARAM.TXT", reinterpret_cast<const uint8_t *>(param.data()),
                                       param.size()))
        return changeResult(error);
    return changeResult(
        hostSaveFileAtomic(dir, fixedString(p.fileName, sizeof p.fileName), p.dataBuffer, p.dataSize));
}

// The data file goes first, and only its result decides the outcome: a missing one means there is
// no entry (kSaveErrNoData). The removal of the other files and then the directory is not checked,
// so a directory still holding other files stays.
int doDelete(SaveDataParams &p, const std::string &dir) {
    int error = hostMsRemove(dir + "/" + fixedString(p.fileName, sizeof p.fileName));
    if (error == ENOENT)
        return kSaveErrNoData;
    if (error != 0)
        return changeResult(error);
    hostMsRemove(dir + "/PARAM.TXT");
    hostMsRemove(dir + "/ICON0.PNG");
    hostMsRemove(dir);
    return kSaveResultOk;
}

// Runs the operation once it has been confirmed; the result goes into the caller's block.
int perform(SaveDataParams &p) {
    // The card is checked before the names, so a missing card is reported even when the parameters
    // are also bad.
    if (!hostMsPresent())
        return kSaveErrNoCard;
    std::string dir;
    if (!entryDirectory(p, dir))
        return kSaveErrParam;
    switch (p.mode) {
    case kSaveModeAutoLoad:
    case kSaveModeLoad:
        return doLoad(p, dir);
    case kSaveModeAutoSave:
    case kSaveModeSave: {
        uint64_t free = 0;
        std::string data = dir + "/" + fixedString(p.fileName, sizeof p.fileName);
        FILE *existing = std::fopen(data.c_str(), "rb");
        bool exists = existing != nullptr;
        if (existing)
            std::fclose(existing);
        // Only a new entry is checked, and only when the free space can be read. For example,
        // dataSize 10000 with 70000 bytes free fails, since 70000 < 75536; overwriting an existing
        // data file skips the check.
        if (!exists && hostMsFreeBytes(&free) && free < uint64_t(p.dataSize) + 65536)
            return kSaveErrNoSpace;
        return doSave(p, dir);
    }
    case kSaveModeDelete:
        return doDelete(p, dir);
    default:
        return kSaveErrParam;
    }
}

// The result goes into the caller's block before the status becomes quit, and both happen under
// the lock, so a caller that sees quit reads the final result.
void finish(Utility &u, int result) {
    u.params->result = result;
    u.status = kSaveStatusQuit;
    hostLog("save data: %s finished with result %d\n", modeName(u.params->mode), result);
}

const char *promptFor(int mode) {
    switch (mode) {
    case kSaveModeLoad:
        return "Load the saved data?";
    case kSaveModeSave:
        return "Save the data? Any older saved data will be overwritten.";
    default:
        // Only the dialog modes reach this prompt, so the default case is the delete prompt.
        return "Delete the saved data?";
    }
}

} // namespace

int hostSavedataInitStart(SaveDataParams *params) {
    Utility &u = utility();
    {
        std::lock_guard<std::mutex> lock(u.mutex);
        // Busy covers quit and finished too: a new request is refused until the vertical blanks
        // have brought the status back to none.
        if (u.status != kSaveStatusNone)
            return kSaveErrBusy;
        // dataSize may not exceed bufferSize in any mode; for example, dataSize 200 with
        // bufferSize 100 is refused even for a load.
        if (!params || !params->dataBuffer || params->dataSize > params->bufferSize ||
            (params->mode != kSaveModeAutoLoad && params->mode != kSaveModeAutoSave &&
             params->mode != kSaveModeLoad && params->mode != kSaveModeSave &&
             params->mode != kSaveModeDelete))
            return kSaveErrParam;
        u.params = params;
        u.status = kSaveStatusInit;
        // Modes without a dialog count as already answered yes, so their work runs at the first
        // update while the status is visible.
        u.answered = !hasDialog(params->mode);
        u.confirmed = u.answered;
        u.shutdownRequested = false;
        u.previousPad = ~0u;
        params->result = 0;
    }
    hostLog("save data: %s of %s%s/%s\n", modeName(params->mode),
            fixedString(params->gameName, sizeof params->gameName).c_str(),
            fixedString(params->saveName, sizeof params->saveName).c_str(),
            fixedString(params->fileName, sizeof params->fileName).c_str());
    // Registered once outside the lock; after that the same hook serves every request.
    if (u.hook == 0)
        u.hook = hostAddVblankHook(hostSavedataVblank);
    return 0;
}

const char *hostSavedataResultText(int result) {
    switch (result) {
    case kSaveResultOk:
    case kSaveResultCancelled:
        return nullptr;
    case kSaveErrNoCard:
        return "No Memory Stick\xE2\x84\xA2 is inserted.";
    case kSaveErrNoData:
        return "There is no saved data.";
    case kSaveErrBroken:
        return "The saved data is damaged and cannot be loaded.";
    case kSaveErrNoSpace:
        return "There is not enough free space on the Memory Stick\xE2\x84\xA2. The data was not saved.";
    case kSaveErrProtected:
        return "The Memory Stick\xE2\x84\xA2 is write-protected. Nothing on it was changed.";
    case kSaveErrWrite:
        return "Writing to the Memory Stick\xE2\x84\xA2 failed. The saved data that was there is kept.";
    default:
        return "The saved data could not be used.";
    }
}

int hostSavedataGetStatus() {
    Utility &u = utility();
    std::lock_guard<std::mutex> lock(u.mutex);
    return u.status;
}

// The step count is ignored. While windowed, each call draws the box and samples the pad;
// headless, the vertical-blank hook supplies the answer. Once the request is answered, the
// operation runs in this same call.
int hostSavedataUpdate(int) {
    Utility &u = utility();
    std::lock_guard<std::mutex> lock(u.mutex);
    if (u.status != kSaveStatusVisible)
        return -1;
    SaveDataParams &p = *u.params;
    if (!u.answered && !hostOptions().headless) {
        MsgDialogParams box;
        box.buttonSwap = p.buttonSwap;
        box.options = kDialogOptionYesNo;
        std::snprintf(box.message, sizeof box.message, "%s", promptFor(p.mode));
        dialogDraw(box);
        uint32_t pad = hostPadCurrentInput().buttons;
        // Only newly pressed buttons count. If the previous sample was 0 and the current one holds
        // circle, circle is pressed; holding it on the next frame gives 0.
        uint32_t pressed = u.previousPad == ~0u ? 0 : pad & ~u.previousPad;
        u.previousPad = pad;
        // A nonzero buttonSwap makes cross confirm and circle go back. If both are pressed in one
        // frame, confirm wins.
        uint32_t confirm = p.buttonSwap ? kPadCross : kPadCircle;
        uint32_t back = p.buttonSwap ? kPadCircle : kPadCross;
        if (pressed & (confirm | back)) {
            u.answered = true;
            u.confirmed = (pressed & confirm) != 0;
        }
    }
    if (!u.answered)
        return 0;
    // The file work runs while the mutex is held, so status queries and the vertical-blank hook
    // wait until it is done.
    finish(u, u.confirmed ? perform(p) : kSaveResultCancelled);
    return 0;
}

// Only accepted once per request, from quit; the move to finished happens at the next vertical
// blank.
int hostSavedataShutdownStart() {
    Utility &u = utility();
    std::lock_guard<std::mutex> lock(u.mutex);
    if (u.status != kSaveStatusQuit || u.shutdownRequested)
        return -1;
    u.shutdownRequested = true;
    return 0;
}

// Each vertical blank moves the status at most one step, so from the shutdown request it takes two
// vertical blanks to reach none.
void hostSavedataVblank(uint32_t vblank) {
    Utility &u = utility();
    std::lock_guard<std::mutex> lock(u.mutex);
    switch (u.status) {
    case kSaveStatusInit:
        u.status = kSaveStatusVisible;
        u.visibleSince = vblank;
        if (!u.answered)
            hostLog("save data dialog: \"%s\"\n", promptFor(u.params->mode));
        break;
    case kSaveStatusVisible:
        if (!u.answered && hostOptions().headless) {
            DialogAnswer a;
            if (hostDialogTakeAnswer(&a)) {
                u.answered = true;
                u.confirmed = a == DialogAnswer::Ok || a == DialogAnswer::Yes;
                hostLog("save data dialog: answered %s (script)\n", u.confirmed ? "yes" : "no");
            } else if (vblank - u.visibleSince >= kHeadlessAnswerVblanks) {
                u.answered = true;
                u.confirmed = true;
                hostLog("save data dialog: answered yes (no scripted answer)\n");
            }
        }
        break;
    case kSaveStatusQuit:
        if (u.shutdownRequested)
            u.status = kSaveStatusFinished;
        break;
    case kSaveStatusFinished:
        u.status = kSaveStatusNone;
        break;
    default:
        break;
    }
}

// Returns the request to none and drops the caller's block. The hook stays registered, and the
// start resets the pad sample for the next request.
void hostSavedataResetForTest() {
    Utility &u = utility();
    std::lock_guard<std::mutex> lock(u.mutex);
    u.status = kSaveStatusNone;
    u.params = nullptr;
    u.answered = u.confirmed = u.shutdownRequested = false;
}

} // namespace host
