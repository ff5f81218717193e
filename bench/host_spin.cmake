# host_spin: CPU use of a loop spinning on an empty message queue (run it under scripts/with-xvfb).
add_executable(host_spin ${CMAKE_CURRENT_LIST_DIR}/host_spin.cpp)
target_link_libraries(host_spin PRIVATE platform project_warnings)
