# The save-data utility and the Memory Stick.
list(APPEND QVL_HOST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SaveData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SaveDataFiles.cpp)
