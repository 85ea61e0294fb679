# Read after project() in the Windows cross build, which configures every test fragment
# but builds only the engine tests: the end-to-end tests for Linux link X11::X11, which
# the toolchain's tree lacks, so an empty stand-in lets the configuration finish.
if(CMAKE_CROSSCOMPILING AND NOT TARGET X11::X11)
  add_library(X11::X11 INTERFACE IMPORTED)
endif()
