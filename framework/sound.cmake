# Sound output: the PCM ring and its playback thread, the audio callback with the UI clips, the mixer,
# the sample channels and the sound-call player.
list(APPEND QVL_FRAMEWORK_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PcmOutput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoundServices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UiSound.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoundBuild.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MixerBuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MixerVoice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MixerDevice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SampleChannel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SampleChannelStream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoundCall.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoundCallTypes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoundCallUpdate.cpp
)
