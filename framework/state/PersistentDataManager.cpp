/*
 * Keeps the pointer data on the 26,176-byte persistent block. It starts on the manager's own
 * zeroed copy, and after AttachToCrossLaunchBlock it points at the framework's memCardData block.
 * Each accessor reads or writes a field at a fixed offset from PersistentData.h as a little-endian
 * value. When data is null, an accessor gives a neutral result instead (null, 0, -1 or an empty
 * string). SanitizeBlock bounds the fields that are later used as indexes. The hand-over flags
 * mark a game launch or a return to the front end, and setting either one also takes the host
 * power lock.
 */
#include "PersistentDataManager.h"

#include <cstring>

#include "framework/flow/Framework.h"
#include "host/Power.h"

// The zeroed block reads as data version 0, and current game -1 marks that no game is running.
cPersistentDataManager::cPersistentDataManager() {
    ownBlock = new uint8_t[pd::kBlockSize]();
    data = ownBlock;
    SetCurrentGame(-1);
}

cPersistentDataManager::~cPersistentDataManager() { delete[] ownBlock; }

// A version of 0 means the shared block was never set up, so it is stamped with version 22, the
// end mark, no current game and autosave off. Either way the whole block is then bounded before
// the high-score descriptors are rebuilt and checked.
void cPersistentDataManager::AttachToCrossLaunchBlock() {
    data = gFramework->memCardData.GetData();
    if (GetDataVersion() == 0) {
        pd::WriteU32(data + pd::kDataVersionOffset, pd::kDataVersion);
        pd::WriteU32(data + pd::kEndMarkOffset, pd::kEndMark);
        SetCurrentGame(-1);
        SetAutosave(0);
    }
    SanitizeBlock();
    // Descriptors and title references always belong to the running module.
    DefineAllHighScoreTables();
    CheckHighScoreLayout();
}

// For each of the 21 settings records, an option count above 14 is cut to 14, and any port
// configuration of 3 or more falls back to 0 (Default); for example, a stored 5 becomes 0.
void cPersistentDataManager::SanitizeBlock(bool savedPartOnly) {
    if (!data)
        return;
    for (int g = 0; g < pd::kGameCount; ++g) {
        uint8_t *record = data + pd::kSettingsOffset + pd::kSettingsRecordSize * g;
        if (record[pd::kSettingsOptionCount] > pd::kSettingsMaxOptions)
            record[pd::kSettingsOptionCount] = pd::kSettingsMaxOptions;
        for (int port = 0; port < 4; ++port)
            if (record[pd::kSettingsPortConfig + port] >= pd::kConfigurations)
                record[pd::kSettingsPortConfig + port] = 0;
    }
    // The current game, the button labels and the launch key all lie past kSavedSize, so a loaded
    // save cannot change them and they are skipped.
    if (savedPartOnly)
        return;
    int32_t current = GetCurrentGame();
    // -1 is kept as the "no game" value; anything else outside 0..20 is reset to it.
    if (current < -1 || current >= pd::kGameCount)
        SetCurrentGame(-1);
    // Forces the last of the 32 bytes of each of the 48 labels to NUL, so GetButtonLabel always
    // hands out a terminated string.
    for (int label = 0; label < pd::kButtonLabelConfigurations * pd::kButtonLabelsPerConfiguration; ++label)
        data[pd::kButtonLabelsOffset + pd::kButtonLabelSize * label + pd::kButtonLabelSize - 1] = 0;
    data[pd::kLaunchAreaOffset + pd::kLaunchKeyOffset + pd::kLaunchKeySize - 1] = 0;
}

uint8_t *cPersistentDataManager::GetGameSettings(int game) {
    if (!data || game < 0 || game > pd::kGameCount)
        return nullptr;
    return data + pd::kSettingsOffset + pd::kSettingsRecordSize * game;
}

uint8_t *cPersistentDataManager::GetGameExtraData(int game) {
    return (data && game == pd::kExtraDataGame) ? data + pd::kExtraDataOffset : nullptr;
}

