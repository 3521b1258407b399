// Shared by the file, archive, image and text tests: a temporary disc root and host root, the archive and
// platform-file state reset around each test, and a way to run code on a framework thread.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/flow/PSPFramework.h"
#include "framework/files/PlatformFile.h"
#include "framework/files/ResourceArchive.h"
#include "host/Clock.h"
#include "host/Files.h"
#include "host/Options.h"
#include "host/Scheduler.h"
#include "testkit/common/ArchiveWriter.h"

class FilesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        root = std::filesystem::temp_directory_path() /
               ("qvl-files-" + std::to_string(std::random_device{}()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(root / "disc" / "classic");
        std::filesystem::create_directories(root / "host" / "classic");
        std::filesystem::create_directories(root / "ms0");
        host::HostOptions &o = host::hostOptionsForTest();
        saved = o;
        o.discRoot = (root / "disc").string();
        o.hostRoot = (root / "host").string();
        o.memoryStickRoot = (root / "ms0").string();
        SetMediaType(0);
        resetFiles();
    }
    void TearDown() override {
        resetFiles();
        host::hostOptionsForTest() = saved;
        std::filesystem::remove_all(root);
    }
    static void resetFiles() {
        srSetAsyncMode(0);
        srCloseArchive();
        platfileResetForTest();
        host::hostIoSetAsyncLatency(0);
        host::hostIoInjectTransientFaults(0);
        host::hostDriveSetDiscPresent(true);
    }
    std::string discFile(const std::string &name) const { return (root / "disc" / "classic" / name).string(); }
    std::string hostFile(const std::string &name) const { return (root / "host" / "classic" / name).string(); }

    // Runs `body` as the module's main thread under the kernel model, on the virtual clock.
    static void runOnMainThread(const std::function<void()> &body) {
        host::hostClockSetVirtual(true);
        host::hostThreadCreate("user_main", 23, body);
        host::hostRunScheduler();
        host::hostClockSetVirtual(false);
    }

    static std::vector<uint8_t> pattern(size_t size, uint8_t seed) {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = uint8_t(seed + i * 7 + (i >> 8));
        return bytes;
    }

    std::filesystem::path root;
    host::HostOptions saved;
};

// A framework object for the code that creates layers or reads the font.
class FrameworkFilesFixture : public FilesFixture {
protected:
    void SetUp() override {
        FilesFixture::SetUp();
        framework = std::make_unique<PSPFramework>();
        gFramework = framework.get();
        gDisplayRect = gDisplayRectMax = gDisplayRectMin = LayerRect(0, 0, 480, 272);
    }
    void TearDown() override {
        gFramework = nullptr;
        framework.reset();
        FilesFixture::TearDown();
    }
    std::unique_ptr<PSPFramework> framework;
};
