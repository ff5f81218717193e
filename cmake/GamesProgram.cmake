# games_add_program(<game>)
# For a game folder laid out as DESIGN.md shows:
#   <game>_core      static library from src/**/*.cpp (include dir: src/)
#   <game>           the program from main.cpp, written into build/games/<game>/
#   <game>_run_dir   prepares build/games/<game>/: generated assets and a copy of data/
#   tests            one test program per tests/*_test.cpp (names ending _xvfb_test.cpp run under
#                    Xvfb), run in <build>/<game>/testrun, which is prepared like the run directory;
#                    <game>_tests builds those that need no display
# Extra libraries for the core: set <GAME>_CORE_LIBS before calling (framework for two games).
function(games_add_program game)
  set(src_dir ${CMAKE_CURRENT_SOURCE_DIR})
  set(run_dir ${GAMES_RUN_ROOT}/${game})
  set(test_dir ${CMAKE_CURRENT_BINARY_DIR}/testrun)

  file(GLOB_RECURSE core_sources CONFIGURE_DEPENDS ${src_dir}/src/*.cpp)
  add_library(${game}_core STATIC ${core_sources})
  target_include_directories(${game}_core PUBLIC ${src_dir}/src)
  string(TOUPPER ${game} upper)
  target_link_libraries(${game}_core PUBLIC platform ${${upper}_CORE_LIBS} PRIVATE project_warnings)

  add_executable(${game} ${src_dir}/main.cpp)
  target_link_libraries(${game} PRIVATE ${game}_core project_warnings)
  set_target_properties(${game} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${run_dir})

  # Run directory and test directory: generated pictures, then the hand-made data.
  foreach(kind run test)
    set(dir ${${kind}_dir})
    set(cmds COMMAND ${CMAKE_COMMAND} -E make_directory ${dir})
    if(TARGET asset_generator)
      list(APPEND cmds COMMAND $<TARGET_FILE:asset_generator> --game ${game} --out ${dir})
    endif()
    if(EXISTS ${src_dir}/data)
      list(APPEND cmds COMMAND ${CMAKE_COMMAND} -E copy_directory ${src_dir}/data ${dir})
    endif()
    add_custom_target(${game}_${kind}_dir ALL ${cmds} VERBATIM)
    if(TARGET asset_generator)
      add_dependencies(${game}_${kind}_dir asset_generator)
    endif()
  endforeach()
  add_dependencies(${game} ${game}_run_dir)

  add_custom_target(${game}_tests)
  file(GLOB test_sources CONFIGURE_DEPENDS ${src_dir}/tests/*_test.cpp)
  file(GLOB test_helpers CONFIGURE_DEPENDS ${src_dir}/tests/*_helpers.cpp)
  foreach(src ${test_sources})
    get_filename_component(name ${src} NAME_WE)
    set(xvfb)
    if(name MATCHES "_xvfb_test$")
      set(xvfb XVFB)
    endif()
    games_add_test(NAME ${game}_${name} SOURCES ${src} ${test_helpers} LIBS ${game}_core
                   WORKING_DIRECTORY ${test_dir} ${xvfb})
    if(xvfb)
      add_dependencies(${game}_${name} ${game})  # window tests start the program itself
    else()
      add_dependencies(${game}_tests ${game}_${name})
    endif()
    target_compile_definitions(${game}_${name} PRIVATE GAME_PROGRAM_PATH="$<TARGET_FILE:${game}>"
                               GAME_SOURCE_DIR="${src_dir}")
    add_dependencies(${game}_${name} ${game}_test_dir)
  endforeach()
endfunction()
