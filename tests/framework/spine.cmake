qvl_add_test(NAME test_framework_spine
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/CrossLaunchBlockTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/ArgumentsTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/LayerGeometryTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/testmodule/NoGameFactory.cpp
    LIBS qvl_framework)

qvl_add_test(NAME test_framework_modules
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ModuleRunTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/testmodule/ModuleProcess.cpp
    LIBS qvl_framework)
target_include_directories(test_framework_modules PRIVATE ${CMAKE_CURRENT_LIST_DIR}/testmodule)
target_compile_definitions(test_framework_modules PRIVATE QVL_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(test_framework_modules QVLTEST)

qvl_add_test(NAME test_framework_golden
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneGoldenTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/testmodule/ModuleProcess.cpp
    LIBS qvl_framework)
target_include_directories(test_framework_golden PRIVATE ${CMAKE_CURRENT_LIST_DIR}/testmodule)
target_compile_definitions(test_framework_golden PRIVATE QVL_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(test_framework_golden QVLTEST)

# Windowed: under Xvfb when it is installed (the test command installs it), skipped without a display.
qvl_add_test(NAME test_framework_windowed
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowedRunTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/testmodule/ModuleProcess.cpp
            ${CMAKE_SOURCE_DIR}/tests/host/GfxTestSupport.cpp
    LIBS qvl_framework PNG::PNG
    WINDOWED)
target_include_directories(test_framework_windowed PRIVATE ${CMAKE_CURRENT_LIST_DIR}/testmodule)
target_compile_definitions(test_framework_windowed PRIVATE QVL_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(test_framework_windowed QVLTEST)
qvl_add_xvfb_test(NAME test_framework_windowed_xvfb TARGET test_framework_windowed)
