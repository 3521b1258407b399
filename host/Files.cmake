# Files and the disc drive.
list(APPEND QVL_HOST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FilesPath.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FilesIo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FilesDrive.cpp)
