# Files, archives, images, fonts and text.
qvl_add_test(NAME test_framework_files
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ArchiveTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/PlatformFileTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/ImageTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/MalformedInputTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/testmodule/NoGameFactory.cpp
    LIBS qvl_framework qvl_testkit)

qvl_add_test(NAME test_framework_text
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/FontTextTest.cpp
            ${CMAKE_SOURCE_DIR}/tests/host/GfxTestSupport.cpp
            ${CMAKE_CURRENT_LIST_DIR}/testmodule/NoGameFactory.cpp
    LIBS qvl_framework qvl_testkit PNG::PNG)
target_include_directories(test_framework_text PRIVATE ${CMAKE_SOURCE_DIR}/tests/host)
