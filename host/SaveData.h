// The save-data utility of the console and the Memory Stick it works on.
//
// A save entry is a directory under the Memory Stick root: "ms0:/PSP/SAVEDATA/" + game name + save name,
// holding the data file, "ICON0.PNG" (the entry's icon) and "PARAM.TXT" (title, save-data title, detail
// text and parental level, one "key=value" line each with '\', new line and other control bytes escaped
// as \xNN). Every file is written atomically: a temporary file in the same directory, fsync, rename, fsync
// of the directory, so an interrupted save leaves the previous file or the new one, never a torn one.
//
// The caller polls the status sequence once a frame, as with the message dialog:
//     none (0) -> init (1) -> visible (2) -> quit (3, the operation is done and its result set)
//     -> finished (4, after the shutdown request) -> none (0)
// Init becomes visible at the next vertical blank. Modes without a dialog (automatic load, autosave) do
// their work at the first update step while visible. Modes with a dialog (load, save, delete) ask first:
// windowed, the box is drawn over the picture and answered with the pad; headless, the input script's
// "dialog" answers it (ok / yes confirm, no / cancel cancel), and without an answer for
// kHeadlessAnswerVblanks vertical blanks it confirms (logged). After the shutdown request quit becomes
// finished at the next vertical blank and finished becomes none at the one after.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Scheduler.h"

namespace host {

enum : int {
    kSaveModeAutoLoad = 0,
    kSaveModeAutoSave = 1,
    kSaveModeLoad = 2,
    kSaveModeSave = 3,
    kSaveModeDelete = 7,
};

enum : int {
    kSaveStatusNone = 0,
    kSaveStatusInit = 1,
    kSaveStatusVisible = 2,
    kSaveStatusQuit = 3,
    kSaveStatusFinished = 4
};

// Results (params.result). Success is 0; cancel by the user is 1; errors are negative.
enum : int {
    kSaveResultOk = 0,
    kSaveResultCancelled = 1,
    kSaveErrNoCard = -0x7ffe0001 - 1,    // no Memory Stick
    kSaveErrNoData = -0x7ffe0002 - 1,    // load or delete without a save entry
    kSaveErrBroken = -0x7ffe0003 - 1,    // the data file cannot be read or does not fit the buffer
    kSaveErrNoSpace = -0x7ffe0004 - 1,   // the Memory Stick is full
    kSaveErrWrite = -0x7ffe0005 - 1,     // writing failed (the previous entry is left as it was)
    kSaveErrParam = -0x7ffe0006 - 1,     // bad parameters
    kSaveErrProtected = -0x7ffe0007 - 1, // the Memory Stick is write-protected (nothing was changed)
};
constexpr int kSaveErrBusy = -1; // an operation is already running

struct SaveDataParams {
    int32_t size = 1500;
    int language = 1;
    int buttonSwap = 1;
    int priorities[4] = {17, 19, 18, 16}; // graphics, access, font, sound threads
    int result = 0;                       // written by the utility when the operation is done
    int mode = kSaveModeAutoLoad;
    int overwrite = 1;
    char gameName[13] = {};
    char saveName[20] = {};
    char fileName[13] = {};
    uint8_t *dataBuffer = nullptr;
    uint32_t bufferSize = 0;
    uint32_t dataSize = 0; // saves: bytes to write; loads: set to the bytes read
    char title[128] = {};
    char savedataTitle[128] = {};
    char detail[1024] = {};
    int parentalLevel = 0;
    // The entry's icon, written as "ICON0.PNG": RGBA pixels, red in the low byte.
    const uint32_t *iconRgba = nullptr;
    int iconWidth = 0;
    int iconHeight = 0;
};

int hostSavedataInitStart(SaveDataParams *params); // 0, kSaveErrBusy or kSaveErrParam
int hostSavedataGetStatus();
int hostSavedataUpdate(int steps); // 0; negative unless visible
int hostSavedataShutdownStart();   // 0; negative unless quit
// The utility's own words for a failed operation, as the player is to read them; null for success and
// for a cancel.
const char *hostSavedataResultText(int result);
// Scheduler side, at every vertical blank (registered on the first request).
void hostSavedataVblank(uint32_t vblank);
void hostSavedataResetForTest();

// ---- The Memory Stick ----
// Present when the root is (or can be made) a directory that can be read, unless a test or
// QVL_MS_PRESENT=0 says it is out. A write-protected card is present: saves on it fail with
// kSaveErrProtected.
bool hostMsPresent();
void hostMsSetPresentForTest(int present); // 1 in, 0 out, -1 back to the real answer
// Free bytes on the file system of the root: statvfs, or the test value (QVL_MS_FREE_BYTES, or the
// setter; -1 back to statvfs). False when the query fails.
bool hostMsFreeBytes(uint64_t *bytes);
void hostMsSetFreeBytesForTest(int64_t bytes);
// Memory Stick events: 1 inserted and ready, 2 removed, 4 ready again, 8 out. The registered kernel
// callback is notified with the event (tests raise them).
void hostMsRegisterCallback(CallbackId id);
void hostMsUnregisterCallback(CallbackId id);
void hostMsRaiseEvent(int event);

struct MsDirEntry {
    std::string name;
    uint64_t size = 0;
    int64_t modified = 0; // seconds since 1970
    uint32_t mode = 0;
};
// Lists a directory of the Memory Stick ("ms0:/..."); false when it cannot be opened.
bool hostMsListDirectory(const std::string &consolePath, std::vector<MsDirEntry> &entries);
// Makes a host directory and its parents (mode 0700); 0, or the error (errno) when that fails.
int hostMsMakeDirectories(const std::string &hostDir);
// Removes a file or an empty directory of the Memory Stick (a host path); 0, or the error (ENOENT when it
// is not there).
int hostMsRemove(const std::string &hostPath);
// Removes the temporary files (".NAME.tmp") an interrupted save left in a directory of the Memory Stick
// ("ms0:/..."); returns how many went. A temporary file that a save of another process is writing (it
// holds the file's lock) is left alone.
int hostMsRemoveTemporaries(const std::string &consoleDir);

// The file work behind the utility, usable on its own (tests kill a process in the middle of it).
// `dirPath` is a host path. 0 on success, else the error (errno); on an error the previous file is kept.
int hostSaveFileAtomic(const std::string &dirPath, const std::string &fileName, const uint8_t *bytes,
                       std::size_t size);
// The same for a PNG picture (RGBA pixels, red in the low byte).
int hostSavePngAtomic(const std::string &dirPath, const std::string &fileName, const uint32_t *rgba,
                      int width, int height);
// Test hook: every change to the Memory Stick (making a directory, writing, removing a file) fails with
// this error, EROFS for a write-protected card, ENOSPC for a full one (which takes half of a file first);
// tests run as root, whom file modes do not stop (0 = off).
void hostMsSetWriteErrorForTest(int error);
// Test hook: the first atomic write of more bytes than this stops the process (SIGKILL) after writing
// that many bytes of its temporary file (0 = off).
void hostSaveSetKillAfterBytes(std::size_t bytes);

} // namespace host
