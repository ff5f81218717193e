# telvo_startup: launch to the first stage-select frame of the telvo program, measured from
# outside on an X display (run bench/telvo_startup.sh).
find_package(X11 REQUIRED)
add_executable(telvo_startup ${CMAKE_CURRENT_LIST_DIR}/telvo_startup.cpp)
target_link_libraries(telvo_startup PRIVATE x_test_tools X11::X11 project_warnings)
