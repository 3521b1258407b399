# RIVULO's "RIVU.SR": its demo program is assembled at build time; the generator reads the binary, and
# rebuilds (so the disc is written again) whenever the program changes.
testkit_m68k_assemble(rivulo_program SOURCE ${CMAKE_CURRENT_LIST_DIR}/DiscRivulo.s
    INCLUDES ${CMAKE_CURRENT_LIST_DIR}/DiscRivuloRoutines.s)
target_sources(qvl_mkdisc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DiscRivulo.cpp)
# The graphics go on the disc through the inverse of the board's own decoder.
target_link_libraries(qvl_mkdisc PRIVATE rivulo_graphics)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/DiscRivulo.cpp PROPERTIES
    OBJECT_DEPENDS ${rivulo_program}
    COMPILE_DEFINITIONS "RIVULO_PROGRAM_BIN=\"${rivulo_program}\"")
