# formwright-evolve, the headless runner: links the engine, nothing of the viewer.
find_package(CLI11 CONFIG REQUIRED)

# Everything but main, so tests and benchmarks can run the tool's steps in-process.
add_library(formwright_evolve STATIC
  tools/evolve/options.cpp
  tools/evolve/usage.cpp
  tools/evolve/outputfile.cpp
  tools/evolve/history.cpp
  tools/evolve/objfile.cpp
  tools/evolve/progress.cpp
  tools/evolve/plotseries.cpp
  tools/evolve/plot.cpp
  tools/evolve/run.cpp
)
# The history plot is drawn with cairo, as PNG or SVG.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-png cairo-svg)
target_link_libraries(formwright_evolve PUBLIC formwright_core PRIVATE CLI11::CLI11 PkgConfig::CAIRO)
target_compile_definitions(formwright_evolve PRIVATE FORMWRIGHT_VERSION="${PROJECT_VERSION}")

add_executable(formwright-evolve tools/evolve/main.cpp)
target_link_libraries(formwright-evolve PRIVATE formwright_evolve)
