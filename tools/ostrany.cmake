# OSTRANY's "OSTRA.SR": its demo program is assembled at build time; the generator reads the binary, and
# rebuilds (so the disc is written again) whenever the program changes.
testkit_m68k_assemble(ostrany_program SOURCE ${CMAKE_CURRENT_LIST_DIR}/DiscOstrany.s)
target_sources(qvl_mkdisc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DiscOstrany.cpp)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/DiscOstrany.cpp PROPERTIES
    OBJECT_DEPENDS ${ostrany_program}
    COMPILE_DEFINITIONS "OSTRANY_PROGRAM_BIN=\"${ostrany_program}\"")
