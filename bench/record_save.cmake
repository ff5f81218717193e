# record_save: the time and memory of one save of a record file at its bound (run by hand).
add_executable(record_save ${CMAKE_CURRENT_LIST_DIR}/record_save.cpp)
target_link_libraries(record_save PRIVATE platform project_warnings)
