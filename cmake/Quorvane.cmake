# Helpers that give every library, test and tool of ours the same flags.

set(QUORVANE_ASSETS_DIR ${PROJECT_SOURCE_DIR}/assets)
set(QUORVANE_GENERATED_ASSETS_DIR ${PROJECT_BINARY_DIR}/assets)

function(quorvane_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  if(QUORVANE_FUZZ)
    # Coverage for the fuzzers and both sanitizers in every library they reach.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  elseif(QUORVANE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# quorvane_library(engine_core DEPS ... ) builds every .cpp of the calling folder.
function(quorvane_library name)
  cmake_parse_arguments(A "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
    quorvane_flags(${name})
  else()
    # A module with headers only (or none yet).
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS} ${A_PRIVATE_DEPS})
  endif()
endfunction()

# quorvane_test(engine_core_tests DEPS engine_core) builds every .cpp of the calling folder
# into one GoogleTest program and registers each test with CTest.
# PROPERTIES are test properties for every discovered test (RESOURCE_LOCK xvfb for window tests).
function(quorvane_test name)
  cmake_parse_arguments(A "" "" "DEPS;PROPERTIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    QUORVANE_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    QUORVANE_ASSETS="${QUORVANE_ASSETS_DIR}")
  quorvane_flags(${name})
  if(A_PROPERTIES)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                         PROPERTIES ${A_PROPERTIES})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()
