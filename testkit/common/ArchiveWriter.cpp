// Fixture writers for ".SR" archives and ".ia" images, and the checking archive reader.
#include "ArchiveWriter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testkit {
namespace {

// Column where each record's name starts at the earliest. The checking reader rejects a name that
// starts before it.
constexpr int kNameColumn = 24;

// Offset, size, channels, rate and bits as decimal text separated by single spaces. For offset 0,
// 4 data bytes, 1 channel, 22050 and 16 this gives "0 4 1 22050 16", which is 14 characters.
std::string numbersOf(const SrEntrySpec &entry, uint64_t offset) {
    return std::to_string(offset) + " " + std::to_string(entry.data.size()) + " " + std::to_string(entry.channels) +
           " " + std::to_string(entry.samplesPerSecond) + " " + std::to_string(entry.bitsPerSample);
}

bool isSeparator(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Skips leading separators, then reads decimal digits up to `end`. It fails when no digit is found
// or when the value passes 0x7FFFFFFF, and leaves `p` on the first non-digit.
bool readNumber(const std::vector<uint8_t> &bytes, size_t &p, size_t end, uint64_t &value) {
    while (p < end && isSeparator(bytes[p]))
        ++p;
    size_t start = p;
    value = 0;
    while (p < end && std::isdigit(bytes[p])) {
        value = value * 10 + (bytes[p] - '0');
        if (value > 0x7FFFFFFF)
            return false;
        ++p;
    }
    return p > start;
}

} // namespace

std::vector<uint8_t> buildSrArchive(const std::vector<SrEntrySpec> &entries, int recordSize) {
    // Offsets count from the data base; entries follow each other in order.
    std::vector<uint64_t> offsets;
    uint64_t dataBytes = 0;
    // The smallest record size is 64 even when every name is short.
    int needed = 64;
    for (const SrEntrySpec &entry : entries) {
        if (entry.name.empty() || entry.name.find_first_of(" \t\r\n") != std::string::npos)
            throw std::runtime_error("archive entry names must be non-empty and without spaces: '" + entry.name + "'");
        offsets.push_back(dataBytes);
        dataBytes += entry.data.size();
        const int numbers = static_cast<int>(numbersOf(entry, offsets.back()).size());
        // Long number strings push the name past column 24 so that a space still separates the
        // numbers from the name.
        const int nameColumn = std::max(kNameColumn, numbers + 1);
        // The name, one trailing space and the newline must fit. The reader finds the name's end
        // only at a space, so the space is required.
        needed = std::max(needed, nameColumn + static_cast<int>(entry.name.size()) + 2);
    }
    if (recordSize == 0)
        recordSize = needed;
    if (recordSize < needed)
        throw std::runtime_error("archive record size " + std::to_string(recordSize) + " is too small");

    const uint64_t directoryBytes = uint64_t(entries.size()) * recordSize;
    // The header names the data base, whose digits change the header's own length.
    std::string header;
    uint64_t base = 0;
    // The header's length depends on the digits of `base`, so a few passes settle it. With 2
    // entries of 64 bytes the directory is 128 bytes: "2 64 0\n" gives 135, "2 64 135\n" gives
    // 137, and the next pass repeats 137.
    for (int i = 0; i < 4; ++i) {
        header = std::to_string(entries.size()) + " " + std::to_string(recordSize) + " " + std::to_string(base) + "\n";
        base = header.size() + directoryBytes;
    }
    std::vector<uint8_t> out(header.begin(), header.end());
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string numbers = numbersOf(entries[i], offsets[i]);
        const int nameColumn = std::max(kNameColumn, static_cast<int>(numbers.size()) + 1);
        // Right-aligns the numbers so that they end two bytes before the name column and a single
        // space precedes the name. With 14 characters of numbers, 9 spaces come first, the numbers
        // fill bytes 9 to 22, the space sits at byte 23 and the name starts at byte 24.
        std::string record(static_cast<size_t>(nameColumn - 1 - numbers.size()), ' ');
        record += numbers + " " + entries[i].name;
        // Pads with spaces to one byte short of the record. The earlier check on `needed` ensures
        // nothing is cut off.
        record.resize(static_cast<size_t>(recordSize - 1), ' ');
        record += '\n';
        out.insert(out.end(), record.begin(), record.end());
    }
    for (const SrEntrySpec &entry : entries)
        out.insert(out.end(), entry.data.begin(), entry.data.end());
    return out;
}

