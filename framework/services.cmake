# Persistent data and high scores, save data on the Memory Stick, the game's start, pause and exit, the
# loading screen and the in-game menus.
list(APPEND QVL_FRAMEWORK_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GameFlow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameFlowChooseGame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameFlowPressStart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HighScoreEntries.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HighScoreTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoadingScreen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoryCardManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoryCardServices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoryCardSummary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MenuBase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MenuControls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MenuExitConfirm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MenuManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MenuPause.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MenuUnplugged.cpp)
