// The console log of a module: standard output, or the file named by QVL_LOG (appended, so a chain of
// modules writes one log). Debug output (the framework's debug print) is silent unless QVL_DEBUG=1.
#pragma once

#include <cstdarg>

namespace host {

void hostLog(const char *format, ...) __attribute__((format(printf, 1, 2)));
void hostLogV(const char *format, va_list args);
bool hostDebugEnabled();
void hostDebugLogV(const char *format, va_list args);
void hostLogFlush();

} // namespace host
