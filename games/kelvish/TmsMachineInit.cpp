/*
 * Brings the board up around the processor core: memory, write tables and bus first, then
 * pre-decode, hook state, hooks, a reset and the sound table. Shutdown releases the program, then
 * memory, and clears the bus record.
 */
#include "cpu/tms34010/Tms34010.h"
#include "games/kelvish/TmsBoard.h"

void tmsMachineInit() {
    TmsBoard &b = gTmsBoard;
    const sTmsBoardConfig &c = b.config;
    tmsMapMemory();
    tmsBuildWriteTables();
    tmsBindBus();
    tms_pixel = TmsPixelState{};
    em_config = EmConfig{c.programStart, c.programEnd, c.programTop, c.cyclesPerScanline};
    em_predecode_program();
    tmsResetHookState(b.hooks, c.romSet);
    if (b.links.installProgramHooks)
        b.links.installProgramHooks();
    tmsReset();
    b.displayStartRow = 0;
    b.capLogs = 0;
    em_release_tables();
    if (b.links.loadSoundTable)
        b.links.loadSoundTable();
}

void tmsMachineShutdown() {
    em_release_program();
    tmsReleaseMemory();
    tms_bus = TmsBus{};
}
