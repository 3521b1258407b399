# The first 68000 driver's module.
qvl_add_module(NAME FERROND SOURCES ${CMAKE_CURRENT_LIST_DIR}/Ferrond.cpp LIBS ferrond_game)
