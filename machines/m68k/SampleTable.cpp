/*
 * Add appends a record, keeping its sample name in a deque so each record's name pointer stays
 * valid as names are added. Finish closes the table, and Find stops at the -1 record.
 */
#include "SampleTable.h"

void SampleTable::Add(int id, const std::string &file, int type, int param, int priority) {
    const char *name = nullptr;
    // An empty file name leaves the record's name null.
    if (!file.empty()) {
        names.push_back(file);
        name = names.back().c_str();
    }
    entries.push_back({id, name, type, param, priority});
}

void SampleTable::Finish() {
    entries.push_back({255, "NOT_a_file", 0, 0, 0});
    entries.push_back({-1, nullptr, 0, 0, 0});
}

const sSoundListEntry *SampleTable::Find(int id) const {
    for (const sSoundListEntry &e : entries) {
        if (e.id == -1)
            break;
        if (e.id == id)
            return &e;
    }
    return nullptr;
}
