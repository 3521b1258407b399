// Loading a machine's ROM, CMOS and image files from the open resource archive.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads entry `name` into `buffer`, which holds `capacity` bytes. `length` is the number of bytes asked
// for; 0 or less asks for the whole entry. True only when exactly that many bytes arrived. Nothing is ever
// written past `capacity`: an entry (or a length) larger than the buffer fills the buffer and reports false.
bool ReadResourceFile(const char *name, void *buffer, int32_t length, size_t capacity);
