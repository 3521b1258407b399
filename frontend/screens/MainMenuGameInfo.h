// The game information the main menu shows beside the wheel, in wheel order: title, year, player text.
// (Header only: the demo disc's generator labels the wheel's cards from it too.)
#pragma once

struct sMainMenuGameInfo {
    const char *title;
    const char *year;
    const char *players;
};

inline constexpr sMainMenuGameInfo gMainMenuGameInfo[21] = {
    {"DELVIK", "1985", "1 PLAYER "},        {"THULDRA", "1986", "3 PLAYER "},
    {"FERROND", "1991", "3 PLAYER "},       {"MORVANE", "1982", "1 PLAYER "},
    {"CORVADINE", "1984", "1 PLAYER "},     {"RIVULO'", "1988", "2 PLAYER "},
    {"QUELLMAW", "1981", "2 PLAYER "},      {"ULTHANE", "1987", "3 PLAYER "},
    {"KRELLOS", "1987", "2 PLAYER "},       {"Brisko", "1986", "1 PLAYER "},
    {"DRAVENHALL", "1987", "2 PLAYER "},    {"ALDOVAN", "1986", "2 PLAYER "},
    {"GRIDMOOR 2072", "1988", "2 PLAYER "}, {"VEXARIS", "1980", "1 PLAYER "},
    {"OSTRANY", "1985", "4 PLAYER "},       {"TALMOR", "1982", "2 PLAYER "},
    {"QUIB", "1989", "2 PLAYER "},          {"SOLLUMBRA", "1984", "2 PLAYER "},
    {"SANGUIR ", "1992", "2 PLAYER "},      {"SANGUIR II", "1993", "2 PLAYER "},
    {"SANGUIR 3", "1995", "2 PLAYER "}};
