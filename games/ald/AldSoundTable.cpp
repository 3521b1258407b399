// ALD's sound-call table, in the order the game's sound board lists it.
#include "games/ald/AldSound.h"
#include "games/ald/AldTables.h"

// Each Add gives a call number, a sample name (empty for none), a type and, for some calls, a
// further number, which is often another call number.
void aldBuildSoundTable(T11SoundTable &t) {
    t.Add(0, "", 27);
    t.Add(5, "", 27);
    t.Add(37, "01.wav", 3);
    t.Add(38, "01.wav", 17, 37);
    t.Add(39, "01.wav", 17, 37);
    const char *tunes[10] = {"04.WAV", "06.wav", "08.wav", "0A.WAV", "0C.WAV",
                             "0E.WAV", "10.WAV", "12.WAV", "14.WAV", "16.WAV"};
    // The ten tunes take the even calls 40 to 58, so i = 9 gives call 58 with "16.WAV".
    for (int i = 0; i < 10; ++i)
        t.Add(40 + 2 * i, tunes[i], 14);
    // The odd calls 41 to 57 sit between the tunes, and each passes the tune call just below it as
    // its last argument: 41 passes 40, 57 passes 56.
    for (int call = 41; call <= 57; call += 2)
        t.AddNumber(call, 4, 35, call - 1);
    for (int i = 0; i < 3; ++i)
        t.Add(59 + i, "", 37 + i);
    t.Add(62, "", 21);
    const char *once[3] = {"1b.wav", "1c.wav", "1d.wav"};
    for (int i = 0; i < 3; ++i)
        t.Add(63 + i, once[i], 3);
    const char *crash[3] = {"22.wav", "28.wav", "2E.wav"};
    // Three cars have six calls each, starting at 66: car 0 has 66-71, car 1 has 72-77 and car 2
    // has 78-83, and each car's crash sample is at base + 4 (70, 76, 82).
    for (int v = 0; v < 3; ++v) {
        const int base = 66 + 6 * v;
        t.Add(base, "", kAldEngineStart, v);
        t.Add(base + 1, "", kAldEngineAccelerate, v);
        t.Add(base + 2, "", kAldEngineDecelerate, v);
        t.Add(base + 3, "", kAldEngineDrop, v);
        t.Add(base + 4, crash[v], 3);
        t.Add(base + 5, "", kAldEngineStop, v);
    }
    t.Add(84, "30.wav", 3);
    t.Add(85, "", 18, 84);
    t.Add(86, "32.wav", 3);
    t.Add(87, "", 15, 86);
    // Calls 88 to 93 take the numbers 34 to 39 in the "%d.wav" pattern.
    for (int i = 0; i < 6; ++i)
        t.Add(88 + i, T11SoundTable::Numbered("%d.wav", 34 + i), 3);
    // The restart calls 94, 95 and 96 are for cars 0, 1 and 2.
    for (int v = 0; v < 3; ++v)
        t.Add(94 + v, "", kAldEngineRestart, v);
    t.Add(97, "3D.wav", 6);
    t.Add(98, "", 15, 97);
    t.Add(99, "3F.wav", 7);
    t.Add(100, "", 15, 99);
    t.Add(101, "41.wav", 3);
    t.Add(102, "", 15, 101);
    t.Add(103, "43.wav", 3);
    t.Add(104, "44.wav", 3);
    t.Add(107, "47.wav", 3);
    t.Add(105, "45.wav", 6);
    t.Add(106, "46.wav", 7);
    // A second entry for call 69 in the game's list: the first registration wins, so it never sounds.
    t.Add(69, "45.wav", 6);
    const char *restart[3] = {"3A.wav", "3B.wav", "3C.wav"};
    const char *drop[3] = {"21.wav", "27.wav", "2D.wav"};
    for (int v = 0; v < 3; ++v) {
        t.Add(kAldRestartSample + v, restart[v], 3);
        t.Add(kAldDropSample + v, drop[v], 3);
    }
    t.Add(kAldEngineCall, "1e.wav", 8);
    t.Add(kAldEngineCall + 1, "1e.wav", 9);
    t.Add(kAldEngineCall + 2, "1e.wav", 5);
    t.Add(255, "NOT_a_file", 0);
}
