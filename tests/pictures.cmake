# The game's fixed scenes as the picture check draws them in a real window
# on a private display: against the reference pictures kept in
# tests/reference, and full screen against the window. `make
# reference-pictures` draws the references anew.
add_library(scene_pictures STATIC pictures/scene_pictures.cpp)
target_include_directories(scene_pictures PUBLIC pictures)
target_link_libraries(scene_pictures PUBLIC test_support scene_fixtures)
target_link_libraries(scene_pictures PRIVATE build_paths)

glidonaut_test(picture_tests FOLDER pictures KIND pixels TIMEOUT 900
    LIBRARIES scene_pictures
    DEPENDS picture_check picture_check_textless
    SOURCES pictures/reference_test.cpp pictures/full_screen_picture_test.cpp)

# `make reference-pictures` runs it.
add_executable(reference_pictures pictures/reference_pictures.cpp)
target_link_libraries(reference_pictures PRIVATE scene_pictures)
add_dependencies(reference_pictures picture_check picture_check_textless)
