# Viewer tests. Those that need a display each run in a private X server of their own,
# so they can run in parallel; GL, Mesa and fontconfig keep memory until exit by design.
if(NOT TARGET formwright_viewer)
  return()
endif()

set(with_xvfb ${CMAKE_SOURCE_DIR}/scripts/with-xvfb.sh)
set(display_environment ASAN_OPTIONS=detect_leaks=0)

add_executable(viewer_tests viewer_gl.cpp viewer_keys_test.cpp viewer_gl_test.cpp)
target_link_libraries(viewer_tests PRIVATE formwright_viewer GTest::gtest_main)
set(viewer_work ${CMAKE_CURRENT_BINARY_DIR}/viewer_work)
file(MAKE_DIRECTORY ${viewer_work})
add_test(NAME viewer_inprocess COMMAND ${with_xvfb} $<TARGET_FILE:viewer_tests>)
set_tests_properties(viewer_inprocess PROPERTIES
  WORKING_DIRECTORY ${viewer_work} ENVIRONMENT "${display_environment}" TIMEOUT 300)

# End to end: the real program in its own X server, driven by XTest keys and read back
# by screenshots. Debian's python3 is asked for first, as it sees Debian's python3-pil.
find_package(X11 REQUIRED)
add_executable(wm_close e2e/wm_close.cpp)
target_link_libraries(wm_close PRIVATE X11::X11)

find_program(FORMWRIGHT_E2E_PYTHON NAMES python3 HINTS /usr/bin REQUIRED)
execute_process(COMMAND ${FORMWRIGHT_E2E_PYTHON} -c "import PIL" RESULT_VARIABLE pil_missing OUTPUT_QUIET ERROR_QUIET)
if(pil_missing)
  message(WARNING "${FORMWRIGHT_E2E_PYTHON} cannot import PIL (python3-pil): the screenshot probes will fail")
endif()

set(probes ${CMAKE_CURRENT_SOURCE_DIR}/e2e/probes.py)
foreach(probe escape close window dump alt background rotation layers orange)
  add_test(NAME viewer_e2e_${probe}
    COMMAND ${with_xvfb} ${FORMWRIGHT_E2E_PYTHON} ${probes} ${probe} $<TARGET_FILE:formwright> $<TARGET_FILE:wm_close>)
  set_tests_properties(viewer_e2e_${probe} PROPERTIES ENVIRONMENT "${display_environment}" TIMEOUT 600)
endforeach()
# Start-up failures: no display at all, and an X server of its own without GLX.
foreach(probe nodisplay nogl)
  add_test(NAME viewer_e2e_${probe}
    COMMAND ${FORMWRIGHT_E2E_PYTHON} ${probes} ${probe} $<TARGET_FILE:formwright> $<TARGET_FILE:wm_close>)
  set_tests_properties(viewer_e2e_${probe} PROPERTIES ENVIRONMENT "${display_environment}" TIMEOUT 600)
endforeach()
