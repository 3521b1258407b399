# qvl_add_module(NAME name SOURCES ... LIBS ...)
# A deliverable: one executable named exactly as its module, in the common bin directory.
function(qvl_add_module)
    cmake_parse_arguments(M "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${M_NAME} ${M_SOURCES})
    target_link_libraries(${M_NAME} PRIVATE ${M_LIBS} qvl_framework)
    # The command-line test runs every module.
    set_property(GLOBAL APPEND PROPERTY QVL_MODULES ${M_NAME})
endfunction()
