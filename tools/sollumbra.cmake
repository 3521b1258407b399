# SOLLUMBRA's "SOLL.SR": its demo program is assembled at build time; the generator reads the binary, and
# rebuilds (so the disc is written again) whenever the program changes.
testkit_m68k_assemble(sollumbra_program SOURCE ${CMAKE_CURRENT_LIST_DIR}/DiscSollumbra.s)
target_sources(qvl_mkdisc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DiscSollumbra.cpp)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/DiscSollumbra.cpp PROPERTIES
    OBJECT_DEPENDS ${sollumbra_program}
    COMPILE_DEFINITIONS "SOLLUMBRA_PROGRAM_BIN=\"${sollumbra_program}\"")
