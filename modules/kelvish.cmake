# The fighting-game module.
qvl_add_module(NAME KELVISH SOURCES ${CMAKE_CURRENT_LIST_DIR}/Kelvish.cpp LIBS kelvish_game)
