// The motion objects of one frame in the order they are drawn: up to N records (256 on the first
// driver's board, 1,024 on QUIB's) filled from the last slot downward, each with the band of rows it
// may draw in. Chains can name more objects than that; once full the list keeps the first N recorded,
// so the earlier chains keep their order.
#pragma once

#include <cstdint>

struct ObjectRecord {
    uint16_t entry;   // index of the motion-object entry
    int16_t firstRow; // band the object is cut to: [firstRow, endRow)
    int16_t endRow;
};

template <int N> class ObjectListOf {
public:
    static constexpr int kRecords = N;

    void Clear() { count = kRecords; }
    // Records an object below the last one; false (and nothing recorded) when the list is full.
    bool Add(uint16_t entry, int firstRow, int endRow) {
        if (count <= 0)
            return false;
        records[--count] = {entry, int16_t(firstRow), int16_t(endRow)};
        return true;
    }
    int Size() const { return kRecords - count; }
    bool Full() const { return count <= 0; }
    // The records from the first recorded to the last: later ones are drawn over earlier ones.
    template <typename Visit> void ForEachInDrawOrder(Visit &&visit) const {
        for (int i = kRecords - 1; i >= count; --i)
            visit(records[i]);
    }

    ObjectRecord records[kRecords] = {};
    int count = kRecords; // index of the last filled record; kRecords when empty

    static_assert(kRecords > 0 && kRecords <= 0x10000, "entry indexes are 16-bit");
};

using ObjectList = ObjectListOf<256>;
