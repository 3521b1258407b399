// Brisko's fixed tables: the high-score defaults (two tables of 15).
#include "games/brisko/BriskoTables.h"

// clang-format off
const std::array<T11HiscoreEntry, 30> kBriskoHiscoreDefaults = {{
    {20000, {'O', 'N', 'E'}}, {19500, {'T', 'W', 'O'}}, {19000, {'T', 'H', 'R'}}, {18500, {'F', 'O', 'R'}},
    {18000, {'F', 'I', 'V'}}, {17500, {'S', 'I', 'X'}}, {17000, {'S', 'E', 'V'}}, {16500, {'E', 'I', 'G'}},
    {16000, {'N', 'I', 'N'}}, {15500, {'T', 'E', 'N'}}, {15000, {'A', 'A', 'A'}}, {14500, {'B', 'B', 'B'}},
    {14000, {'C', 'C', 'C'}}, {13500, {'D', 'D', 'D'}}, {13000, {'E', 'E', 'E'}},
    {30, {'A', 'D', 'D'}}, {29, {'S', 'U', 'B'}}, {28, {'B', 'R', 'A'}}, {27, {'C', 'L', 'C'}},
    {26, {'D', 'E', 'C'}}, {25, {'I', 'N', 'C'}}, {24, {'C', 'L', 'R'}}, {23, {'J', 'M', 'P'}},
    {22, {'R', 'T', 'S'}}, {21, {'N', 'E', 'G'}}, {20, {'B', 'I', 'C'}}, {19, {'B', 'I', 'S'}},
    {18, {'C', 'O', 'M'}}, {17, {'N', 'O', 'P'}}, {16, {'A', 'S', 'L'}},
}};
// clang-format on
