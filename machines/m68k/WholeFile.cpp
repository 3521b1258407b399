/*
 * Thin whole-file wrappers: reads go through the resource archive reader with the exact size
 * required, and writes go to a path the host resolves in its log directory.
 */
#include "WholeFile.h"

#include <cstdio>
#include <string>

#include "host/Options.h"
#include "machines/base/ResourceFile.h"

bool ReadWholeFile(const char *name, void *buffer, int size, int /*unused*/) {
    return size >= 0 && ReadResourceFile(name, buffer, size, size_t(size));
}

bool WriteWholeFile(const char *name, const void *buffer, int size) {
    const std::string path = host::hostLogFilePath(name);
    if (path.empty() || size < 0)
        return false;
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const size_t written = std::fwrite(buffer, 1, size_t(size), f);
    // The file is closed even after a short write, and a failed close also counts as failure,
    // since buffered bytes may not have been written.
    const bool closed = std::fclose(f) == 0;
    return closed && written == size_t(size);
}
