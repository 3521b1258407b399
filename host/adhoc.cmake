list(APPEND QVL_HOST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/AdhocMedium.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/AdhocDatagram.cpp)
