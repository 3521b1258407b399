/*
 * Shared helpers for the graphics tests. resetScene puts the engine into one known drawing state
 * and clears the frame, so tests call it before drawing. present then swaps buffers and reads the
 * shown frame back as a Picture. matchesGolden compares that picture with a stored PNG, rewrites
 * the PNG instead when QVL_UPDATE_GOLDENS is set, and saves the drawn frame on a mismatch. swizzle
 * builds swizzled texture bytes from linear ones.
 */
#include <gtest/gtest.h>

#include "GfxTestSupport.h"

#include "host/Presenter.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace gfxtest {

using namespace host;

void resetScene(uint32_t background) {
    geReset();
    // The 8888 draw buffer at 0 with pitch 512 spans 512 * 272 * 4 = 0x88000 bytes, so the display
    // buffer starts right after it and the two never overlap.
    geDrawBuffer(kGeFormat8888, 0, 512);
    geDisplayBuffer(480, 272, 0x88000, 512);
    geScissor(0, 0, 480, 272);
    geEnable(kGeScissorTest);
    geEnable(kGeBlend);
    geBlendSourceAlpha();
    geEnable(kGeAlphaTest);
    geAlphaTestGreater(0);
    geEnable(kGeTexture2D);
    geTexFuncModulateRgba();
    geTexFilter(kGeFilterLinearMipLinear, kGeFilterNearest);
    geTexWrapRepeat();
    geTexMode(kGeFormatT8, false);
    geClutMode(kGeFormat8888, 0, 0xFF);
    geColor(0xFFFFFFFF);
    geClearColor(background);
    geClear(kGeClearColour | kGeClearStencil | kGeClearFast);
}

Picture present() {
    // The swap comes first so that the frame just drawn is the one geReadDisplay reads.
    geSwapBuffers();
    Picture p(kScreenWidth * kScreenHeight);
    geReadDisplay(p.data());
    return p;
}

bool readPng(const std::string &path, Picture &out, int &width, int &height) {
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    // On a decoding error libpng jumps back here with a non-zero value; ok stays false, and the
    // cleanup below still runs.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        // These transforms turn palette, grey, 16-bit or alpha-less PNGs into 8-bit RGBA, four
        // bytes per pixel; png_read_update_info must follow them before the size is read.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        png_read_update_info(png, info);
        width = static_cast<int>(png_get_image_width(png, info));
        height = static_cast<int>(png_get_image_height(png, info));
        std::vector<uint8_t> bytes(static_cast<std::size_t>(width) * height * 4);
        std::vector<png_bytep> rows(static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
            rows[y] = bytes.data() + static_cast<std::size_t>(y) * width * 4;
        png_read_image(png, rows.data());
        out.assign(static_cast<std::size_t>(width) * height, 0);
        // Red goes in the low byte and alpha in the high byte, so opaque red reads as 0xFF0000FF,
        // as the tests write colours.
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = bytes[4 * i] | (bytes[4 * i + 1] << 8) | (bytes[4 * i + 2] << 16) |
                     (static_cast<uint32_t>(bytes[4 * i + 3]) << 24);
        ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return ok;
}

::testing::AssertionResult matchesGolden(const std::string &name, const Picture &picture) {
    const std::string path = std::string(QVL_SOURCE_DIR) + "/tests/host/golden/" + name + ".png";
    const char *update = std::getenv("QVL_UPDATE_GOLDENS");
    // Any non-empty value other than "0" rewrites the golden and passes without comparing.
    if (update && *update && std::string(update) != "0") {
        if (!writePng(path, picture.data(), kScreenWidth, kScreenHeight))
            return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess() << "rewrote " << path;
    }
    Picture golden;
    int w = 0, h = 0;
    if (!readPng(path, golden, w, h))
        return ::testing::AssertionFailure()
               << "no golden " << path << " (run with QVL_UPDATE_GOLDENS=1 to make it)";
    if (w != kScreenWidth || h != kScreenHeight)
        return ::testing::AssertionFailure() << path << " is " << w << " x " << h;
    std::size_t differ = 0, first = 0;
    // differ++ == 0 holds only on the first mismatch, so first keeps the index of the earliest
    // differing pixel.
    for (std::size_t i = 0; i < golden.size(); ++i)
        if (golden[i] != picture[i] && differ++ == 0)
            first = i;
    if (differ == 0)
        return ::testing::AssertionSuccess();
    // The directory is relative to the working directory; the absolute path is reported below.
    std::filesystem::create_directories("golden-failures");
    const std::string actual = "golden-failures/" + name + ".png";
    writePng(actual, picture.data(), kScreenWidth, kScreenHeight);
    char where[128];
    // The pixel index is split into x (remainder) and y (quotient) by the screen width.
    std::snprintf(where, sizeof where, "first at (%zu, %zu): golden %08x, drawn %08x", first % kScreenWidth,
                  first / kScreenWidth, golden[first], picture[first]);
    return ::testing::AssertionFailure()
           << name << ": " << differ << " pixels differ, " << where << "; drawn picture in "
           << std::filesystem::absolute(actual).string();
}

::testing::AssertionResult samePicture(const Picture &a, const Picture &b) {
    // The size check comes first because the loop below indexes both pictures with a's size.
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
    std::size_t differ = 0, first = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && differ++ == 0)
            first = i;
    if (differ == 0)
        return ::testing::AssertionSuccess();
    char where[96];
    std::snprintf(where, sizeof where, "first at (%zu, %zu): %08x vs %08x", first % kScreenWidth,
                  first / kScreenWidth, a[first], b[first]);
    return ::testing::AssertionFailure() << differ << " pixels differ, " << where;
}

std::vector<uint8_t> swizzle(const std::vector<uint8_t> &linear, std::size_t pitch, std::size_t rows) {
    // The output is as long as the input. Only rows * pitch bytes are moved, and any bytes past
    // them stay zero.
    std::vector<uint8_t> out(linear.size());
    for (std::size_t y = 0; y < rows; ++y)
        for (std::size_t x = 0; x < pitch; ++x)
            out[swizzledOffset(x, y, pitch)] = linear[y * pitch + x];
    return out;
}

} // namespace gfxtest
