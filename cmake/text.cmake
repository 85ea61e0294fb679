# Bitmap text, the overlay panels and the fitness diagram, built into the viewer library;
# glyphs come from fontconfig and FreeType.
if(TARGET formwright_viewer)
  find_package(Freetype REQUIRED)
  find_package(Fontconfig REQUIRED)
  target_sources(formwright_viewer PRIVATE
    ${PROJECT_SOURCE_DIR}/viewer/text.cpp
    ${PROJECT_SOURCE_DIR}/viewer/font_freetype.cpp
    ${PROJECT_SOURCE_DIR}/viewer/panels.cpp
    ${PROJECT_SOURCE_DIR}/viewer/diagram.cpp
  )
  target_link_libraries(formwright_viewer PRIVATE Freetype::Freetype Fontconfig::Fontconfig)
endif()