// Each edge must lie between the edge of gDisplayRectMax and that of gDisplayRectMin. If any edge
// fails, all 16 bytes are zeroed in the block itself, so the caller gets an all-zero rectangle and
// the bad value is not kept.
int32_t *cPersistentDataManager::GetGameDisplayRect(int game) {
    if (!data || game < 0 || game > pd::kGameCount)
        return nullptr;
    auto *rect = reinterpret_cast<int32_t *>(data + pd::kDisplayRectOffset + 16 * game);
    int32_t top = rect[0], bottom = rect[1], left = rect[2], right = rect[3];
    bool inside = gDisplayRectMax.left <= left && left <= gDisplayRectMin.left &&
                  gDisplayRectMin.right <= right && right <= gDisplayRectMax.right &&
                  gDisplayRectMax.top <= top && top <= gDisplayRectMin.top &&
                  gDisplayRectMin.bottom <= bottom && bottom <= gDisplayRectMax.bottom;
    if (!inside)
        std::memset(rect, 0, 16);
    return rect;
}

uint32_t cPersistentDataManager::GetDataVersion() const {
    return data ? pd::ReadU32(data + pd::kDataVersionOffset) : 0;
}

void cPersistentDataManager::SetDataVersion(uint32_t version) {
    if (data)
        pd::WriteU32(data + pd::kDataVersionOffset, version);
}

// Writes only when the stored version differs from 22.
void cPersistentDataManager::UpdateDataVersion() {
    if (data && GetDataVersion() != pd::kDataVersion)
        SetDataVersion(pd::kDataVersion);
}

int32_t cPersistentDataManager::GetCurrentGame() const {
    return data ? int32_t(pd::ReadU32(data + pd::kCurrentGameOffset)) : -1;
}

void cPersistentDataManager::SetCurrentGame(int32_t game) {
    if (data)
        pd::WriteU32(data + pd::kCurrentGameOffset, uint32_t(game));
}

void cPersistentDataManager::ResetCurrentGame() { SetCurrentGame(0); }

// Overwrites the flags with 1, which also clears the returning bit. The power lock is taken even
// when there is no block.
void cPersistentDataManager::BeginGameLaunch() {
    if (data)
        pd::WriteU32(data + pd::kHandOverFlagsOffset, pd::kHandOverFromFrontEnd);
    host::hostPowerLock();
}

// ORs in 0x20, so a set front-end bit stays set.
void cPersistentDataManager::BeginReturnToFrontEnd() {
    if (data)
        pd::WriteU32(data + pd::kHandOverFlagsOffset,
                     pd::ReadU32(data + pd::kHandOverFlagsOffset) | pd::kHandOverReturning);
    host::hostPowerLock();
}

int cPersistentDataManager::IsHandOverPending() const {
    return (data && pd::ReadU32(data + pd::kHandOverFlagsOffset) != 0) ? 1 : 0;
}

int cPersistentDataManager::IsReturningToFrontEnd() const {
    return (data && (pd::ReadU32(data + pd::kHandOverFlagsOffset) & pd::kHandOverReturning)) ? 1 : 0;
}

void cPersistentDataManager::SetAutosave(uint32_t on) {
    if (data)
        pd::WriteU32(data + pd::kAutosaveOffset, on);
}

uint32_t cPersistentDataManager::IsAutosaveEnabled() const {
    return data ? pd::ReadU32(data + pd::kAutosaveOffset) : 0;
}

// A fixed 23,244 bytes, which is the part up to the end mark; it does not depend on the block's
// contents.
int32_t cPersistentDataManager::GetSavedDataSize() const { return data ? pd::kSavedSize : 0; }

// Each configuration holds 16 labels of 32 bytes, which is 512 bytes. strncpy may fill all 32
// bytes without a NUL, so byte 31 is forced to zero and keeps at most 31 characters. A null text
// leaves an empty label.
void cPersistentDataManager::SetButtonLabel(int configuration, int button, const char *text) {
    if (!data || configuration < 0 || configuration > 2 || button < 0 || button > 15)
        return;
    char *label = reinterpret_cast<char *>(data + pd::kButtonLabelsOffset + 512 * configuration + 32 * button);
    std::memset(label, 0, 32);
    if (text)
        std::strncpy(label, text, 32);
    label[31] = 0;
}

// An out-of-range configuration or button gives an empty string, not null, so callers can print
// the result directly.
const char *cPersistentDataManager::GetButtonLabel(int configuration, int button) const {
    if (!data || configuration < 0 || configuration > 2 || button < 0 || button > 15)
        return "";
    return reinterpret_cast<const char *>(data + pd::kButtonLabelsOffset + 512 * configuration + 32 * button);
}

uint32_t cPersistentDataManager::GetLaunchRole() const {
    return data ? pd::ReadU32(data + pd::kLaunchAreaOffset + pd::kLaunchRoleOffset) : 0;
}
