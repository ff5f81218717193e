# brickfall_tick: one 25 ms tick of brickfall with a full stage (update, paint, present) on the
# headless host; with --idle, processor use of the real program resting on its title (run it
# under scripts/with-xvfb).
if(TARGET brickfall_core)
  add_executable(brickfall_tick ${CMAKE_CURRENT_LIST_DIR}/brickfall_tick.cpp)
  target_link_libraries(brickfall_tick PRIVATE brickfall_core benchmark::benchmark
                                               project_warnings)
endif()
