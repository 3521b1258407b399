# The T-11 board's graphics encoders (tests and the demo disc's T-11 graphics).
add_library(tools_t11gfx STATIC ${CMAKE_CURRENT_LIST_DIR}/T11GfxEncoder.cpp)
target_include_directories(tools_t11gfx PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tools_t11gfx PUBLIC t11_board)
