# veldris_frame: a battle frame at the most the schedule keeps alive (ship, 18 enemies, 8
# lasers, meshes at the asset budget) on the software device, and the same scene through
# Mesa's llvmpipe (fixed-function OpenGL, offscreen through OSMesa) with one rendering thread
# and with its default threads.
find_package(PkgConfig REQUIRED)
pkg_check_modules(OSMESA IMPORTED_TARGET osmesa)
if(TARGET veldris_core AND OSMESA_FOUND)
  add_executable(veldris_frame ${CMAKE_CURRENT_LIST_DIR}/veldris_frame.cpp)
  target_link_libraries(veldris_frame PRIVATE veldris_core PkgConfig::OSMESA project_warnings)
endif()

# veldris_battle: the game's own battle at its busiest moment of a replay without kills, with
# the generator's meshes, update plus draw; and the time from start to the first frame.
if(TARGET veldris_core)
  add_executable(veldris_battle ${CMAKE_CURRENT_LIST_DIR}/veldris_battle.cpp)
  target_link_libraries(veldris_battle PRIVATE veldris_core project_warnings)
  target_compile_definitions(veldris_battle PRIVATE VELDRIS_RUN_DIR="${GAMES_RUN_ROOT}/veldris")
  add_dependencies(veldris_battle veldris_run_dir)
endif()
