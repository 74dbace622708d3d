# qv_layer(<target> <dir> <deps...>): a static library from every .cpp under <dir>.
function(qv_layer target dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  if(NOT srcs)
    set(stub ${CMAKE_BINARY_DIR}/layer_stub_${target}.cpp)
    # Written only when its text changes, so a fresh configure does not force a rebuild.
    file(CONFIGURE OUTPUT ${stub} CONTENT "// layer has no sources yet\n")
    set(srcs ${stub})
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARGN})
endfunction()

# qv_test_dir(<name> <dir> <lib>): one GoogleTest program from every .cpp under <dir>.
function(qv_test_dir name dir lib)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/pin_gl_modules.cpp
                         ${CMAKE_SOURCE_DIR}/tests/support/test_environment.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  # The tests' own code runs little of the time: -O1 with line tables compiles it about a third faster
  # than the build's -O2 with full debug information (the code under test keeps the build's flags).
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1 -g1>)
  target_link_libraries(${name} PRIVATE ${lib} GTest::gtest GTest::gmock GTest::gtest_main ${CMAKE_DL_LIBS} ${ARGN})
  target_compile_definitions(${name} PRIVATE QV_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
                                             QV_TEST_OUT_DIR="${CMAKE_BINARY_DIR}/test-out")
  # The environment itself (headless video, dummy audio, a data folder per process) is set by
  # tests/support/test_environment.cpp; the discovery run only needs no window.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
endfunction()
