# Adds a source folder to the build when it has a CMakeLists.txt of its own.
# QVL_SKIP_FOLDERS (paths from the top, e.g. "tests/cpu/z80;bench") leaves folders out of a local build.
function(qvl_add_folder dir)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    if(rel IN_LIST QVL_SKIP_FOLDERS)
        return()
    endif()
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
        add_subdirectory(${dir})
    endif()
endfunction()

# Adds every subfolder of dir that has a CMakeLists.txt, in name order (games/<module>, tests/games/...).
function(qvl_add_subfolders dir)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child})
            qvl_add_folder(${dir}/${child})
        endif()
    endforeach()
endfunction()

# A test executable (testkit's test main) ends with this status when cases were skipped and none failed.
set(QVL_TEST_SKIPPED_STATUS 77)

# qvl_add_test(NAME name SOURCES ... LIBS ... [LABELS ...] [ARGS ...] [WINDOWED])
# One ctest entry per gtest executable; the tests run from the build directory, ARGS added to the command.
# WINDOWED: every case needs a display; the entry comes from qvl_add_xvfb_test instead.
function(qvl_add_test)
    cmake_parse_arguments(T "WINDOWED" "NAME" "SOURCES;LIBS;LABELS;ARGS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} qvl_test_main GTest::gtest Threads::Threads)
    target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_definitions(${T_NAME} PRIVATE QVL_SHARED_DIR="${QVL_SHARED_DIR}"
                                                 QVL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_compile_options(${T_NAME} PRIVATE ${QVL_TEST_COMPILE_OPTIONS})
    target_precompile_headers(${T_NAME} REUSE_FROM qvl_test_pch)
    if(T_WINDOWED)
        return()
    endif()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1 ${T_ARGS} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${T_NAME} PROPERTIES SKIP_RETURN_CODE ${QVL_TEST_SKIPPED_STATUS})
    if(T_LABELS)
        set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
    endif()
endfunction()

# qvl_add_module_test(NAME name SOURCES ... [LIBS ...] [LABELS ...] [DEPENDS target ...])
# A test that runs built modules as processes: the module-process helpers of tests/framework/testmodule are
# compiled in, the test finds the build folder (QVL_BINARY_DIR), and DEPENDS (the modules it runs, the demo
# disc) are built before it.
function(qvl_add_module_test)
    cmake_parse_arguments(M "" "NAME" "SOURCES;LIBS;LABELS;DEPENDS" ${ARGN})
    set(helpers ${CMAKE_SOURCE_DIR}/tests/framework/testmodule)
    qvl_add_test(NAME ${M_NAME}
        SOURCES ${M_SOURCES} ${helpers}/ModuleProcess.cpp ${helpers}/ModuleGoldens.cpp
        LIBS ${M_LIBS}
        LABELS ${M_LABELS})
    target_include_directories(${M_NAME} PRIVATE ${helpers})
    target_compile_definitions(${M_NAME} PRIVATE QVL_BINARY_DIR="${CMAKE_BINARY_DIR}")
    if(M_DEPENDS)
        add_dependencies(${M_NAME} ${M_DEPENDS})
    endif()
endfunction()

# qvl_add_bench(NAME name SOURCES ... LIBS ...)
function(qvl_add_bench)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${B_NAME} ${B_SOURCES})
    target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
    target_include_directories(${B_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_definitions(${B_NAME} PRIVATE QVL_SHARED_DIR="${QVL_SHARED_DIR}"
                                                 QVL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# qvl_add_xvfb_test(NAME name TARGET test-executable [ARGS ...])
# Runs a gtest executable under a virtual X server of its own when Xvfb is installed (the test command
# installs it); the windowed runs hold one lock so that they run one at a time. Without Xvfb the entry
# runs without a display, and ctest shows its cases as skipped.
function(qvl_add_xvfb_test)
    cmake_parse_arguments(X "" "NAME;TARGET" "ARGS" ${ARGN})
    find_program(QVL_XVFB Xvfb)
    if(QVL_XVFB)
        add_test(NAME ${X_NAME}
                 COMMAND ${CMAKE_SOURCE_DIR}/cmake/RunUnderXvfb.sh $<TARGET_FILE:${X_TARGET}> --gtest_brief=1 ${X_ARGS}
                 WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    else()
        add_test(NAME ${X_NAME} COMMAND ${X_TARGET} --gtest_brief=1 ${X_ARGS} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    endif()
    # The X11 client libraries keep allocations to the end (LeakSanitizer cannot name them); leaks are
    # checked by every headless test instead.
    set_tests_properties(${X_NAME} PROPERTIES RESOURCE_LOCK xvfb ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0"
                                              SKIP_RETURN_CODE ${QVL_TEST_SKIPPED_STATUS})
endfunction()
