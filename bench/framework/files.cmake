qvl_add_bench(NAME bench_framework_files
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/FilesBench.cpp ${CMAKE_SOURCE_DIR}/tests/framework/testmodule/NoGameFactory.cpp
    LIBS qvl_framework qvl_testkit)
