// Byte layout of sPersistentGameData, the 26,176-byte block of all persistent state of the compilation.
#pragma once

#include <cstdint>

namespace pd {
// Matches the save file size of 26,176 bytes. Only the first kSavedSize bytes are stored in the
// save.
constexpr int32_t kBlockSize = 26176;
constexpr int32_t kDataVersionOffset = 20;
constexpr uint32_t kDataVersion = 22;
constexpr int32_t kSavedSizeOffset = 24;
constexpr int32_t kSettingsOffset = 28;
// 21 records × 180 bytes from offset 28 end at 3808, where the extra data begins; 3808 + 6144 then
// reaches the autosave word at 9952.
constexpr int32_t kSettingsRecordSize = 180;
constexpr int32_t kGameCount = 21;
constexpr int32_t kExtraDataOffset = 3808;
constexpr int32_t kExtraDataSize = 6144;
constexpr int32_t kExtraDataGame = 12;
constexpr int32_t kAutosaveOffset = 9952;
// 16 bytes per game; 9956 + 21 × 16 = 10292, the next field.
constexpr int32_t kDisplayRectOffset = 9956;
constexpr int32_t kScreenSizeStepOffset = 10292;
// Three variants of 1800 bytes end at 15776, the name area, and three name variants of 2400 bytes
// end at 22976, the lobby state.
constexpr int32_t kHighScoreWordsOffset = 10376;
constexpr int32_t kHighScoreNamesOffset = 15776;
constexpr int32_t kHighScoreVariants = 3;
// 450 four-byte words, which is the 1800 bytes of a variant.
constexpr int32_t kHighScoreWordsPerVariant = 450;
constexpr int32_t kHighScoreWordsVariantBytes = 1800;
constexpr int32_t kHighScoreNamesVariantBytes = 2400;
constexpr int32_t kHighScoreMaxTables = 4;
constexpr int32_t kLobbyStateOffset = 22976;
constexpr int32_t kLobbyStateSize = 52;
constexpr int32_t kGroupNameOffset = 23232;
// The end mark sits just past the saved part. Everything from here on (hand-over flags, current
// game, table info, labels, launch area) lies outside what GetSavedDataSize reports.
constexpr int32_t kSavedSize = 23244;
constexpr int32_t kEndMarkOffset = 23244;
constexpr uint32_t kEndMark = 0xDEADBEEF;
constexpr int32_t kHandOverFlagsOffset = 23248;
constexpr int32_t kCurrentGameOffset = 23252;
// 21 entries × 56 bytes end at 24436, where the labels start.
constexpr int32_t kHighScoreInfoOffset = 23260;
constexpr int32_t kHighScoreInfoSize = 56;
// 3 × 16 × 32 = 1536 bytes of labels end at 25972. The 204-byte launch area after them ends
// exactly at the block size.
constexpr int32_t kButtonLabelsOffset = 24436;
constexpr int32_t kButtonLabelConfigurations = 3;
constexpr int32_t kButtonLabelsPerConfiguration = 16;
constexpr int32_t kButtonLabelSize = 32;
constexpr int32_t kLaunchAreaOffset = 25972;
constexpr int32_t kLaunchAreaSize = 204;
constexpr int32_t kLaunchKeyOffset = 0;    // within the launch area
constexpr int32_t kLaunchRoleOffset = 16;  // within the launch area: 0 none, 1 host, 2 client
constexpr int32_t kLaunchRoleSetOffset = 20;
// SanitizeBlock forces the key's eighth byte to NUL.
constexpr int32_t kLaunchKeySize = 8;

// Flag bits of the word at kHandOverFlagsOffset: BeginGameLaunch writes 1, and
// BeginReturnToFrontEnd ORs in 0x20.
constexpr uint32_t kHandOverFromFrontEnd = 1;
constexpr uint32_t kHandOverReturning = 0x20;

// sGameSettings record layout.
constexpr int32_t kSettingsGameIndex = 0;
constexpr int32_t kSettingsOptionCount = 1;
// Up to 14 option bytes fit from 2 to 15, just before the four port bytes at 16..19.
constexpr int32_t kSettingsOptions = 2;
constexpr int32_t kSettingsMaxOptions = 14;
constexpr int32_t kSettingsPortConfig = 16;
constexpr int32_t kSettingsFunctionSlots = 20;
constexpr int32_t kSettingsButtonMasks = 52;
constexpr int32_t kConfigurations = 3; // numbers a port may hold: 0 Default, 1 Custom 1, 2 Custom 2

// sHighScoreTableInfo layout (56 bytes, one per game).
constexpr int32_t kInfoTables = 0;
constexpr int32_t kInfoNameLength = 2;
constexpr int32_t kInfoEntries = 4;
constexpr int32_t kInfoScoreCount = 6;
constexpr int32_t kInfoNameBytes = 8;
constexpr int32_t kInfoScoreBase = 10;
constexpr int32_t kInfoNameBase = 12;
constexpr int32_t kInfoTitles = 16;
constexpr int32_t kInfoHeadings = 32;
constexpr int32_t kInfoDisplayFlags = 48;

// Score word bits.
constexpr uint32_t kScoreMask = 0x3FFFFFFF;
constexpr uint32_t kScoreKeptBit = 0x40000000;
constexpr uint32_t kScoreEarnedBit = 0x80000000;

// Assembles the value byte by byte, so the result is little-endian on any host and needs no
// alignment.
inline uint32_t ReadU32(const uint8_t *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// Bit 15 gives the sign: the bytes FF FF read as -1.
inline int16_t ReadI16(const uint8_t *p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }
// Keeps only the low 16 bits: 70000 (0x11170) is stored as 0x70, 0x11.
inline void WriteI16(uint8_t *p, int32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(uint32_t(v) >> 8);
}
inline void WriteU32(uint8_t *p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
} // namespace pd
