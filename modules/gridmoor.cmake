# Gridmoor 2072's module.
qvl_add_module(NAME GRIDMOOR SOURCES ${CMAKE_CURRENT_LIST_DIR}/Gridmoor.cpp LIBS gridmoor_game)
