// High scores between the board's tables and the persistent data, table by table and entry by entry.
#pragma once

class T11HiscoreTable;
class cPersistentDataManager;

// Stored entries with a score replace the board's; an empty (score 0) one leaves its default.
void t11LoadScores(T11HiscoreTable &tables, int frontEndIndex, cPersistentDataManager &store);
void t11SaveScores(const T11HiscoreTable &tables, int frontEndIndex, cPersistentDataManager &store);
