// The classics module's sound: the 6809 games run their board's 6800-family sound processor once per
// output sample; Corvadine mixes its sound board's two tone chips with the music synthesizer; Thuldra
// plays its recorded sounds.
#pragma once

#include <cstdint>

// Corvadine: the synthesizer is mixed in while the enable word is set (its settings record was found).
extern int32_t gSoundBoardEnable;
// ANDed with the tone chips' output; set to 0 or all ones by the board's port writes.
extern int32_t gSoundBoardMixMask;
// The synthesizer command the board latched (c OR 0x10), 0 when empty.
extern uint8_t gMusicCommand;

// count samples into left and (when given) right, advancing both by step after each.
void MixClassicAudio(int gameId, int16_t *left, int16_t *right, int count, int step);
