// The opcode tables of the 6809 interpreter. Every entry a family does not claim stays the shared
// handler of undefined opcodes, which does nothing and costs nothing.
#include "M6809Ops.h"

namespace m6809 {

Tables gTables;

namespace {

struct TableBuilder {
    TableBuilder() {
        for (int i = 0; i < 256; ++i)
            gTables.main[i] = gTables.page10[i] = gTables.page11[i] = Undefined;
        InstallCore(gTables);
        InstallRmw(gTables);
        InstallAccum(gTables);
        InstallBranch(gTables);
        InstallSystem(gTables);
    }
};
const TableBuilder gBuilder;

} // namespace
} // namespace m6809
