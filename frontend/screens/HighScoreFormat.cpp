/*
 * Formats high-score text: scores as grouped digits or as times, stored names as bounded strings,
 * and KeyRepeat's counting of repeated events.
 */
#include "HighScoreFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace hs {

std::string ScoreText(uint32_t score, int formatCode, const char *heading) {
    char text[32];
    if (formatCode & kFormatTime) {
        // Clamping before the multiply keeps ms at most 5999996, shown "99:59.99"; 15000 units
        // give 60000 ms, "1:00.00".
        const uint32_t units = std::min(score, kLongestTime);
        const uint32_t ms = units * 4;
        std::snprintf(text, sizeof text, "%i:%02i.%02i", int(ms / 60000), int(ms / 1000 % 60),
                      int(ms % 1000 / 10));
        return text;
    }
    // 1234567 splits into 1, 234 and 567 for "1,234,567"; 1005 gives "1,005", with %.3i padding
    // the group to three digits.
    const int m = int(score / 1000000), t = int(score / 1000 % 1000), u = int(score % 1000);
    if (m > 0)
        std::snprintf(text, sizeof text, "%i,%.3i,%.3i", m, t, u);
    else if (t > 0)
        std::snprintf(text, sizeof text, "%i,%.3i", t, u);
    else
        std::snprintf(text, sizeof text, "%i", u);
    const bool money = heading && std::strcmp(heading, "MONEY") == 0;
    return money ? std::string("$") + text : std::string(text);
}

std::string NameText(const char *name, int nameLength) {
    if (!name || nameLength <= 0)
        return std::string();
    const int limit = std::min(nameLength, kNameTextBytes - 1);
    int length = 0;
    while (length < limit && name[length] != '\0')
        ++length;
    std::string text(name, size_t(length));
    if (length > kShownNameCharacters)
        text = text.substr(0, kShownNameCharacters) + "...";
    return text;
}

bool KeyRepeat::Feed(int event) {
    // Traced: a different event returns false and sets 25, the next 25 calls of the same event
    // return false and the one after returns true, then each true is followed by 10 falses; trues
    // one to five use up repeatsLeft, the sixth raises level to 1, and every fifth after that
    // raises it again.
    if (event != lastEvent) {
        countdown = 25;
        repeatsLeft = 5;
        level = 0;
        return false;
    }
    if (countdown > 0) {
        --countdown;
        return false;
    }
    countdown = 10;
    if (repeatsLeft == 0) {
        repeatsLeft = 4;
        level = std::min(level + 1, 4);
    } else {
        --repeatsLeft;
    }
    return true;
}

} // namespace hs
