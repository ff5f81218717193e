# A 2 s tone, generated and encoded to MP3 at build time for the music tests.
find_program(LAME_EXECUTABLE lame REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QUORVANE_FIXTURE_DIR ${CMAKE_CURRENT_BINARY_DIR}/fixtures)
add_custom_command(
  OUTPUT ${QUORVANE_FIXTURE_DIR}/tone2s.mp3
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVANE_FIXTURE_DIR}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/make_tone.py
          ${QUORVANE_FIXTURE_DIR}/tone2s.wav 2.0
  COMMAND ${LAME_EXECUTABLE} --quiet -b 64 ${QUORVANE_FIXTURE_DIR}/tone2s.wav
          ${QUORVANE_FIXTURE_DIR}/tone2s.mp3
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/make_tone.py
  VERBATIM)
add_custom_target(quorvane_mp3_fixture DEPENDS ${QUORVANE_FIXTURE_DIR}/tone2s.mp3)
add_dependencies(quorvane_engine_music_test quorvane_mp3_fixture)
target_compile_definitions(quorvane_engine_music_test
                           PRIVATE QUORVANE_FIXTURE_DIR="${QUORVANE_FIXTURE_DIR}")
