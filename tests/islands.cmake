# formwright-evolve --islands: its work on one population in-process, then the whole
# tool under mpirun with three ranks on this machine.
if(TARGET formwright-evolve AND FORMWRIGHT_ISLANDS)
  add_executable(islands_tests islands_test.cpp)
  target_link_libraries(islands_tests PRIVATE formwright_evolve GTest::gtest_main)
  gtest_discover_tests(islands_tests DISCOVERY_TIMEOUT 60)
endif()
if(TARGET formwright-evolve AND FORMWRIGHT_ISLANDS AND MPIEXEC_EXECUTABLE)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    add_test(NAME evolve_islands
             COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/evolve_islands.py ${MPIEXEC_EXECUTABLE}
                     $<TARGET_FILE:formwright-evolve>)
    # The MPI library keeps allocations to the end of the process, which the leak checker
    # would report as ours.
    set_tests_properties(evolve_islands PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endif()
