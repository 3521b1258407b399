# Persistent data, high scores, save data, the game's start, pause and exit, and the in-game menus.
qvl_add_test(NAME test_framework_persistent
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PersistentDataTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/HighScoreTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/testmodule/NoGameFactory.cpp
    LIBS qvl_framework)

qvl_add_test(NAME test_framework_savedata
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SaveDataTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/testmodule/NoGameFactory.cpp
    LIBS qvl_framework)
