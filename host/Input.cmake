# Controller sampling, the input script, system events and the message dialog.
list(APPEND QVL_HOST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogDraw.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Pad.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PadWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Script.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptSystem.cpp
)
