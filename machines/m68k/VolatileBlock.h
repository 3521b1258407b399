// The framework's volatile block as the 68000 boards use it: the predecode table lives there while the
// framework holds the block, and must be rebuilt after every release.
#pragma once

#include <cstddef>

// The block when the framework holds it and it has room for bytes, else null.
void *VolatileBlockFor(size_t bytes);
