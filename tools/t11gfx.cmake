# The T-11 board's graphics encoders and the T-11 games' synthetic cartridges (tests and the demo disc).
add_library(tools_t11gfx STATIC ${CMAKE_CURRENT_LIST_DIR}/T11GfxEncoder.cpp)
target_include_directories(tools_t11gfx PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tools_t11gfx PUBLIC t11_board)

add_library(tools_t11disc STATIC
    ${CMAKE_CURRENT_LIST_DIR}/DiscT11Cart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DiscT11Games.cpp)
target_link_libraries(tools_t11disc PUBLIC tools_t11gfx brisko_game delvik_game ald_game testkit_t11 qvl_testkit)

# "Brisko.sr", "delvi.sr" and "ALD.sr" on the demo disc.
target_sources(qvl_mkdisc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DiscT11.cpp)
target_link_libraries(qvl_mkdisc PRIVATE tools_t11disc)
