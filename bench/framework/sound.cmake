qvl_add_bench(NAME bench_framework_sound
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SoundBench.cpp ${CMAKE_SOURCE_DIR}/tests/framework/testmodule/NoGameFactory.cpp
    LIBS qvl_framework)
