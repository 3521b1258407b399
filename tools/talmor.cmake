# TALMOR's "Q1.SR": 6809 programs from the project's encoder, the 6800 sound program assembled with crasm.
target_sources(qvl_mkdisc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DiscTalmor.cpp ${CMAKE_CURRENT_LIST_DIR}/DiscTalmorZ80.cpp)
qvl_z80_programs(TARGET qvl_mkdisc PROGRAMS corvadine=${CMAKE_CURRENT_LIST_DIR}/DiscCorvadine.asm
                 corvadinesound=${CMAKE_CURRENT_LIST_DIR}/DiscCorvadineSound.asm
                 thuldra=${CMAKE_CURRENT_LIST_DIR}/DiscThuldra.asm)
cpu8_assemble_6800(talmor_sound_srec ${CMAKE_CURRENT_LIST_DIR}/DiscTalmorSound.asm)
add_custom_target(talmor_sound_program DEPENDS ${talmor_sound_srec})
add_dependencies(qvl_mkdisc talmor_sound_program)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/DiscTalmor.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS TALMOR_SOUND_RECORDS="${talmor_sound_srec}")
target_link_libraries(qvl_mkdisc PRIVATE testkit_cpu8 talmor_board)
# The tests build the same cartridges in process.
set(TALMOR_SOUND_RECORDS_PATH ${talmor_sound_srec} CACHE INTERNAL "")
