// The persistent block a module handed over at its exit, read from a captured launch.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "framework/state/PersistentDataManager.h"
#include "tests/framework/testmodule/ModuleProcess.h"

// Copies the block of the launch captured at `capturePath` into `store` and defines its score tables;
// false when there was no launch or it carried no block.
inline bool loadCapturedBlock(const std::string &capturePath, cPersistentDataManager &store) {
    constexpr size_t kBlockBytes = 26176;
    const std::vector<uint8_t> area = capturedLaunchArea(capturePath);
    const size_t data = crossLaunchBlockData(area);
    if (data == 0)
        return false;
    std::copy(area.begin() + long(data), area.begin() + long(data + kBlockBytes), store.GetData());
    store.DefineAllHighScoreTables();
    return true;
}
