qvl_add_test(NAME test_framework_input
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ControllerTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/PlayersTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/PadScriptTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/EventsTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/TimeMonitorTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/ParticlesTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/DialogTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/testmodule/NoGameFactory.cpp
    LIBS qvl_framework)

qvl_add_test(NAME test_framework_input_module
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ModuleScriptTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/testmodule/ModuleProcess.cpp
    LIBS qvl_framework)
target_include_directories(test_framework_input_module PRIVATE ${CMAKE_CURRENT_LIST_DIR}/testmodule)
target_compile_definitions(test_framework_input_module PRIVATE QVL_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(test_framework_input_module QVLTEST)

# Windowed keyboard: under Xvfb when it is installed, skipped without a display.
qvl_add_test(NAME test_framework_input_window
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PadWindowTest.cpp
    LIBS qvl_host
    WINDOWED)
qvl_add_xvfb_test(NAME test_framework_input_window_xvfb TARGET test_framework_input_window)
