# The skateboarding game on the T-11 board.
qvl_add_module(NAME Brisko SOURCES ${CMAKE_CURRENT_LIST_DIR}/Brisko.cpp LIBS brisko_game)
