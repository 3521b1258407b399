// Sound-call tables built in code.
#include "machines/t11/T11SoundTable.h"

#include <cstdio>

// An empty name stores a null name pointer. A non-empty name is copied into names_, and the entry
// points at that copy's text.
void T11SoundTable::Add(int call, const std::string &name, int type, int param) {
    const char *text = nullptr;
    if (!name.empty()) {
        names_.push_back(name);
        text = names_.back().c_str();
    }
    rows_.push_back({call, text, type, param, 0});
}

void T11SoundTable::AddNumber(int call, intptr_t number, int type, int param) {
    rows_.push_back({call, SoundListNumber(number), type, param, 0});
}

// Copies rows_ into finished_ and appends the -1 end mark, so rows_ never holds the mark. The
// pointer is replaced by the next call.
const sSoundListEntry *T11SoundTable::Entries() {
    finished_ = rows_;
    finished_.push_back({-1, nullptr, 0, 0, 0});
    return finished_.data();
}

// Linear search that returns the first match. The pointer points into rows_, so a later Add can
// move it.
const sSoundListEntry *T11SoundTable::Find(int call) const {
    for (const sSoundListEntry &e : rows_)
        if (e.id == call)
            return &e;
    return nullptr;
}

// Text longer than 47 characters is cut off by snprintf.
std::string T11SoundTable::Numbered(const char *format, int n) {
    char text[48];
    std::snprintf(text, sizeof text, format, n);
    return text;
}
