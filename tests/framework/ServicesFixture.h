// A framework object whose persistent-data block is attached as in Init, with a temporary Memory Stick
// and disc root; the save-data and menu singletons are reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "framework/state/MemoryCardManager.h"
#include "framework/flow/PSPFramework.h"
#include "host/Clock.h"
#include "host/Dialog.h"
#include "host/Options.h"
#include "host/SaveData.h"
#include "host/Scheduler.h"

// SetUp builds the framework only after the host options point at the temporary tree, so anything
// the framework reads at construction or attachment sees the test paths.
class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A random number plus a per-process serial keeps directories distinct between tests in
        // one run and between parallel test processes.
        static int serial = 0;
        root = std::filesystem::temp_directory_path() /
               ("qvl-services-" + std::to_string(std::random_device{}()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(root / "ms0");
        std::filesystem::create_directories(root / "disc" / "classic");
        host::HostOptions &o = host::hostOptionsForTest();
        // The whole options struct is copied so TearDown can restore every field a test changes,
        // not only those set here.
        saved = o;
        o.memoryStickRoot = (root / "ms0").string();
        o.discRoot = (root / "disc").string();
        o.headless = true;
        // These are the same values TearDown restores, so each test starts from them whatever the
        // previous test overrode.
        host::hostMsSetPresentForTest(-1);
        host::hostMsSetFreeBytesForTest(-1);
        host::hostMsSetWriteErrorForTest(0);
        host::hostSavedataResetForTest();
        host::hostDialogResetForTest();
        framework = std::make_unique<PSPFramework>();
        // gFramework points into the fixture-owned object; TearDown clears it before the object is
        // destroyed.
        gFramework = framework.get();
        gDisplayRect = gDisplayRectMax = gDisplayRectMin = LayerRect(0, 0, 480, 272);
        // The data is zeroed before the block is attached, in the order Init uses.
        framework->memCardData.ZeroAllData();
        framework->AttachToCrossLaunchBlock();
    }
    void TearDown() override {
        // The manager singleton may be created by the code under test; deleting it and nulling the
        // pointer stops it from reaching into the next test's framework.
        delete gMemoryCardManager;
        gMemoryCardManager = nullptr;
        gFramework = nullptr;
        framework.reset();
        host::hostOptionsForTest() = saved;
        host::hostMsSetPresentForTest(-1);
        host::hostMsSetFreeBytesForTest(-1);
        host::hostMsSetWriteErrorForTest(0);
        std::filesystem::remove_all(root);
    }
    uint8_t *block() { return framework->GetData(); }
    std::string entryDir() const { return (root / "ms0" / "PSP" / "SAVEDATA" / "ZQPA90417BEEF").string(); }

    // Runs `body` as the module's main thread on the virtual clock.
    static void runOnMainThread(const std::function<void()> &body) {
        host::hostClockSetVirtual(true);
        host::hostThreadCreate("user_main", 23, body);
        host::hostRunScheduler();
        // The virtual clock is switched back off once the scheduler returns, so later tests run on
        // the real clock.
        host::hostClockSetVirtual(false);
    }

    std::filesystem::path root;
    host::HostOptions saved;
    std::unique_ptr<PSPFramework> framework;
};
