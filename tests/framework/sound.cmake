# Sound output: the audio callback, the mixer, sample channels, the sound-call player and the PCM ring.
qvl_add_test(NAME test_framework_sound
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/MixerTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/SoundCallTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/UiSoundTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/PcmOutputTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/AudioOutputTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/testmodule/NoGameFactory.cpp
    LIBS qvl_framework qvl_testkit)

# A headless run of the stand-in module (with its QVL_TEST_TONE_HZ tone) writing a WAV file.
qvl_add_test(NAME test_framework_sound_module
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SoundModuleRunTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/testmodule/ModuleProcess.cpp
    LIBS qvl_framework)
target_include_directories(test_framework_sound_module PRIVATE ${CMAKE_CURRENT_LIST_DIR}/testmodule)
target_compile_definitions(test_framework_sound_module PRIVATE QVL_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(test_framework_sound_module QVLTEST)
