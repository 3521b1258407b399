// Delvik's sound-call table, in the order the game's sound board lists it.
#include "games/delvik/DelvikTables.h"

void delvikBuildSoundTable(T11SoundTable &t) {
    const auto N = T11SoundTable::Numbered;
    t.Add(20, "", 28);
    t.Add(1, "", 26);
    t.Add(2, "", 25);
    t.Add(21, "", 23);
    t.Add(27, "snga_cont.wav", 37);
    t.Add(28, "snga_top.wav", 32, 154); // the loop follows when the top has played
    t.Add(154, "snga_inloop.wav", 5);
    t.Add(29, "", 38, 28);
    t.Add(30, "", 42);
    t.Add(33, "", 39);
    t.Add(40, "", 40);
    t.Add(34, "", 44);
    t.Add(158, "sngb.wav", 14);
    t.Add(156, "begn_loop.wav", 8);
    t.Add(155, "begn_longlp.wav", 14);
    // Effects that play once, by call and sample number.
    const int once[][2] = {{157, 0x07}, {35, 0x02}, {36, 0x03}, {37, 0x04}, {38, 0x05}, {39, 0x06},
                           {42, 0x09},  {43, 0x0A}, {44, 0x0B}, {45, 0x0C}, {46, 0x0D}, {47, 0x0E},
                           {50, 0x11},  {51, 0x12}, {54, 0x15}, {55, 0x16}, {56, 0x17}, {60, 0x1B},
                           {61, 0x1C},  {64, 0x1F}, {66, 0x21}, {72, 0x27}, {75, 0x2A}, {76, 0x2B},
                           {77, 0x2C},  {78, 0x2D}};
    for (auto &r : once)
        t.Add(r[0], N("%02X.wav", r[1]), 3, r[0] == 54 ? 1 : 0);
    t.Add(48, "0F.wav", 19);
    t.Add(52, "13.wav", 19);
    t.Add(57, "18.wav", 19);
    t.Add(49, "", 18, 48);
    t.Add(58, "", 18, 57);
    t.Add(65, "", 15, 64);
    t.Add(74, "", 15, 73);
    for (int call : {41, 59, 62, 63, 67, 68, 69, 73, 79, 80})
        t.Add(call, N("%02dleft.wav", call), 6);
    for (int call : {53, 70, 71, 81, 82})
        t.Add(call, N("%02dright.wav", call), 7);
    // Calls 83-153 over samples 32-78 (hex): call 148 comes twice, call 149 not at all.
    int sample = 0x32;
    for (int call = 83; call <= 153; ++call) {
        if (call == 149)
            continue;
        t.Add(call, N("%02X.wav", sample++), 10);
        if (call == 148)
            t.Add(148, N("%02X.wav", sample++), 10);
    }
    t.Add(255, "NOT_a_file", 0);
}
