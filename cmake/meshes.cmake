# The five context meshes the scene draws around the surface: constant tables written by
# tools/meshgen; the test meshes_generated_match checks they equal its output.
add_library(formwright_meshes STATIC
  geometry/data/glass.cpp
  geometry/data/face_front.cpp
  geometry/data/face_back.cpp
  geometry/data/inhull.cpp
  geometry/data/outhull.cpp
)
target_link_libraries(formwright_meshes PUBLIC formwright_core)
