# Viewer tests. Those that need a display each run in a private X server of their own,
# so they can run in parallel; GL, Mesa and fontconfig keep memory until exit by design.
if(NOT TARGET formwright_viewer)
  return()
endif()

set(with_xvfb ${CMAKE_SOURCE_DIR}/scripts/with-xvfb.sh)
set(display_environment ASAN_OPTIONS=detect_leaks=0)

add_executable(viewer_tests viewer_keys_test.cpp viewer_gl_test.cpp)
target_link_libraries(viewer_tests PRIVATE formwright_viewer GTest::gtest_main)
set(viewer_work ${CMAKE_CURRENT_BINARY_DIR}/viewer_work)
file(MAKE_DIRECTORY ${viewer_work})
add_test(NAME viewer_inprocess COMMAND ${with_xvfb} $<TARGET_FILE:viewer_tests>)
set_tests_properties(viewer_inprocess PROPERTIES
  WORKING_DIRECTORY ${viewer_work} ENVIRONMENT "${display_environment}" TIMEOUT 300)
