# The wireless sources compiled into the framework library (see CMakeLists.txt).
set(QVL_WIRELESS_DIR ${CMAKE_CURRENT_LIST_DIR}/../wireless)
target_sources(qvl_framework PRIVATE
    ${QVL_WIRELESS_DIR}/AdhocLayer.cpp
    ${QVL_WIRELESS_DIR}/LobbyAPI.cpp
    ${QVL_WIRELESS_DIR}/LobbyLink.cpp
    ${QVL_WIRELESS_DIR}/LockstepExchange.cpp
    ${QVL_WIRELESS_DIR}/LockstepMessages.cpp
    ${QVL_WIRELESS_DIR}/LockstepThread.cpp
    ${QVL_WIRELESS_DIR}/NetworkManager.cpp
    ${QVL_WIRELESS_DIR}/NetworkMonitor.cpp
    ${QVL_WIRELESS_DIR}/PacketQueue.cpp
    ${QVL_WIRELESS_DIR}/WirelessEvents.cpp
    ${QVL_WIRELESS_DIR}/WirelessGameInfo.cpp
    ${QVL_WIRELESS_DIR}/WirelessServices.cpp
)
