#pragma once

#include <cstdint>

// The hash of named timers and network names: the SuperFastHash construction started from 0.
uint32_t HashString(const void *bytes, int length);
