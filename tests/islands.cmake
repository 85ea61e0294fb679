# formwright-evolve --islands under mpirun: three ranks on this machine.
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
