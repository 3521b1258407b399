// The persistent block a module handed over at its exit, read from a captured launch.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "framework/state/PersistentDataManager.h"
#include "tests/framework/testmodule/ModuleProcess.h"

// Copies the block an argument area carries into `store` and defines its score tables; false without one.
inline bool readCrossLaunchBlock(const std::vector<uint8_t> &area, cPersistentDataManager &store) {
    constexpr size_t kBlockBytes = 26176;
    const size_t data = crossLaunchBlockData(area);
    if (data == 0)
        return false;
    std::copy(area.begin() + long(data), area.begin() + long(data + kBlockBytes), store.GetData());
    store.DefineAllHighScoreTables();
    return true;
}

// Puts the store's block into the area with a fresh checksum.
inline void writeCrossLaunchBlock(std::vector<uint8_t> &area, cPersistentDataManager &store) {
    constexpr size_t kBlockBytes = 26176;
    patchCrossLaunchBlock(area, 0, std::vector<uint8_t>(store.GetData(), store.GetData() + kBlockBytes));
}

// The block of the launch captured at `capturePath` (see readCrossLaunchBlock).
inline bool loadCapturedBlock(const std::string &capturePath, cPersistentDataManager &store) {
    return readCrossLaunchBlock(capturedLaunchArea(capturePath), store);
}
