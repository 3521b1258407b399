// The image banks of each game by number: the file each bank is read from, and whether it holds a fighter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sBankName {
    std::string shortName;
    std::string fileName;
    uint32_t size = 0;    // bytes, where known (0 otherwise)
    uint32_t fighter = 0; // 1 for the banks of a fighter
};

// The table of game 18, 19 or 20 (empty for others); built once and kept.
const std::vector<sBankName> &sgBankNames(int game);
