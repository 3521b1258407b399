// Brisko's sound-call table, in the order the game's sound board lists it.
#include "games/brisko/BriskoSound.h"
#include "games/brisko/BriskoTables.h"

void briskoBuildSoundTable(T11SoundTable &t) {
    const auto N = T11SoundTable::Numbered;
    // Calls 1, 2, 6 and 7 are type 24, with the numbers 60, 0, 255 and 0.
    const int type24[4][2] = {{1, 60}, {2, 0}, {6, 255}, {7, 0}};
    for (auto &r : type24)
        t.Add(r[0], "", 24, r[1]);
    t.Add(5, "", 27);
    for (int i = 0; i < 8; ++i)
        t.Add(28 + i, "", 37, i);
    // Calls 40 to 53 carry the numbers 14 down to 1.
    for (int i = 0; i < 14; ++i)
        t.Add(40 + i, "", 22, 14 - i);
    for (int i = 0; i < 4; ++i)
        t.Add(54 + i, N("%03d.wav", 6 + i), 19);
    // The tunes take calls 58-65, the same range TuneStreaming checks for the music channel.
    for (int i = 0; i < 8; ++i)
        t.Add(58 + i, N("S__TUN%d.wav", 1 + i), 19, 1);
    t.Add(67, "S__CHCE.wav", 19);
    t.Add(69, "S__HISC.wav", 19);
    t.Add(66, "", 20, -1);
    // These calls carry the types SoundBrisko::PlaySound handles itself: 70 starts rolling, 72 and
    // 73 step the level, and 74-77 are jump, landing, spin jump and spin landing.
    const int control[8][2] = {{70, 40}, {72, 41}, {73, 42}, {74, 43},
                               {75, 44}, {76, 45}, {77, 46}, {78, 47}};
    for (auto &r : control)
        t.Add(r[0], "", r[1]);
    for (int i = 0; i < 3; ++i)
        t.Add(79 + i, "", 48, 1 + i);
    // Calls 82-88 take types 49-55. Of these, 50-55 are stop, bail, bail fade, random bail, grind
    // and grind end.
    for (int i = 0; i < 7; ++i)
        t.Add(82 + i, "", 49 + i);
    // Channels 185-200 take the rolling samples numbered 00 to 15.
    for (int i = 0; i < 16; ++i)
        t.Add(kBriskoRollingLoops + i, N("_S__SKAT%02d.wav", i), 5);
    t.Add(kBriskoMidAir, "_midair0.wav", 5);
    t.Add(kBriskoMidSpin, "_midspin0.wav", 5);
    t.Add(kBriskoJump, "_jump0.wav", 4);
    // The five landing samples are numbered 0, 4, 8, 12 and 16.
    for (int i = 0; i < 5; ++i)
        t.Add(kBriskoLanding + i, N("_land%d.wav", 4 * i), 4);
    for (int i = 0; i < 5; ++i)
        t.Add(kBriskoSpinLanding + i, N("_sspin%d.wav", 4 * i), 4);
    t.Add(kBriskoBail, "_bail1_0.wav", 4);
    t.Add(220, "", 18, kBriskoBail);
    for (int i = 0; i < 5; ++i)
        t.Add(kBriskoGrind + i, N("_grnd%d.wav", 4 * i), 4);
    // The random bail, call 221, is type 34 with the value 4, and the four bail samples at calls
    // 222-225 follow it.
    t.AddNumber(kBriskoRandomBail, 222, 34, 4);
    for (int i = 0; i < 4; ++i)
        t.Add(222 + i, N("_bail2_%c.wav", 'a' + i), 4);
    for (int i = 0; i < 16; ++i)
        t.Add(91 + i, N("%03d.wav", 43 + i), 3);
    // Calls 107-111 are type 29, which LoadSoundTable preloads.
    for (int i = 0; i < 5; ++i)
        t.Add(107 + i, N("%03d.wav", 59 + i), 29);
    t.Add(112, "", 31, 0);
    t.Add(118, "", 31, 1);
    for (int i = 0; i < 5; ++i)
        t.Add(113 + i, "", 17, 107 + i);
    const int single[4][2] = {{119, 71}, {120, 72}, {122, 74}, {123, 75}};
    for (auto &r : single)
        t.Add(r[0], N("%03d.wav", r[1]), 3);
    t.Add(124, "", 38);
    t.Add(125, "", 39);
    // Calls 126-184 over samples 078-136: calls 161 and 162 come twice, calls 171 and 172 not at all.
    int sample = 78;
    for (int call = 126; call <= 184; ++call) {
        if (call == 171 || call == 172)
            continue;
        t.Add(call, N("%03d.wav", sample++), 10);
        if (call == 162) {
            t.Add(161, N("%03d.wav", sample++), 10);
            t.Add(162, N("%03d.wav", sample++), 10);
        }
    }
    t.Add(255, "NOT_a_file", 0);
}
