# GRIDMOOR's "GRIDM.SR": its demo program is assembled at build time; the generator reads the binary and
# rebuilds (so the disc is written again) whenever the program changes.
testkit_m68k_assemble(gridmoor_program SOURCE ${CMAKE_CURRENT_LIST_DIR}/DiscGridmoor.s)
target_sources(qvl_mkdisc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DiscGridmoor.cpp)
target_link_libraries(qvl_mkdisc PRIVATE testkit_m68k)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/DiscGridmoor.cpp PROPERTIES
    OBJECT_DEPENDS ${gridmoor_program}
    COMPILE_DEFINITIONS "GRIDMOOR_PROGRAM_BIN=\"${gridmoor_program}\"")
