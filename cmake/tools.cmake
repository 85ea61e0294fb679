# formwright-evolve, the headless runner: links the engine, nothing of the viewer.
find_package(CLI11 CONFIG REQUIRED)

# --islands runs one island per MPI rank; only its files see MPI, through the C interface.
set(MPI_CXX_SKIP_MPICXX ON)
find_package(MPI COMPONENTS CXX QUIET)
include(CMakeDependentOption)
cmake_dependent_option(FORMWRIGHT_ISLANDS "Build formwright-evolve --islands on MPI" ON "MPI_CXX_FOUND" OFF)

# Everything but main, so tests and benchmarks can run the tool's steps in-process.
add_library(formwright_evolve STATIC
  tools/evolve/options.cpp
  tools/evolve/usage.cpp
  tools/evolve/outputfile.cpp
  tools/evolve/history.cpp
  tools/evolve/objfile.cpp
  tools/evolve/progress.cpp
  tools/evolve/run.cpp
)
target_link_libraries(formwright_evolve PUBLIC formwright_core PRIVATE CLI11::CLI11)
target_compile_definitions(formwright_evolve PRIVATE FORMWRIGHT_VERSION="${PROJECT_VERSION}")
if(FORMWRIGHT_ISLANDS)
  target_sources(formwright_evolve PRIVATE
    tools/evolve/islands.cpp
    tools/evolve/islandseed.cpp
    tools/evolve/islandhistory.cpp
    tools/evolve/islandmigration.cpp
    tools/evolve/islandring.cpp
  )
  target_link_libraries(formwright_evolve PRIVATE MPI::MPI_CXX)
else()
  target_sources(formwright_evolve PRIVATE tools/evolve/islandsabsent.cpp)
endif()

add_executable(formwright-evolve tools/evolve/main.cpp)
target_link_libraries(formwright-evolve PRIVATE formwright_evolve)
