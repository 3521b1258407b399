// Purchases and the credit reply of the T-11 sound boards.
#include "machines/t11/T11Credits.h"

uint8_t T11Credits::Purchase(const T11SoundBoardSettings &settings) {
    int n = toUse;
    // A toUse with bit 7 set counts as 1 and is written back as 1, so this purchase and later ones
    // take one credit.
    if (n & 0x80) {
        n = 1;
        toUse = 1;
    }
    if (settings.GetSetting(11) >= kT11FreePlay)
        return 0xC0;
    if (count < n)
        return 0;
    count -= n;
    return 0xC0;
}

uint8_t T11Credits::Reply(const T11SoundBoardSettings &settings) {
    if (settings.GetSetting(11) >= kT11FreePlay)
        return 8;
    // The clamped count answers 100, which is 25 x 4.
    if (count > kT11MaxCredits) {
        count = kT11MaxCredits;
        return 100;
    }
    return static_cast<uint8_t>(count * 4);
}
