// Golden pictures of the front-end tests.
#include <filesystem>

#include "FrontEndHarness.h"
#include "host/GraphicsEngine.h"
#include "host/Presenter.h"
#include "tests/host/GfxTestSupport.h"

namespace fs = std::filesystem;

bool frontEndMatchesGolden(const std::string &name, const FrontEndHarness::Picture &picture,
                           std::string *message) {
    // Goldens live in the source tree, one PNG per name.
    const std::string path = std::string(QVL_SOURCE_DIR) + "/tests/frontend/golden/" + name + ".png";
    const char *update = std::getenv("QVL_UPDATE_GOLDENS");
    // Any non-empty value other than "0" rewrites the golden from this picture and returns whether
    // the write succeeded, with no comparison.
    if (update && *update && std::string(update) != "0") {
        fs::create_directories(fs::path(path).parent_path());
        return host::writePng(path, picture.data(), host::kScreenWidth, host::kScreenHeight);
    }
    gfxtest::Picture golden;
    int w = 0, h = 0;
    if (!gfxtest::readPng(path, golden, w, h)) {
        *message = "no golden " + path + " (QVL_UPDATE_GOLDENS=1 makes it)";
        return false;
    }
    // Only an exact match of every pixel passes; a mismatch saves the drawn picture under
    // golden-failures in the working directory.
    if (golden == picture)
        return true;
    fs::create_directories("golden-failures");
    const std::string actual = "golden-failures/frontend-" + name + ".png";
    host::writePng(actual, picture.data(), host::kScreenWidth, host::kScreenHeight);
    *message = name + ": " + std::string(gfxtest::samePicture(golden, picture).message()) +
               "; drawn picture in " + actual;
    return false;
}
