// The main of every test executable. The cases run with TMPDIR pointing at a folder of this run's own, so
// that whatever they and their child processes put in the temporary directory lands there: it is removed
// when every case passed and named when one failed. A run in which cases were skipped and none failed ends
// with status 77, which ctest reports as skipped rather than passed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr int kSkippedStatus = 77;

std::string MakeRunFolder(const char *program) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec)
        return {};
    const std::string name = fs::path(program ? program : "test").filename().string();
    std::string pattern = (base / ("qvl-" + name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

} // namespace

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    const std::string folder = MakeRunFolder(argc > 0 ? argv[0] : nullptr);
    if (!folder.empty())
        setenv("TMPDIR", folder.c_str(), 1);
    const int result = RUN_ALL_TESTS();
    if (!folder.empty()) {
        if (result == 0) {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        } else {
            std::fprintf(stderr, "temporary files of this run kept in %s\n", folder.c_str());
        }
    }
    const testing::UnitTest &unit = *testing::UnitTest::GetInstance();
    if (result == 0 && unit.skipped_test_count() > 0)
        return kSkippedStatus;
    return result;
}
