# formwright-evolve: its files checked against the engine in-process, and its command line.
if(TARGET formwright-evolve)
  add_executable(evolve_tests evolve_outputs_test.cpp)
  target_link_libraries(evolve_tests PRIVATE formwright_core GTest::gtest_main)
  target_compile_definitions(evolve_tests PRIVATE EVOLVE_PROGRAM="$<TARGET_FILE:formwright-evolve>")
  add_dependencies(evolve_tests formwright-evolve)
  gtest_discover_tests(evolve_tests DISCOVERY_TIMEOUT 60)

  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    add_test(NAME evolve_cli
             COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/evolve_cli.py $<TARGET_FILE:formwright-evolve>)
    add_test(NAME evolve_runs
             COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/evolve_runs.py $<TARGET_FILE:formwright-evolve>
                     ${PROJECT_SOURCE_DIR}/README.md)
    add_test(NAME evolve_files
             COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/evolve_files.py $<TARGET_FILE:formwright-evolve>)
  endif()
endif()
