// Loading a machine's ROM, CMOS and image files from the open resource archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Reads entry `name` into `buffer`, which holds `capacity` bytes. `length` is the number of bytes asked
// for; 0 or less asks for the whole entry. True only when exactly that many bytes arrived. Nothing is ever
// written past `capacity`: an entry (or a length) larger than the buffer fills the buffer and reports false.
bool ReadResourceFile(const char *name, void *buffer, int32_t length, size_t capacity);

// The whole entry `name`, up to maxBytes (a larger entry is refused); empty when it is missing, empty,
// too large or cannot be read whole.
std::vector<uint8_t> ReadResourceEntry(const char *name, size_t maxBytes = size_t(64) << 20);
