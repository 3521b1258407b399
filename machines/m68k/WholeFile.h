// Whole-entry reads from the open resource archive and whole-file writes into the log directory: the
// ROM, graphics and EEPROM files of the 68000 and T-11 modules.
#pragma once

#include <cstdint>

// True only when exactly size bytes of the named entry were read.
bool ReadWholeFile(const char *name, void *buffer, int size, int unused = 0);
// True only when exactly size bytes were written; the file lands in the host's log directory.
bool WriteWholeFile(const char *name, const void *buffer, int size);
