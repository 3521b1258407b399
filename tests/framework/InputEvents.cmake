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
    LIBS qvl_host)
find_program(QVL_XVFB_RUN xvfb-run)
if(QVL_XVFB_RUN)
    add_test(NAME test_framework_input_window_xvfb
             COMMAND ${QVL_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_framework_input_window>
                     --gtest_brief=1
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
