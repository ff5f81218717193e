# audio_mix: the cost of one play call, and the mixing thread's share of a core with eleven
# effects and a resampled music track playing on SDL's dummy driver.
add_executable(audio_mix ${CMAKE_CURRENT_LIST_DIR}/audio_mix.cpp)
target_include_directories(audio_mix PRIVATE ${PROJECT_SOURCE_DIR}/platform/src)
target_link_libraries(audio_mix PRIVATE platform benchmark::benchmark project_warnings)

# sound_load: the time and memory of loading one sound file (a measuring aid, run by hand).
add_executable(sound_load ${CMAKE_CURRENT_LIST_DIR}/sound_load.cpp)
target_link_libraries(sound_load PRIVATE platform project_warnings)
