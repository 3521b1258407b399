# Sound output: the audio callback, the mixer, sample channels, the sound-call player and the PCM ring.
qvl_add_test(NAME test_framework_sound
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/MixerTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/SoundCallTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/UiSoundTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/PcmOutputTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/testmodule/NoGameFactory.cpp
    LIBS qvl_framework qvl_testkit)
