# The glyph mechanisms and the overlay's cost per frame; needs a display, for example
# scripts/with-xvfb.sh build/bench/text_bench.
if(TARGET formwright_viewer)
  add_executable(text_bench ${CMAKE_CURRENT_LIST_DIR}/text_bench.cpp ${PROJECT_SOURCE_DIR}/tests/drawntext.cpp)
  target_link_libraries(text_bench PRIVATE formwright_viewer benchmark::benchmark)
endif()
