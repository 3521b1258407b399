# ULTHANE's "ULTH.SR" and "DRAV.SR": both demo programs are assembled at build time; the generator reads
# the binaries and rebuilds (so the disc is written again) whenever a program changes.
testkit_m68k_assemble(ulthane_program SOURCE ${CMAKE_CURRENT_LIST_DIR}/DiscUlthane.s)
testkit_m68k_assemble(dravenhall_program SOURCE ${CMAKE_CURRENT_LIST_DIR}/DiscDravenhall.s)
target_sources(qvl_mkdisc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DiscUlthane.cpp)
target_link_libraries(qvl_mkdisc PRIVATE testkit_m68k)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/DiscUlthane.cpp PROPERTIES
    OBJECT_DEPENDS "${ulthane_program};${dravenhall_program}"
    COMPILE_DEFINITIONS "ULTHANE_PROGRAM_BIN=\"${ulthane_program}\";DRAVENHALL_PROGRAM_BIN=\"${dravenhall_program}\"")
