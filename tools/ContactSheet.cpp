// qvl_contact_sheet OUT.png IN.png...: one picture of many captures, each at half size with its file name
// under it in the project's font, six to a row, so the whole headless tour can be seen at a glance.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/Presenter.h"
#include "testkit/common/FontBlock.h"

namespace {

// Six thumbnails per row; main rounds the row count up, so 7 inputs give 2 rows.
constexpr int kColumns = 6;
// Every input is scaled to exactly this size, whatever its own size or aspect.
constexpr int kThumbWidth = 240, kThumbHeight = 136;
// Each cell holds a thumbnail, a 20-pixel label band and a gap, 244 x 160 in all, so six columns
// make a sheet 6 * 244 + 4 = 1468 pixels wide.
constexpr int kLabelHeight = 20, kGap = 4;
constexpr uint32_t kPaper = 0xFF202020; // dark grey (RGBA bytes in memory order)

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgba;
};

// Decodes any PNG libpng can read into 8-bit RGBA, one word per pixel in row order; returns false
// on an unreadable file or on a size outside 1..4096.
bool readPicture(const std::string &path, Picture &out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // Setting the format between begin and finish makes libpng convert the file's own pixel format
    // to RGBA.
    image.format = PNG_FORMAT_RGBA;
    // A capture is 480 x 272; anything far larger is not one of ours.
    if (image.width == 0 || image.height == 0 || image.width > 4096 || image.height > 4096) {
        png_image_free(&image);
        return false;
    }
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba.assign(size_t(out.width) * size_t(out.height), 0);
    // A row stride of 0 lets libpng use width times four bytes, which matches the buffer just
    // sized.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

// The average of the source pixels under one thumbnail pixel, per channel.
uint32_t sampleBox(const Picture &p, int tx, int ty) {
    // Box filter: for a 480-wide source, tx 5 averages columns 10 and 11. For a source narrower
    // than 240, the max keeps at least one column, so pixels repeat.
    const int x0 = tx * p.width / kThumbWidth, x1 = std::max(x0 + 1, (tx + 1) * p.width / kThumbWidth);
    const int y0 = ty * p.height / kThumbHeight, y1 = std::max(y0 + 1, (ty + 1) * p.height / kThumbHeight);
    uint32_t sum[4] = {};
    int n = 0;
    for (int y = y0; y < y1 && y < p.height; ++y)
        for (int x = x0; x < x1 && x < p.width; ++x, ++n)
            for (int c = 0; c < 4; ++c)
                sum[c] += (p.rgba[size_t(y) * size_t(p.width) + size_t(x)] >> (8 * c)) & 0xFF;
    if (n == 0)
        return kPaper;
    // Averages truncate, and alpha is forced to 0xFF, so every thumbnail pixel is opaque.
    return (sum[0] / n) | (sum[1] / n) << 8 | (sum[2] / n) << 16 | 0xFFu << 24;
}

// Draws grey text from the font's 256-pixel-wide index image: index 0 is skipped, and the palette
// alpha sets the brightness, from 0x20 for 0 up to 0xE0 for 255.
void drawText(std::vector<uint32_t> &sheet, int sheetWidth, int left, int top, const std::string &text,
              const testkit::FontBlockSpec &font) {
    int x = left;
    for (unsigned char c : text) {
        const testkit::FontGlyphSpec &g = font.glyphs[c];
        // A glyph of width zero draws nothing and advances the pen 4 pixels.
        if (g.width == 0) {
            x += 4;
            continue;
        }
        for (int y = 0; y < g.height; ++y)
            for (int dx = 0; dx < g.width; ++dx) {
                const uint8_t index = font.image[size_t(g.v + y) * 256 + size_t(g.u + dx)];
                const int px = x + dx, py = top + y;
                // Clipping is only at the sheet edges, so a long name can extend into the next
                // cell.
                if (!index || px < 0 || px >= sheetWidth || py < 0 || size_t(py) * sheetWidth >= sheet.size())
                    continue;
                const uint32_t level = 0x20 + font.palette[index][3] * (0xE0 - 0x20) / 255;
                sheet[size_t(py) * size_t(sheetWidth) + size_t(px)] =
                    level | level << 8 | level << 16 | 0xFFu << 24;
            }
        x += g.width + 1;
    }
}

} // namespace

// Returns 2 on bad usage, and 1 if the sheet cannot be written or any input was unreadable. An
// unreadable input still gets its cell, left in paper colour, and its label.
int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: qvl_contact_sheet OUT.png IN.png...\n");
        return 2;
    }
    const testkit::FontBlockSpec font = testkit::makeProjectFont();
    const int count = argc - 2;
    const int rows = (count + kColumns - 1) / kColumns;
    const int cellWidth = kThumbWidth + kGap, cellHeight = kThumbHeight + kLabelHeight + kGap;
    const int width = kColumns * cellWidth + kGap, height = rows * cellHeight + kGap;
    std::vector<uint32_t> sheet(size_t(width) * size_t(height), kPaper);
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        const std::string path = argv[i + 2];
        const int left = kGap + (i % kColumns) * cellWidth, top = kGap + (i / kColumns) * cellHeight;
        Picture picture;
        if (!readPicture(path, picture)) {
            std::fprintf(stderr, "qvl_contact_sheet: %s: not a readable PNG\n", path.c_str());
            ++failed;
        } else {
            for (int y = 0; y < kThumbHeight; ++y)
                for (int x = 0; x < kThumbWidth; ++x)
                    sheet[size_t(top + y) * size_t(width) + size_t(left + x)] = sampleBox(picture, x, y);
        }
        // The label is the file name without directory or extension, placed 2 pixels below the
        // thumbnail.
        drawText(sheet, width, left, top + kThumbHeight + 2, std::filesystem::path(path).stem().string(),
                 font);
    }
    if (!host::writePng(argv[1], sheet.data(), width, height))
        return 1;
    return failed ? 1 : 0;
}
