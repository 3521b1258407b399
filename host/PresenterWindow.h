// The presenter's SDL2 window (host-internal): one window, one streaming texture, nearest scaling.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host::presenter {

bool windowOpen(const std::string &title, int scale);
void windowShow(const uint32_t *rgba480x272);
// Returns false once the window was closed.
bool windowPump(void (*sink)(const void *sdlEvent));
bool windowRead(std::vector<uint32_t> &rgba, int &width, int &height);
void windowClose();

} // namespace host::presenter
