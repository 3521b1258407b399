qvl_add_bench(NAME bench_framework_scene
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneFrameBench.cpp
            ${CMAKE_SOURCE_DIR}/tests/framework/testmodule/TestSceneGame.cpp
    LIBS qvl_framework)
target_include_directories(bench_framework_scene PRIVATE ${CMAKE_SOURCE_DIR}/tests/framework/testmodule)
