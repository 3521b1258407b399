list(APPEND QVL_HOST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/AdhocMedium.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/AdhocDatagram.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/AdhocFaults.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/AdhocPeerTable.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/AdhocNeighbours.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/AdhocLoopback.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/AdhocLan.cpp)
