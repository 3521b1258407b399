// The framework's debug print for code that may run without a framework (board tests, tools): silent
// then, and otherwise as the framework's own (which prints only with debug output on).
#pragma once

void fwDebugPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
