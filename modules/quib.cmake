# The vertical-blank board with the colour-RAM playfield's module.
qvl_add_module(NAME QUIB SOURCES ${CMAKE_CURRENT_LIST_DIR}/Quib.cpp LIBS quib_game)
