# telvo_frame: the busiest Play frames of telvo (a screen of enemy bullets, a fireball burst and a
# slash over a crowd of enemies, a bomb), the rules alone and with the drawing, on the software
# device.
if(TARGET telvo_core)
  add_executable(telvo_frame ${CMAKE_CURRENT_LIST_DIR}/telvo_frame.cpp)
  target_link_libraries(telvo_frame PRIVATE telvo_core benchmark::benchmark project_warnings)
endif()