void writeSrArchive(const std::string &path, const std::vector<SrEntrySpec> &entries, int recordSize) {
    writeFile(path, buildSrArchive(entries, recordSize));
}

bool checkSrArchive(const std::vector<uint8_t> &bytes, std::vector<SrEntrySpec> *entries, std::string *error) {
    auto fail = [&](const std::string &why) {
        if (error)
            *error = why;
        return false;
    };
    size_t p = 0;
    // The three header numbers must lie within the first 256 bytes.
    const size_t headerEnd = std::min<size_t>(bytes.size(), 256);
    uint64_t count, recordSize, base;
    if (!readNumber(bytes, p, headerEnd, count) || !readNumber(bytes, p, headerEnd, recordSize) ||
        !readNumber(bytes, p, headerEnd, base) || p >= headerEnd || !isSeparator(bytes[p]))
        return fail("bad header");
    // The directory begins just after the one separator that ends the header, which is the newline
    // the writer emits.
    const size_t directory = p + 1;
    if (recordSize == 0 || directory + count * recordSize > bytes.size())
        return fail("directory past the end of the file");
    if (entries)
        entries->clear();
    for (uint64_t i = 0; i < count; ++i) {
        size_t q = directory + i * recordSize;
        const size_t end = q + recordSize;
        uint64_t v[5];
        for (uint64_t &value : v)
            if (!readNumber(bytes, q, end, value))
                return fail("record " + std::to_string(i) + ": bad number");
        if (q >= end || !isSeparator(bytes[q]))
            return fail("record " + std::to_string(i) + ": no name");
        const size_t nameStart = q + 1;
        // Rejects a name that starts before byte 24 of its record.
        if (nameStart < directory + i * recordSize + kNameColumn)
            return fail("record " + std::to_string(i) + ": name before byte 24");
        size_t nameEnd = nameStart;
        // Only a space ends the name. A newline or the end of the record fails the next check.
        while (nameEnd < end && bytes[nameEnd] != ' ')
            ++nameEnd;
        if (nameEnd >= end || nameEnd == nameStart)
            return fail("record " + std::to_string(i) + ": name does not end in the record");
        // The data range is `base` plus the record's offset, with the record's size as its length.
        if (base + v[0] + v[1] > bytes.size())
            return fail("record " + std::to_string(i) + ": data past the end of the file");
        if (entries) {
            SrEntrySpec entry;
            entry.name.assign(bytes.begin() + nameStart, bytes.begin() + nameEnd);
            entry.data.assign(bytes.begin() + base + v[0], bytes.begin() + base + v[0] + v[1]);
            entry.channels = static_cast<int>(v[2]);
            entry.samplesPerSecond = static_cast<int>(v[3]);
            entry.bitsPerSample = static_cast<int>(v[4]);
            entries->push_back(std::move(entry));
        }
    }
    return true;
}

void appendIaVarint(std::vector<uint8_t> &out, uint32_t value) {
    uint8_t groups[5];
    int n = 0;
    // Splits the value into 7-bit groups, least significant first. The groups are then emitted in
    // reverse with the high bit set on all but the last. For example, 300 is 2×128+44, so it is
    // written as 0x82 0x2C. A value of 0 is written as the single byte 0x00.
    do {
        groups[n++] = value & 0x7F;
        value >>= 7;
    } while (value);
    while (n > 1)
        out.push_back(groups[--n] | 0x80);
    out.push_back(groups[0]);
}

std::vector<uint8_t> buildIaImage(int width, int height, const std::vector<Rgba> &palette,
                                  const std::vector<uint8_t> &pixels) {
    if (width < 0 || height < 0 || palette.size() > 256 || pixels.size() != size_t(width) * size_t(height))
        throw std::runtime_error("buildIaImage: inconsistent image");
    // The layout is the magic "ia", then width, height and palette count as varints, then four
    // bytes per colour, then one index byte per pixel.
    std::vector<uint8_t> out = {'i', 'a'};
    appendIaVarint(out, static_cast<uint32_t>(width));
    appendIaVarint(out, static_cast<uint32_t>(height));
    appendIaVarint(out, static_cast<uint32_t>(palette.size()));
    for (const Rgba &colour : palette)
        out.insert(out.end(), colour.begin(), colour.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

void writeFile(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in its failed state, so one check after the write
    // covers both.
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> readFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    // Reads every byte to the end of the file with no translation of line endings.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace testkit
