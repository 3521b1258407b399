/*
 * Walks the processor test vectors from a gzip bundle or from a directory of .json files, handing
 * each file's name and text to the visitor, and returns an error string that is empty on success.
 * The bundle reader parses one header line per file and checks the name and decimal size against
 * fixed caps before reading that many bytes. Those bytes go into one buffer reused for every file,
 * so the text a visitor receives changes once the next file is read. The directory reader collects
 * the .json paths, sorts them and reads each one whole. Both readers stop at the first fault.
 */
#include "testkit/common/VectorFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <zlib.h>

namespace testkit {
namespace {

// One vector file is a few hundred kilobytes; anything far beyond that is a damaged header.
constexpr std::size_t kMaxFileBytes = 64u << 20;
// Bounds each name, and also the header line, which may hold this plus room for the tab and a size
// of at most ten digits.
constexpr std::size_t kMaxNameBytes = 255;

// Deleter for the unique_ptr, so the gzip stream is closed on every return path, including the
// early error returns.
struct GzCloser {
    void operator()(gzFile_s *f) const { gzclose(f); }
};

// Reads up to `wanted` bytes; returns how many arrived (fewer only at the end of the stream or on error).
std::size_t ReadFully(gzFile file, char *out, std::size_t wanted) {
    std::size_t got = 0;
    while (got < wanted) {
        // gzread takes an unsigned count and returns an int, so each call asks for at most 1 GiB
        // to keep the returned count positive.
        const unsigned chunk = unsigned(std::min<std::size_t>(wanted - got, 1u << 30));
        const int n = gzread(file, out + got, chunk);
        // Zero means end of data and a negative value means an error; either way the short count
        // reaches the caller.
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    return got;
}

bool ValidName(const std::string &name) {
    // A name must be a single non-empty path component of at most 255 bytes with no NUL.
    return !name.empty() && name.size() <= kMaxNameBytes && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

std::string ForEachBundledVectorFile(const std::string &bundlePath, const VectorFileVisitor &visit) {
    std::unique_ptr<gzFile_s, GzCloser> file(gzopen(bundlePath.c_str(), "rb"));
    if (!file)
        return "cannot open the vector bundle " + bundlePath + ": " + std::strerror(errno);
    int files = 0;
    std::string text;
    for (;;) {
        // Header line: name, tab, decimal size, newline.
        std::string header;
        int c = 0;
        // gzgetc returns -1 both at the end and on an error; the gzerror check below tells the two
        // apart.
        while ((c = gzgetc(file.get())) != -1 && c != '\n') {
            // The length is checked before each push, so a line can reach 280 bytes before the
            // next byte is rejected.
            if (header.size() > kMaxNameBytes + 24)
                return bundlePath + ": header line too long after " + std::to_string(files) + " files";
            header.push_back(char(c));
        }
        // Only an end of stream with nothing read is a normal end; a partial header falls through
        // to the truncation error.
        if (c == -1 && header.empty())
            break; // a clean end
        // Checked before the truncation message, so corrupt compressed data is reported as such
        // and not as a short header.
        int error = 0;
        const char *message = gzerror(file.get(), &error);
        if (error != Z_OK && error != Z_STREAM_END)
            return bundlePath + ": damaged compressed data: " + message;
        if (c == -1)
            return bundlePath + ": truncated header '" + header + "'";
        const std::size_t tab = header.find('\t');
        if (tab == std::string::npos)
            return bundlePath + ": malformed header '" + header + "'";
        const std::string name = header.substr(0, tab);
        const std::string sizeText = header.substr(tab + 1);
        // At most ten decimal digits keeps stoull from overflowing; "9999999999" parses but is
        // then refused by the size cap.
        if (!ValidName(name) || sizeText.empty() || sizeText.size() > 10 ||
            !std::all_of(sizeText.begin(), sizeText.end(), [](char d) { return d >= '0' && d <= '9'; }))
            return bundlePath + ": malformed header '" + header + "'";
        const std::size_t size = std::stoull(sizeText);
        if (size > kMaxFileBytes)
            return bundlePath + ": " + name + " claims " + sizeText + " bytes";
        // With a size of 0 the read asks for nothing and succeeds, so empty files are visited too.
        text.resize(size);
        if (ReadFully(file.get(), text.data(), size) != size)
            return bundlePath + ": " + name + " is truncated";
        visit(name, text);
        ++files;
    }
    if (files == 0)
        return "the vector bundle " + bundlePath + " holds no file";
    return {};
}

std::string ForEachVectorFileInDirectory(const std::string &directory, const VectorFileVisitor &visit) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(directory, ec))
        return "no vector directory " + directory;
    std::vector<fs::path> files;
    // If the listing cannot be opened, ec is set and the loop runs zero times; the check below
    // reports it.
    for (const auto &entry : fs::directory_iterator(directory, ec))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    if (ec)
        return "cannot list " + directory + ": " + ec.message();
    if (files.empty())
        return "no .json vector file in " + directory;
    // Directory iteration order is unspecified, so sorting gives a fixed name order, e.g.
    // "ADD.b.json" before "AND.b.json".
    std::sort(files.begin(), files.end());
    for (const fs::path &path : files) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A file that fails to open leaves the stream failed without eof, which is reported here.
        if (!in && !in.eof())
            return "cannot read " + path.string();
        visit(path.filename().string(), text.str());
    }
    return {};
}

} // namespace testkit
