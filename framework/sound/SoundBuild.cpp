/*
 * Keeps the build the sound library follows, a pointer to a constant record that soundSetBuild
 * replaces, and gates the library's log.
 */
#include "SoundBuild.h"

#include <cstdarg>

#include "host/Log.h"

namespace {
const SoundBuild *gBuild = &kSoundBuildVX;
}

const SoundBuild &soundBuild() {
    return *gBuild;
}

void soundSetBuild(const SoundBuild &build) {
    gBuild = &build;
}

void soundLog(const char *format, ...) {
    if (!gBuild->logging || !host::hostDebugEnabled())
        return;
    va_list args;
    va_start(args, format);
    host::hostDebugLogV(format, args);
    va_end(args);
}
