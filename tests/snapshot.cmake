# The snapshot: one frame drawn offscreen with no display at all, its errors, and its
# pixels against a screenshot of the window under a private X server showing the same frame.
if(NOT TARGET formwright_viewer OR NOT FORMWRIGHT_PLATFORM STREQUAL "glfw")
  return()
endif()

add_executable(showframes ${CMAKE_CURRENT_LIST_DIR}/e2e/showframes.cpp)
target_link_libraries(showframes PRIVATE formwright_viewer)

find_program(FORMWRIGHT_E2E_PYTHON NAMES python3 HINTS /usr/bin REQUIRED)
set(snapshot_probes ${CMAKE_CURRENT_LIST_DIR}/e2e/snapshot_probes.py)
foreach(probe nodisplay sizes errors)
  add_test(NAME snapshot_${probe}
    COMMAND ${FORMWRIGHT_E2E_PYTHON} ${snapshot_probes} ${probe} $<TARGET_FILE:formwright> $<TARGET_FILE:showframes>)
  set_tests_properties(snapshot_${probe} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" TIMEOUT 300)
endforeach()
add_test(NAME snapshot_window
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-xvfb.sh ${FORMWRIGHT_E2E_PYTHON} ${snapshot_probes} window
          $<TARGET_FILE:formwright> $<TARGET_FILE:showframes>)
set_tests_properties(snapshot_window PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" TIMEOUT 600)
