# The game world's rules, headless: track and collision, vehicle, camera,
# triangles, sparks, the game controller and the stage table with the menu
# logic. No window and no sound device.
add_executable(world_tests
    world_track_test.cpp
    world_vehicle_test.cpp
    world_camera_test.cpp
    world_triangles_test.cpp
    world_sparks_test.cpp
    world_controller_test.cpp
    world_stages_test.cpp
    world_geom_test.cpp
)
target_link_libraries(world_tests PRIVATE glidonaut_core GTest::gtest_main)
gtest_discover_tests(world_tests
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 LABELS world)
