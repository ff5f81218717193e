# games_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [XVFB] [WORKING_DIRECTORY <dir>])
# A GoogleTest program. Plain tests are discovered case by case; XVFB tests run as one CTest
# entry on a private X server (scripts/with-xvfb), carry the label "window" and link the X test
# tools (tests/support/x_tools.h in platform).
function(games_add_test)
  cmake_parse_arguments(T "XVFB" "NAME;WORKING_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main project_warnings)
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  # Label: the name's first part (platform, framework, assets or the game).
  string(REGEX REPLACE "_.*" "" label ${T_NAME})
  if(T_XVFB)
    target_link_libraries(${T_NAME} PRIVATE x_test_tools)
    add_test(NAME ${T_NAME} COMMAND ${GAMES_XVFB_RUN} $<TARGET_FILE:${T_NAME}>
             WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
    set_tests_properties(${T_NAME} PROPERTIES LABELS "window;${label}" TIMEOUT 300)
  else()
    gtest_discover_tests(${T_NAME} WORKING_DIRECTORY ${T_WORKING_DIRECTORY}
                         PROPERTIES TIMEOUT 300 LABELS ${label} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
