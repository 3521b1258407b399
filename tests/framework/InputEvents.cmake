qvl_add_test(NAME test_framework_input
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ControllerTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/PlayersTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/PadScriptTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/EventsTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/TimeMonitorTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/ParticlesTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/testmodule/NoGameFactory.cpp
    LIBS qvl_framework)
