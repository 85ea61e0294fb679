# formwright-evolve's cost over the engine's own generation loop.
if(TARGET formwright_evolve)
  add_executable(evolve_bench ${CMAKE_CURRENT_LIST_DIR}/evolve_bench.cpp)
  target_link_libraries(evolve_bench PRIVATE formwright_evolve)
endif()
