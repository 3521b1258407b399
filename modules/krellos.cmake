# Krellos's module.
qvl_add_module(NAME KRELLOS SOURCES ${CMAKE_CURRENT_LIST_DIR}/Krellos.cpp LIBS krellos_game)
