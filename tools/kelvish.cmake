# KELVISH's "sg1.sr", "sg2.sr" and "sg3.sr": the demo programs are assembled in the generator with the
# TMS34010 test assembler.
target_sources(qvl_mkdisc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DiscKelvish.cpp ${CMAKE_CURRENT_LIST_DIR}/KelvishDemoProgram.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DiscKelvishShapes.cpp ${CMAKE_CURRENT_LIST_DIR}/KelvishShapeProgram.cpp)
target_link_libraries(qvl_mkdisc PRIVATE testkit_tms34010)
