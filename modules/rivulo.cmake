# The scanline-timed portrait board's module.
qvl_add_module(NAME RIVULO SOURCES ${CMAKE_CURRENT_LIST_DIR}/Rivulo.cpp LIBS rivulo_game)
