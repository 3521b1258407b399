# The maze game on the Z80 board.
qvl_add_module(NAME QUELLMAW SOURCES ${CMAKE_CURRENT_LIST_DIR}/Quellmaw.cpp LIBS quellmaw_game)
