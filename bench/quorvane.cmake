# quorvane_map: a full 100 x 100 stage map drawn from its middle, every cell submitted as its
# own sprite (most rejected by the engine's clip test), in the game's run directory.
if(TARGET quorvane_core)
  add_executable(quorvane_map ${CMAKE_CURRENT_LIST_DIR}/quorvane_map.cpp)
  target_link_libraries(quorvane_map PRIVATE quorvane_core benchmark::benchmark project_warnings)
  target_compile_definitions(quorvane_map PRIVATE QUORVANE_RUN_DIR="${GAMES_RUN_ROOT}/quorvane")
  add_dependencies(quorvane_map quorvane_run_dir)
endif()

# quorvane_frame: the game's own frames on its recorded stage paths, a stage result and a final
# page, through the replay driver of the tests.
if(TARGET quorvane_core)
  set(quorvane_tests ${CMAKE_CURRENT_LIST_DIR}/../quorvane/tests)
  add_executable(quorvane_frame ${CMAKE_CURRENT_LIST_DIR}/quorvane_frame.cpp
                                ${quorvane_tests}/stage_replay_helpers.cpp
                                ${quorvane_tests}/mouse_path_helpers.cpp)
  target_include_directories(quorvane_frame PRIVATE ${quorvane_tests})
  target_link_libraries(quorvane_frame PRIVATE quorvane_core benchmark::benchmark project_warnings)
  target_compile_definitions(quorvane_frame PRIVATE
    QUORVANE_RUN_DIR="${GAMES_RUN_ROOT}/quorvane"
    GAME_SOURCE_DIR="${CMAKE_CURRENT_LIST_DIR}/../quorvane")
  add_dependencies(quorvane_frame quorvane_run_dir)
endif()
