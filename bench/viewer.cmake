# Frame times of the program's own loop at full screen; needs a display, for example
# scripts/with-xvfb.sh build/bench/frame_bench.
if(TARGET formwright_viewer)
  add_executable(frame_bench ${CMAKE_CURRENT_LIST_DIR}/frame_bench.cpp)
  target_link_libraries(frame_bench PRIVATE formwright_viewer)
endif()
