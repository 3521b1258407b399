// "q1.sr", the classics module's archive on the demo disc: for Vexaris, Talmor and Morvane a 6809
// program image (".dat", laid out as the board loads it) and a 6800 sound image (".snd"); Corvadine's
// and Thuldra's Z80 images; and "THULDRA.SR" with Thuldra's samples.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "testkit/common/ArchiveWriter.h"

namespace talmordisc {

// The programs' RAM mailbox (game RAM, big-endian words).
constexpr uint16_t kIrqCount = 0xB000;   // word: interrupts taken
constexpr uint16_t kFrameCount = 0xB002; // word: passes of the main loop (one a frame)
constexpr uint16_t kPatchSeen = 0xB010;  // 0x5A: the first patch point resumed; 0xEE: it ran on
constexpr uint16_t kVersion = 0xB011;    // the program version (Talmor: 0 or 1)
constexpr uint16_t kBankOn = 0xB012;     // first byte of the ROM bank (Talmor, Morvane)
constexpr uint16_t kBankOff = 0xB013;    // the same address with the bank off (video RAM)
constexpr uint16_t kInput0 = 0xB014;     // the two PIA input ports as the program read them
constexpr uint16_t kInput1 = 0xB015;
constexpr uint16_t kInputPlayer2 = 0xB016; // Talmor: port 0xC804 with player 2 selected
constexpr uint16_t kScored = 0xB017;       // frames in which start was seen (the score was written)
constexpr uint16_t kSoundCommands = 0xB018;
constexpr uint16_t kVexarisBanks = 0xB020; // Vexaris: + k, first byte of ROM bank k (1-4)

// The score the programs write into their table's third entry while start is held.
constexpr uint32_t kStartScore = 77777;
// Where the programs draw their blits: destination column 0x40 + 9 x mode index, line 0x80; 8 bytes
// by 16 lines, from the ROM-area source 0x1000 (both strides 0x100).
constexpr uint16_t kBlitSource = 0x1000;
constexpr int kBlitWidth = 8;
constexpr int kBlitHeight = 16;
constexpr uint8_t kBlitSolid = 0x5A;

// The program image of game 1, 3 or 5 (Talmor holds both program versions).
std::vector<uint8_t> makeClassicProgram(int gameId);
// The sound image of game 1, 3 or 5 from the assembled 6800 program (an S-record file).
std::vector<uint8_t> makeClassicSound(int gameId, const std::string &soundRecords);
std::vector<testkit::SrEntrySpec> makeTalmorArchiveEntries(const std::string &soundRecords);
// Corvadine's and Thuldra's members of "Q1.SR" (DiscTalmorZ80.cpp), and "THULDRA.SR".
std::vector<testkit::SrEntrySpec> makeTalmorZ80Entries();
std::vector<testkit::SrEntrySpec> makeThuldraSampleEntries();

} // namespace talmordisc
