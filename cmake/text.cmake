# Bitmap text, the overlay panels and the fitness diagram, built into the viewer library;
# glyphs come from fontconfig and FreeType, or on Win32 from GDI through WGL.
if(TARGET formwright_viewer)
  target_sources(formwright_viewer PRIVATE
    ${PROJECT_SOURCE_DIR}/viewer/text.cpp
    ${PROJECT_SOURCE_DIR}/viewer/panels.cpp
    ${PROJECT_SOURCE_DIR}/viewer/diagram.cpp
  )
  if(FORMWRIGHT_PLATFORM STREQUAL "win32")
    target_sources(formwright_viewer PRIVATE ${PROJECT_SOURCE_DIR}/viewer/font_wgl.cpp)
  else()
    find_package(Freetype REQUIRED)
    find_package(Fontconfig REQUIRED)
    target_sources(formwright_viewer PRIVATE ${PROJECT_SOURCE_DIR}/viewer/font_freetype.cpp)
    target_link_libraries(formwright_viewer PRIVATE Freetype::Freetype Fontconfig::Fontconfig)
  endif()
endif()
