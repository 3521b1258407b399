# The two-player trackball vertical-blank board's module.
qvl_add_module(NAME SOLLUMBRA SOURCES ${CMAKE_CURRENT_LIST_DIR}/Sollumbra.cpp LIBS sollumbra_game)
