// Condition-code operators and the words that are registered but do nothing (no instruction traps).
#include "T11Core.h"
#include "T11Handlers.h"

// Mask bits 0-3 select C, V, Z, N.
void t11ClearFlags(T11State &s, uint16_t w) {
    if (w & 1)
        s.flagC = 0;
    if (w & 2)
        s.flagV = 0;
    if (w & 4)
        s.flagZ = 0;
    if (w & 8)
        s.flagN = 0;
}

void t11SetFlags(T11State &s, uint16_t w) {
    if (w & 1)
        s.flagC = 1;
    if (w & 2)
        s.flagV = 1;
    if (w & 4)
        s.flagZ = 1;
    if (w & 8)
        s.flagN = 1;
}

void t11NoOperation(T11State &, uint16_t) {}
