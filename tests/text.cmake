# Tests of the bitmap text, the overlay panels and the fitness diagram. They draw into a
# GL window, so each runs inside its own private X server; Mesa and fontconfig keep
# caches for the whole process, which the leak checker would report.
if(TARGET formwright_viewer)
  function(add_text_test name source)
    add_executable(${name}_tests ${CMAKE_CURRENT_LIST_DIR}/${source} ${CMAKE_CURRENT_LIST_DIR}/viewer_gl.cpp
      ${CMAKE_CURRENT_LIST_DIR}/frameimage.cpp ${CMAKE_CURRENT_LIST_DIR}/drawntext.cpp)
    target_link_libraries(${name}_tests PRIVATE formwright_viewer GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/with-xvfb.sh $<TARGET_FILE:${name}_tests>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" TIMEOUT 120)
  endfunction()
  add_text_test(text_routines text_routines_test.cpp)
  add_text_test(text_panels panels_test.cpp)
  add_text_test(text_diagram diagram_test.cpp)
endif()
