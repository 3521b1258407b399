# The four-player vertical-blank board's module.
qvl_add_module(NAME OSTRANY SOURCES ${CMAKE_CURRENT_LIST_DIR}/Ostrany.cpp LIBS ostrany_game)
