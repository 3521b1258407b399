# The PCM output channel: SDL audio in windowed mode, a null sink (optionally writing a WAV file) headless.
list(APPEND QVL_HOST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AudioOutput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioWav.cpp)
