# The front end's "FE.SR" and its additions to "UI.SR".
target_sources(qvl_mkdisc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DiscFrontEnd.cpp)
