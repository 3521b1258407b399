// A sound-call table built in code: the T-11 games list their calls in groups of numbered samples. The
// builder owns the names, so the entries stay valid for as long as it lives.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "framework/sound/SoundCall.h"

class T11SoundTable {
public:
    // A call with a sample name (empty: none).
    void Add(int call, const std::string &name, int type, int param = 0);
    // A call whose name field carries a number (the first of a group of calls, say).
    void AddNumber(int call, intptr_t number, int type, int param = 0);
    // The entries with the end mark.
    const sSoundListEntry *Entries();
    const std::vector<sSoundListEntry> &Rows() const { return rows_; }
    // The first entry of a call, or null.
    const sSoundListEntry *Find(int call) const;

    // printf-style name of a numbered sample ("%03d.wav", 7 -> "007.wav").
    static std::string Numbered(const char *format, int n);

private:
    std::deque<std::string> names_; // a deque keeps every name where it is while the table grows
    std::vector<sSoundListEntry> rows_;
    std::vector<sSoundListEntry> finished_;
};
