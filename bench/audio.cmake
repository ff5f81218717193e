# audio_mix: the cost of one play call, and the mixing thread's share of a core with eleven
# effects and a resampled music track playing on SDL's dummy driver.
add_executable(audio_mix ${CMAKE_CURRENT_LIST_DIR}/audio_mix.cpp)
target_include_directories(audio_mix PRIVATE ${PROJECT_SOURCE_DIR}/platform/src)
target_link_libraries(audio_mix PRIVATE platform benchmark::benchmark project_warnings)

# sound_load: the time and memory of loading one sound file (a measuring aid, run by hand).
add_executable(sound_load ${CMAKE_CURRENT_LIST_DIR}/sound_load.cpp)
target_link_libraries(sound_load PRIVATE platform project_warnings)

# sound_shapes: writes the sound files sound_load is measured on (run by hand).
pkg_check_modules(SHAPES_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
add_executable(sound_shapes ${CMAKE_CURRENT_LIST_DIR}/sound_shapes.cpp)
target_include_directories(sound_shapes PRIVATE ${PROJECT_SOURCE_DIR}/platform/src
                                                ${PROJECT_SOURCE_DIR}/platform/tests)
target_link_libraries(sound_shapes PRIVATE platform PkgConfig::SHAPES_VORBISENC project_warnings)

# vorbis_unit_cost: the seconds a unit of decoding work costs in each stream shape, next to
# honest streams' (run by hand).
add_executable(vorbis_unit_cost ${CMAKE_CURRENT_LIST_DIR}/vorbis_unit_cost.cpp)
target_include_directories(vorbis_unit_cost PRIVATE ${PROJECT_SOURCE_DIR}/platform/src
                                                    ${PROJECT_SOURCE_DIR}/platform/tests)
target_link_libraries(vorbis_unit_cost PRIVATE platform PkgConfig::SHAPES_VORBISENC project_warnings)
