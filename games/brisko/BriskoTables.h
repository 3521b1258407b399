// Brisko's fixed tables.
#pragma once

#include <array>

#include "machines/t11/T11HiscoreTable.h"

constexpr int kBriskoHiscoreEntries = 15;
extern const std::array<T11HiscoreEntry, 30> kBriskoHiscoreDefaults;
