# Helpers that keep every folder's CMakeLists a few lines long.

# Flags shared by every target of ours (never by third-party code).
option(QM_WERROR "Fail the build on a compiler warning in our own code (tools/test.sh turns it on)" OFF)
add_library(qm_options INTERFACE)
target_compile_options(qm_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 takes std::string copies inlined from its own headers for
  # overlapping ones (sizes near 2^63 in the report): a known false positive.
  target_compile_options(qm_options INTERFACE -Wno-restrict)
endif()
if(QM_WERROR)
  target_compile_options(qm_options INTERFACE -Werror)
endif()
target_include_directories(qm_options INTERFACE ${CMAKE_SOURCE_DIR})
if(QM_SANITIZE)
  # -O1 keeps the sanitized game code quick without hiding the frames of a
  # report. Test sources build at -O0: with the sanitizers on, -O1 made them
  # compile two and a half times slower for no speed a test run shows.
  # -g1 keeps the line tables a report needs; full debug info tripled the
  # size of the test build and filled small CI disks.
  target_compile_options(qm_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
                         $<IF:$<BOOL:$<TARGET_PROPERTY:QM_TEST_SOURCES>>,-O0,-O1> -g1)
  target_link_options(qm_options INTERFACE -fsanitize=address,undefined)
endif()

# qm_add_library(<name> [DEPS targets...]): one static library from the .cpp
# files directly inside the calling folder (subfolders are their own targets).
function(qm_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(srcs)
    add_library(${name} STATIC ${srcs} ${hdrs})
    target_link_libraries(${name} PUBLIC qm_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE qm_options ${ARG_DEPS})
  endif()
endfunction()

# qm_add_test(<name> [TIMEOUT seconds] DEPS targets...): one GoogleTest program
# from the .cpp files of the calling folder, discovered by ctest; TIMEOUT is for
# programs whose cases run the game binary whole.
function(qm_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  set_target_properties(${name} PROPERTIES QM_TEST_SOURCES ON)
  target_link_libraries(${name} PRIVATE qm_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE QM_TEST_CONTENT_DIR="${QM_CONTENT_DIR}"
                                             QM_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             QM_TEST_CACHE_DIR="${CMAKE_BINARY_DIR}/test_cache/${name}")
  set(timeout)
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
                                  ${timeout})
endfunction()

# qm_add_bench(<name> <source> DEPS targets...): one Google Benchmark program.
function(qm_add_bench name src)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE qm_options ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE QM_TEST_CONTENT_DIR="${QM_CONTENT_DIR}")
endfunction()
