// What the save entry shows in the system's save-data browser: the high-score summary and the icon.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/flow/Framework.h"
#include "framework/flow/GameFlow.h"
#include "MemoryCardManager.h"

namespace {

constexpr std::size_t kDetailLimit = 1023; // the detail field holds 1,024 bytes with its NUL
constexpr int kSummaryNameLimit = 20;

} // namespace

// Lists the games sorted by their upper-case titles. Each game gets its title, then an indented
// line with the trimmed initials and the top score of table 0, entry 0. Games without tables or
// entries, with an index outside one variant's words, or with a score of zero are left out. If no
// game qualifies, the text says "(none available)".
std::string cPSPMemoryCardManager::BuildHighScoreSummary() const {
    std::string text = "HIGHEST SCORES\n\n";
    Framework *fw = gFramework;
    const uint8_t *block = fw ? fw->GetData() : nullptr;
    // Sorts game indices rather than names. stable_sort keeps games whose titles compare equal in
    // their number order.
    int order[pd::kGameCount];
    for (int g = 0; g < pd::kGameCount; ++g)
        order[g] = g;
    std::stable_sort(order, order + pd::kGameCount, [](int a, int b) {
        return std::strcmp(GetGameTitleUpper(a), GetGameTitleUpper(b)) < 0;
    });
    bool any = false;
    // Without a block the loop never runs, so the summary shows only the header and "(none
    // available)".
    for (int i = 0; block && i < pd::kGameCount; ++i) {
        int g = order[i];
        if (fw->GetHighScoreTableCount(g) <= 0 || fw->GetHighScoreEntryCount(g) <= 0)
            continue;
        int index = fw->GetHighScoreIndex(g, 0, 0);
        // 450 words × 4 = 1800 bytes, so any index from 1 to 449 reads inside the first variant's
        // words; for example, index 5 reads offset 10376 + 20.
        if (index <= 0 || index >= pd::kHighScoreWordsPerVariant)
            continue;
        // The mask drops the top two flag bits, leaving a 30-bit score.
        uint32_t score = pd::ReadU32(block + pd::kHighScoreWordsOffset + 4 * index) & pd::kScoreMask;
        if (score == 0)
            continue;
        any = true;
        text += GetGameTitleUpper(g);
        text += "\n  ";
        int nameLength = std::min(fw->GetHighScoreNameLength(g), kSummaryNameLimit);
        int offset = fw->GetHighScoreNameOffset(g, 0, 0);
        // The name must lie wholly inside one variant's 2400 name bytes; an offset of 0 is
        // rejected like a missing name.
        if (nameLength > 0 && offset > 0 && offset + nameLength <= pd::kHighScoreNamesVariantBytes) {
            const char *name = reinterpret_cast<const char *>(block + pd::kHighScoreNamesOffset + offset);
            // strnlen stops at a NUL before the limit, and trailing spaces are then trimmed, so
            // "AB  " prints as "AB". An all-blank name adds nothing.
            std::string initials(name, strnlen(name, size_t(nameLength)));
            while (!initials.empty() && initials.back() == ' ')
                initials.pop_back();
            if (!initials.empty())
                text += initials + "  ";
        }
        text += std::to_string(score) + "\n";
    }
    if (!any)
        text += "(none available)\n";
    // The cut may fall in the middle of a line.
    if (text.size() > kDetailLimit)
        text.resize(kDetailLimit);
    return text;
}

// A dark blue card with a light frame and the letters "QVL" in blocks, in the project's own colours.
void MakeSaveIcon(uint32_t *rgba) {
    const int w = cPSPMemoryCardManager::kIconWidth, h = cPSPMemoryCardManager::kIconHeight;
    // Red goes in the lowest byte, blue in bits 16 to 23, and alpha is always opaque in the top
    // byte.
    auto pack = [](uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16 | 0xFF000000u; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool frame = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            // The blue fill grows from 100 at row 0 to 144 at row 79 (40 + 79·60/80 = 84, plus
            // 60).
            uint32_t shade = uint32_t(40 + (y * 60) / h);
            rgba[y * w + x] = frame ? pack(220, 220, 235) : pack(16, 24, shade + 60);
        }
    // Three blocky letters, 5 x 7 cells of 6 pixels.
    static const uint8_t kLetters[3][7] = {
        {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, // Q
        {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}, // V
        {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}, // L
    };
    // Three 5-column letters with one blank column between them take 17 cells of 6 pixels, which
    // is 102 pixels. That centres them at left = (144 − 102) / 2 = 21 and top = (80 − 42) / 2 =
    // 19.
    const int cell = 6, left = (w - (3 * 5 + 2) * cell) / 2, top = (h - 7 * cell) / 2;
    for (int letter = 0; letter < 3; ++letter)
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column) {
                // Bit 0x10 is column 0, the leftmost of the row's five low bits.
                if (!(kLetters[letter][row] & (0x10 >> column)))
                    continue;
                int x0 = left + (letter * 6 + column) * cell, y0 = top + row * cell;
                for (int y = y0; y < y0 + cell; ++y)
                    for (int x = x0; x < x0 + cell; ++x)
                        rgba[y * w + x] = pack(250, 200, 60);
            }
}
