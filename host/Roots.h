// The directories a module's files live under, checked once at start-up, before any window opens: the
// disc root and the host root must exist; the Memory Stick root is made when missing, as a new memory
// card would be formatted.
#pragma once

#include <string>

namespace host {

// False, with one line naming the variable and the path in `problem`, when a root is unusable.
bool hostPrepareRoots(std::string &problem);

} // namespace host
