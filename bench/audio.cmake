# audio_mix: the cost of one play call, and the mixing thread's share of a core with eleven
# effects and a resampled music track playing on SDL's dummy driver.
add_executable(audio_mix ${CMAKE_CURRENT_LIST_DIR}/audio_mix.cpp)
target_include_directories(audio_mix PRIVATE ${PROJECT_SOURCE_DIR}/platform/src)
target_link_libraries(audio_mix PRIVATE platform benchmark::benchmark project_warnings)
