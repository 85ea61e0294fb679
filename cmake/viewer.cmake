# The viewer: a library with everything but the entry, shared by the program, its tests
# and its benchmark, and the program formwright itself.
find_package(OpenGL REQUIRED)

# The windowing layer; a backend for another windowing system would sit beside this one.
if(WIN32)
  set(FORMWRIGHT_PLATFORM win32 CACHE STRING "Windowing layer of the viewer")
else()
  set(FORMWRIGHT_PLATFORM glfw CACHE STRING "Windowing layer of the viewer")
endif()

add_library(formwright_viewer STATIC
  viewer/screen.cpp
  viewer/glcontext.cpp
  viewer/scene.cpp
  viewer/keys.cpp
  viewer/frame.cpp
  viewer/platform_${FORMWRIGHT_PLATFORM}.cpp
)
target_link_libraries(formwright_viewer PUBLIC formwright_core formwright_meshes OpenGL::GL OpenGL::GLU)

if(FORMWRIGHT_PLATFORM STREQUAL "glfw")
  find_package(glfw3 3.3 QUIET)
  if(TARGET glfw)
    target_link_libraries(formwright_viewer PUBLIC glfw)
  else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(GLFW3 REQUIRED IMPORTED_TARGET glfw3>=3.3)
    target_link_libraries(formwright_viewer PUBLIC PkgConfig::GLFW3)
  endif()
elseif(FORMWRIGHT_PLATFORM STREQUAL "win32")
  # Windows' GL header includes windows.h, whose min and max macros would hide std::min
  # and std::max; MSVC's header needs windows.h before it.
  target_compile_definitions(formwright_viewer PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX)
  if(MSVC)
    target_compile_options(formwright_viewer PUBLIC /FIwindows.h)
  endif()
  target_link_libraries(formwright_viewer PUBLIC gdi32)
endif()

include(${CMAKE_CURRENT_SOURCE_DIR}/cmake/text.cmake OPTIONAL)

# The snapshot: one frame drawn offscreen on EGL's surfaceless platform, written as PNG.
target_sources(formwright_viewer PRIVATE viewer/snapshotargs.cpp)
if(FORMWRIGHT_PLATFORM STREQUAL "glfw")
  find_package(OpenGL REQUIRED COMPONENTS EGL)
  find_package(PNG REQUIRED)
  target_sources(formwright_viewer PRIVATE viewer/offscreen_egl.cpp viewer/pngimage.cpp viewer/snapshot.cpp)
  target_link_libraries(formwright_viewer PUBLIC OpenGL::EGL PNG::PNG)
else()
  target_sources(formwright_viewer PRIVATE viewer/snapshot_none.cpp)
endif()

add_executable(formwright viewer/application.cpp)
target_link_libraries(formwright PRIVATE formwright_viewer)
