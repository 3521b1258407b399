# KELVISH's "sg1.sr": the demo program is assembled in the generator with the TMS34010 test assembler.
target_sources(qvl_mkdisc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DiscKelvish.cpp ${CMAKE_CURRENT_LIST_DIR}/KelvishDemoProgram.cpp)
target_link_libraries(qvl_mkdisc PRIVATE testkit_tms34010)
