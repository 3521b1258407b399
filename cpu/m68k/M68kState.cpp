#include "M68kState.h"

// Kept out of line so a debugger can stop here when an instruction uses an addressing mode it cannot.
void DebugTrap() {}
