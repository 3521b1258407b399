# Files, archives, images, UI resources, the font and layer text.
list(APPEND QVL_FRAMEWORK_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FontAttach.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IaImage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LayerText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoadingIcon.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlatformFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResourceArchive.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResourceServices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UiResources.cpp
    ${CMAKE_CURRENT_BINARY_DIR}/FontBlock.cpp)

# The font block every module links, drawn by the project's font generator at build time.
add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/FontBlock.cpp
    COMMAND qvl_mkfont ${CMAKE_CURRENT_BINARY_DIR}/FontBlock.cpp
    DEPENDS qvl_mkfont
    COMMENT "Writing the font block")
