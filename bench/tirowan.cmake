# tirowan_frame: the busiest frames of a tirowan round (crowded field, GAME OVER burst), update
# and drawing per 16 ms step, on the software device. Runs in the game's run directory.
if(TARGET tirowan_core)
  add_executable(tirowan_frame ${CMAKE_CURRENT_LIST_DIR}/tirowan_frame.cpp)
  target_link_libraries(tirowan_frame PRIVATE tirowan_core benchmark::benchmark project_warnings)
  target_compile_definitions(tirowan_frame PRIVATE TIROWAN_RUN_DIR="${GAMES_RUN_ROOT}/tirowan")
  add_dependencies(tirowan_frame tirowan_run_dir)
endif()
