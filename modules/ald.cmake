# The driving game on the T-11 board.
qvl_add_module(NAME ALD SOURCES ${CMAKE_CURRENT_LIST_DIR}/Ald.cpp LIBS ald_game)
