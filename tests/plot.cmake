# formwright-evolve --plot: the series' thinning in-process, the chart files end to end.
if(NOT TARGET formwright-evolve)
  return()
endif()

add_executable(plot_tests plotseries_test.cpp)
target_link_libraries(plot_tests PRIVATE formwright_evolve GTest::gtest_main)
gtest_discover_tests(plot_tests DISCOVERY_TIMEOUT 60)

find_program(FORMWRIGHT_PLOT_PYTHON NAMES python3 HINTS /usr/bin REQUIRED)
add_test(NAME evolve_plot
         COMMAND ${FORMWRIGHT_PLOT_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/evolve_plot.py $<TARGET_FILE:formwright-evolve>)
