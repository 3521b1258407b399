// The high-score screen's pure parts: the text of a score, the bounded copy of a stored name, and the
// key repeat that turns a held direction into accelerating scroll steps.
#pragma once

#include <cstdint>
#include <string>

namespace hs {

// Format code bit 2: the score counts 4-millisecond units and reads as a time.
constexpr int kFormatTime = 0x4;
// The longest time shown, 99:59.99 (in 4-millisecond units).
constexpr uint32_t kLongestTime = 1499999;
constexpr int kShownNameCharacters = 16;
constexpr int kNameTextBytes = 20;

// "1,234,567" / "1,005" / "7" ("$" first under a "MONEY" heading), or "m:ss.hh" for time formats.
std::string ScoreText(uint32_t score, int formatCode, const char *heading);

// A stored name is not terminated when it fills its field: at most `nameLength` characters (and at most
// 19) are read; longer than 16 shows 16 characters and "...". Null reads as "".
std::string NameText(const char *name, int nameLength);

// The shared key-repeat state: a new event acts at once, the same event again after 25 more frames of
// it, then every 10, and each fifth repeat raises the speed level (0..4).
struct KeyRepeat {
    int lastEvent = -1;
    int countdown = 0;
    int repeatsLeft = 0;
    int level = 0;

    // True when `event` repeats (acts) now; a different event only restarts the counting.
    bool Feed(int event);
    // Called for events the screen takes while active (anything but back).
    void Remember(int event) { lastEvent = event; }
};

// Entries a scroll moves at each speed level, in tens.
constexpr int kScrollSteps[5] = {1, 2, 6, 10, 25};

} // namespace hs
