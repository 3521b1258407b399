// Save files on the Memory Stick, read through the save-data path of a module (the host's save-data
// utility, then the memory-card manager that checks the file and takes its saved part into the
// persistent-data block); then everything a module reads from that block, and the high-score summary.
#include <filesystem>

#include "FuzzSupport.h"
#include "framework/events/EventHandler.h"
#include "framework/flow/PSPFramework.h"
#include "framework/state/MemoryCardManager.h"
#include "framework/state/PersistentData.h"
#include "host/SaveData.h"
#include "host/Scheduler.h"

namespace {

cPSPMemoryCardManager *manager() {
    static cPSPMemoryCardManager *instance = [] {
        PSPFramework &fw = fuzz::framework();
        cEventHandler::Create()->Init();
        fw.memCardData.ZeroAllData();
        fw.AttachToCrossLaunchBlock();
        auto *m = cPSPMemoryCardManager::CreateInstance();
        fw.memoryCardManager = m;
        host::hostMsSetPresentForTest(-1);
        host::hostMsSetFreeBytesForTest(-1);
        host::hostSavedataResetForTest();
        return m;
    }();
    return instance;
}

std::string dataFile() {
    const auto dir = std::filesystem::path(fuzz::memoryStickRoot()) / "PSP" / "SAVEDATA" / "ZQPA90417BEEF";
    std::filesystem::create_directories(dir);
    return (dir / "QVLPSP.DAT").string();
}

} // namespace

std::vector<FuzzBytes> qvlFuzzSeeds() {
    // The file a module writes: the saved part of a block with scores and labels, padded to the file size.
    PSPFramework &fw = fuzz::framework();
    manager();
    uint8_t *block = fw.GetData();
    for (int i = 0; i < pd::kBlockSize; ++i)
        block[i] = uint8_t(i * 13 + (i >> 9));
    pd::WriteU32(block + pd::kDataVersionOffset, pd::kDataVersion);
    pd::WriteU32(block + pd::kSavedSizeOffset, pd::kSavedSize);
    fw.SanitizeBlock();
    FuzzBytes good(block, block + pd::kSavedSize);
    good.resize(26176, 0);
    FuzzBytes old = good;
    pd::WriteU32(old.data() + pd::kDataVersionOffset, 1);
    fw.memCardData.ZeroAllData();
    fw.AttachToCrossLaunchBlock();
    return {good, old};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    PSPFramework &fw = fuzz::framework();
    cPSPMemoryCardManager *m = manager();
    fuzz::writeFile(dataFile(), data, size);
    fw.memCardData.ZeroAllData();
    fw.AttachToCrossLaunchBlock();
    fuzz::runOnMainThread([m] {
        m->CheckCardPresent();
        m->Load(1);
        for (int frame = 0; m->IsBusy() && frame < 2000; ++frame) {
            m->Update();
            host::hostWaitVblank();
        }
        FUZZ_CHECK(!m->IsBusy());
    });
    fw.paused = 0;
    fuzz::readPersistentBlock(fw);
    m->BuildHighScoreSummary();
    return 0;
}
