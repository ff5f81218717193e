# games_add_fuzz_target(NAME <name> SOURCES <files...> [INCLUDES <dirs...>] [LIBS <targets...>]
#                       CORPUS <dir>)
# A libFuzzer program fuzz_<name> (fuzz preset: clang, GAMES_FUZZ=ON), built into
# <build>/fuzzers and part of the fuzz_all target. SOURCES carry the fuzzer's coverage and the
# sanitizers, so list the reader's own files there; LIBS are linked as they are. CORPUS is the
# small minimised corpus kept in the repository. scripts/test runs every target listed in
# <build>/fuzz-targets.txt ("<program> <corpus>" lines) for a few seconds.
set(GAMES_FUZZ_MANIFEST ${CMAKE_BINARY_DIR}/fuzz-targets.txt)
set(GAMES_FUZZ_FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
if(GAMES_FUZZ)
  file(WRITE ${GAMES_FUZZ_MANIFEST} "")
  add_custom_target(fuzz_all)
endif()

function(games_add_fuzz_target)
  if(NOT GAMES_FUZZ OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;INCLUDES;LIBS" ${ARGN})
  set(target fuzz_${F_NAME})
  add_executable(${target} ${F_SOURCES})
  target_include_directories(${target} PRIVATE ${F_INCLUDES})
  target_compile_options(${target} PRIVATE ${GAMES_FUZZ_FLAGS})
  target_link_options(${target} PRIVATE ${GAMES_FUZZ_FLAGS})
  target_link_libraries(${target} PRIVATE ${F_LIBS} project_warnings)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
  add_dependencies(fuzz_all ${target})
  file(APPEND ${GAMES_FUZZ_MANIFEST} "${CMAKE_BINARY_DIR}/fuzzers/${target} ${F_CORPUS}\n")
endfunction()
