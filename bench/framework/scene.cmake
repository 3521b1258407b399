qvl_add_bench(NAME bench_framework_scene
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneFrameBench.cpp
    LIBS qvl_testscene)
