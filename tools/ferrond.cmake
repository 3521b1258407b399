# FERROND's "FERROND.SR": its demo program is assembled at build time; the generator reads the binary, and
# rebuilds (so the disc is written again) whenever the program changes.
testkit_m68k_assemble(ferrond_program SOURCE ${CMAKE_CURRENT_LIST_DIR}/DiscFerrond.s)
target_sources(qvl_mkdisc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DiscFerrond.cpp)
target_link_libraries(qvl_mkdisc PRIVATE testkit_m68k)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/DiscFerrond.cpp PROPERTIES
    OBJECT_DEPENDS ${ferrond_program}
    COMPILE_DEFINITIONS "FERROND_PROGRAM_BIN=\"${ferrond_program}\"")
