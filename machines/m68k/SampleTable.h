// A module's table of sound calls as data: records added one by one (the sample names kept here), the
// closing "NOT_a_file" and end records, and the record of a call.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "framework/sound/SoundCall.h"

class SampleTable {
public:
    // A record; file empty for calls without a sample of their own.
    void Add(int id, const std::string &file, int type, int param = 0, int priority = 0);
    // Adds the 255 record and the end record; the table is complete after it.
    void Finish();
    const sSoundListEntry *Entries() const { return entries.data(); }
    // The record of a call, or null.
    const sSoundListEntry *Find(int id) const;

private:
    std::vector<sSoundListEntry> entries;
    std::deque<std::string> names; // stable addresses for the records' name pointers
};
