# The classics module: three 6809 games and two Z80 games.
qvl_add_module(NAME TALMOR SOURCES ${CMAKE_CURRENT_LIST_DIR}/Talmor.cpp LIBS talmor_game)
