# QUIB's "QUIB.SR": its demo program is assembled at build time; the generator reads the binary, and
# rebuilds (so the disc is written again) whenever the program changes. The graphics go through the
# board's own nibble-plane encoder.
testkit_m68k_assemble(quib_program SOURCE ${CMAKE_CURRENT_LIST_DIR}/DiscQuib.s)
target_sources(qvl_mkdisc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DiscQuib.cpp)
target_link_libraries(qvl_mkdisc PRIVATE quib_graphics)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/DiscQuib.cpp PROPERTIES
    OBJECT_DEPENDS ${quib_program}
    COMPILE_DEFINITIONS "QUIB_PROGRAM_BIN=\"${quib_program}\"")
