# quorvane_map: a full 100 x 100 stage map drawn from its middle, every cell submitted as its
# own sprite (most rejected by the engine's clip test), in the game's run directory.
if(TARGET quorvane_core)
  add_executable(quorvane_map ${CMAKE_CURRENT_LIST_DIR}/quorvane_map.cpp)
  target_link_libraries(quorvane_map PRIVATE quorvane_core benchmark::benchmark project_warnings)
  target_compile_definitions(quorvane_map PRIVATE QUORVANE_RUN_DIR="${GAMES_RUN_ROOT}/quorvane")
  add_dependencies(quorvane_map quorvane_run_dir)
endif()
