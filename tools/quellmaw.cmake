# QUELLMAW's "MAW.SR": its maze-board program is assembled at build time.
target_sources(qvl_mkdisc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DiscQuellmaw.cpp)
qvl_z80_programs(TARGET qvl_mkdisc PROGRAMS maw=${CMAKE_CURRENT_LIST_DIR}/DiscQuellmaw.asm)
