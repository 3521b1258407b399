# Wireless play (the wireless/ folder) is built into the framework library: the framework's seams for
# wireless play are its own functions, so every module links them without a separate library order.
set(QVL_WIRELESS_DIR ${CMAKE_CURRENT_LIST_DIR}/../wireless)
list(APPEND QVL_FRAMEWORK_SOURCES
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
