# games_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [XVFB] [WORKING_DIRECTORY <dir>])
# A GoogleTest program. Plain tests are discovered case by case; XVFB tests run as one CTest
# entry on a private X server (scripts/with-xvfb), carry the label "window" and link the X test
# tools (tests/support/x_tools.h in platform). Every test carries the label of its program's
# first name part (platform_..., tirowan_... -> platform, tirowan), so ctest -L <game> runs one
# game's tests. Each test may take 300 s, or GAMES_TEST_TIMEOUT seconds when the caller sets it.
function(games_add_test)
  cmake_parse_arguments(T "XVFB" "NAME;WORKING_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  set(timeout 300)
  if(GAMES_TEST_TIMEOUT)
    set(timeout ${GAMES_TEST_TIMEOUT})
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main project_warnings)
  string(REGEX REPLACE "_.*" "" area ${T_NAME})
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(T_XVFB)
    target_link_libraries(${T_NAME} PRIVATE x_test_tools)
    add_test(NAME ${T_NAME} COMMAND ${GAMES_XVFB_RUN} $<TARGET_FILE:${T_NAME}>
             WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
    set_tests_properties(${T_NAME} PROPERTIES LABELS "window;${area}" TIMEOUT ${timeout})
  else()
    # Parameterised cases are named by their suite's name generator; the printed parameter
    # (raw bytes for a struct) stays out of the CTest name.
    gtest_discover_tests(${T_NAME} WORKING_DIRECTORY ${T_WORKING_DIRECTORY} NO_PRETTY_VALUES
                         PROPERTIES TIMEOUT ${timeout} LABELS ${area} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
