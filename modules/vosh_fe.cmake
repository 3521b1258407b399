# The front end.
qvl_add_module(NAME VOSH_FE SOURCES ${CMAKE_CURRENT_LIST_DIR}/VoshFe.cpp LIBS qvl_frontend)
