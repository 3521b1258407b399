/*
 * Formats into a 256-byte buffer, cutting longer text, and passes the result through "%s" so that
 * percent signs in it are printed as they are.
 */
#include "DebugPrint.h"

#include <cstdarg>
#include <cstdio>

#include "framework/flow/Framework.h"

void fwDebugPrintf(const char *format, ...) {
    if (!gFramework)
        return;
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    gFramework->DebugPrintf("%s", text);
}
