// PNG pictures through libpng: 8-bit RGBA, rows top to bottom, encoded in memory and then written.
#include "Presenter.h"

#include "Log.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace host {

namespace {

// libpng's write callback: appends each chunk of encoded bytes to the vector set as the I/O
// pointer.
void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto *out = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Output goes to memory, so a flush has nothing to do.
void flushNothing(png_structp) {}

// libpng reports errors by longjmp; nothing here is changed between setjmp and the jump.
bool writeRows(png_structp png, png_infop info, std::vector<uint8_t> *out, png_bytep *rows, int width,
               int height) {
    // An error inside any later libpng call jumps back here and makes the function return false.
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool encodePng(const uint32_t *rgba, int width, int height, std::vector<uint8_t> &png) {
    png.clear();
    if (!rgba || width <= 0 || height <= 0)
        return false;
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    // Pixels as bytes red, green, blue, alpha, whatever the host's byte order.
    std::vector<uint8_t> bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Example: the pixel value 0x80FF0000 becomes the bytes 00 00 FF 80.
    for (std::size_t i = 0; i < bytes.size() / 4; ++i)
        for (int k = 0; k < 4; ++k)
            bytes[4 * i + k] = static_cast<uint8_t>(rgba[i] >> (8 * k));
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[y] = bytes.data() + static_cast<std::size_t>(y) * width * 4;
    // Rows are only encoded when both libpng structures were created.
    bool ok = writer && info && writeRows(writer, info, &png, rows.data(), width, height);
    // Null arguments tell libpng to skip a structure that was never created.
    png_destroy_write_struct(writer ? &writer : nullptr, info ? &info : nullptr);
    // Drops the partial output of a failed encode, so callers see an empty vector.
    if (!ok)
        png.clear();
    return ok;
}

bool writePng(const std::string &path, const uint32_t *rgba, int width, int height) {
    std::vector<uint8_t> png;
    // An empty or invalid picture is reported, and no file is created.
    if (!encodePng(rgba, width, height, png)) {
        hostLog("writePng: %s: no picture (%d x %d)\n", path.c_str(), width, height);
        return false;
    }
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) {
        hostLog("writePng: %s: cannot create (%s)\n", path.c_str(), std::strerror(errno));
        return false;
    }
    // A short write or a failing close both count as failure, and the partial file is then
    // removed.
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    if (std::fclose(file) != 0)
        ok = false;
    if (!ok) {
        hostLog("writePng: %s: writing failed\n", path.c_str());
        std::remove(path.c_str());
    }
    return ok;
}

} // namespace host
