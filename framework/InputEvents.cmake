# Controller input, players, events and message dialogs, time monitor and named timers, particles.
list(APPEND QVL_FRAMEWORK_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Controller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ControllerRead.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ControllerRemap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ControllerWireless.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EventHandler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EventHandlerDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EventServices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NamedTimerTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Particles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Players.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayersButtons.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayersKeyboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Profiling.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PSPTimeMonitor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TimeMonitor.cpp
)
