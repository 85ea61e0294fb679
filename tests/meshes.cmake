# The context meshes: their rules, and that the committed tables are the generator's output.
add_executable(meshes_tests meshes_test.cpp)
target_link_libraries(meshes_tests PRIVATE formwright_meshes GTest::gtest_main)
gtest_discover_tests(meshes_tests DISCOVERY_TIMEOUT 60)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME meshes_generated_match
         COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/meshgen/meshgen.py --check)
