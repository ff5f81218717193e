# present_bench: start-up, memory, threads and processor share of the games' programs and the
# cost of presenting a frame, old and new present path side by side (run bench/present.sh).
find_package(X11 REQUIRED)
add_executable(present_bench ${CMAKE_CURRENT_LIST_DIR}/present_bench.cpp)
target_link_libraries(present_bench PRIVATE platform x_test_tools X11::X11 project_warnings)
