# The second game on the T-11 board.
qvl_add_module(NAME DELVIK SOURCES ${CMAKE_CURRENT_LIST_DIR}/Delvik.cpp LIBS delvik_game)
