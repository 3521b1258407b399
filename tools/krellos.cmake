# KRELLOS's "KRELLOS.SR": its demo program is assembled at build time; the generator reads the binary
# and rebuilds (so the disc is written again) whenever the program changes.
testkit_m68k_assemble(krellos_program SOURCE ${CMAKE_CURRENT_LIST_DIR}/DiscKrellos.s)
target_sources(qvl_mkdisc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DiscKrellos.cpp)
target_link_libraries(qvl_mkdisc PRIVATE testkit_m68k)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/DiscKrellos.cpp PROPERTIES
    OBJECT_DEPENDS ${krellos_program}
    COMPILE_DEFINITIONS "KRELLOS_PROGRAM_BIN=\"${krellos_program}\"")
