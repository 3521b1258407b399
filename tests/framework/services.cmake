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

qvl_add_test(NAME test_framework_gameflow
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameFlowTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/testmodule/ModuleProcess.cpp
    LIBS qvl_framework)
target_include_directories(test_framework_gameflow PRIVATE ${CMAKE_CURRENT_LIST_DIR}/testmodule)
target_compile_definitions(test_framework_gameflow PRIVATE QVL_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(test_framework_gameflow QVLTEST demo_disc)

qvl_add_test(NAME test_framework_menus
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/MenuTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/LoadingScreenTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/testmodule/NoGameFactory.cpp
    LIBS qvl_framework qvl_testkit)

qvl_add_test(NAME test_framework_choosegame
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChooseGameTest.cpp
    LIBS qvl_framework)
