// Writers and a checking reader for the resource files the modules read: ".SR" archives (a text directory
// of fixed-width records, then the data) and ".ia" images (varint header, RGBA palette, index bytes).
// Used by tests (fixtures in temporary folders) and by the demo-disc generator.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

struct SrEntrySpec {
    std::string name;
    std::vector<uint8_t> data;
    int channels = 0;
    int samplesPerSecond = 0;
    int bitsPerSample = 0;
};

// The archive bytes. Each record puts its name at byte 24 or later (readers overwrite the first 24 bytes
// of a record with the parsed numbers) and pads it with spaces; recordSize 0 picks the smallest size that
// holds every record, at least 64.
std::vector<uint8_t> buildSrArchive(const std::vector<SrEntrySpec> &entries, int recordSize = 0);
// Writes the archive; throws std::runtime_error on failure.
void writeSrArchive(const std::string &path, const std::vector<SrEntrySpec> &entries, int recordSize = 0);
// An independent reader: false (and the reason) when the bytes are not a well-formed archive.
bool checkSrArchive(const std::vector<uint8_t> &bytes, std::vector<SrEntrySpec> *entries, std::string *error);

using Rgba = std::array<uint8_t, 4>;

// Appends one variable-length number of the ".ia" header (7-bit groups, most significant first).
void appendIaVarint(std::vector<uint8_t> &out, uint32_t value);
// An ".ia" image of width x height index bytes (top row first) with its palette (at most 256 entries).
std::vector<uint8_t> buildIaImage(int width, int height, const std::vector<Rgba> &palette,
                                  const std::vector<uint8_t> &pixels);

void writeFile(const std::string &path, const std::vector<uint8_t> &bytes);
std::vector<uint8_t> readFile(const std::string &path);

} // namespace testkit
