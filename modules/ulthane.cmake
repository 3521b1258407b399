# Ulthane and Dravenhall's module.
qvl_add_module(NAME ULTHANE SOURCES ${CMAKE_CURRENT_LIST_DIR}/Ulthane.cpp LIBS ulthane_game)
