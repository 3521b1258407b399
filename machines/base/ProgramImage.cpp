/*
 * Reads program entries from the open resource archive and turns every way they can fail (no name,
 * no entry, too short, a short read) into one failure text; LoadProgramImage calls
 * ReadProgramImage with least and most both equal to the buffer size.
 */
#include "machines/base/ProgramImage.h"

#include <algorithm>
#include <cstring>

#include "framework/files/ResourceArchive.h"

std::string ProgramImageFailure(const char *archive, const char *member, size_t least) {
    return std::string(archive && *archive ? archive : "(no archive)") + ": the program image " +
           (member ? member : "(none)") + " is missing or shorter than " + std::to_string(least) + " bytes";
}

ProgramImage ReadProgramImage(const char *member, size_t least, size_t most) {
    ProgramImage image;
    const int handle = member ? srOpen(member) : -1;
    bool complete = false;
    if (handle >= 0) {
        const int32_t size = srSize(handle);
        if (size >= 0 && size_t(size) >= least) {
            // Longer entries are cut at most: a 40,000-byte entry with most 32,768 reads 32,768
            // bytes.
            image.bytes.resize(std::min(size_t(size), most));
            // With most 0 nothing is read, and the empty image counts as complete.
            const int got =
                image.bytes.empty() ? 0 : srRead(handle, image.bytes.data(), int(image.bytes.size()));
            // The size is what the directory claims: a file that ends early is short as well.
            complete = got >= 0 && size_t(got) == image.bytes.size();
        }
        srClose(handle);
    }
    if (!complete) {
        image.bytes.clear();
        image.failure = ProgramImageFailure(srArchiveName(), member, least);
    }
    return image;
}

bool LoadProgramImage(const char *member, void *buffer, size_t bytes, std::string &failure) {
    if (buffer)
        std::memset(buffer, 0, bytes);
    ProgramImage image = ReadProgramImage(member, bytes, bytes);
    // A null buffer is always a failure, even when the entry could be read.
    failure = buffer ? image.failure : ProgramImageFailure(srArchiveName(), member, bytes);
    if (!failure.empty())
        return false;
    std::copy(image.bytes.begin(), image.bytes.end(), static_cast<uint8_t *>(buffer));
    return true;
}
