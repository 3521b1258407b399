/*
 * Instantiates the board's CPU template once here and overwrites two long words of each loaded
 * program image.
 */
#include "QuibBoard.h"

template class generic68<QuibBoard>;

void quibPatchProgram(uint8_t *image) {
    static const uint8_t kAtC2CA[4] = {0x00, 0x02, 0x77, 0x6E};
    static const uint8_t kAtC2D0[4] = {0x00, 0x03, 0x5C, 0x92};
    for (int i = 0; i < 4; ++i) {
        image[0xC2CA + i] = kAtC2CA[i];
        image[0xC2D0 + i] = kAtC2D0[i];
    }
}
