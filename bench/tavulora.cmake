# tavulora_frame: the busiest frames of tavulora (ten cats in a timed game, the clear banner, the
# clear result, the failed result), rules plus drawing plus present, on the software device.
if(TARGET tavulora_core)
  add_executable(tavulora_frame ${CMAKE_CURRENT_LIST_DIR}/tavulora_frame.cpp)
  target_link_libraries(tavulora_frame PRIVATE tavulora_core benchmark::benchmark project_warnings)
  target_compile_definitions(tavulora_frame PRIVATE TAVULORA_RUN_DIR="${GAMES_RUN_ROOT}/tavulora")
  add_dependencies(tavulora_frame tavulora_run_dir)
endif()
