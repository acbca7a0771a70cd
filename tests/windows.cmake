# The Windows game under Wine on the test kit's private X display: its
# message box, its window and full screen, its pictures against the Linux
# build's, a level played, its messages without data and without sound.
# `make windows` builds the exe and the scenes program into
# build/windows/game; the tests skip when it has not. Each test runs in a
# copy of one Wine prefix made for the build folder.
#
# The exit fade is watched frame by frame, as in the Linux window tests: it
# runs while no other test loads the machine.
glidonaut_test(windows_tests FOLDER windows KIND wine TIMEOUT 600
    SERIAL "*Fades*"
    DEPENDS picture_check picture_check_textless
    SOURCES
    windows/wine.cpp
    windows/question_test.cpp
    windows/play_test.cpp
    windows/messages_test.cpp
    windows/scenes_test.cpp)

# The same program of fixed scenes for Linux, so that the frames of both
# builds are timed by the same code.
add_executable(glidonaut_scenes windows/scenes_main.cpp)
target_link_libraries(glidonaut_scenes PRIVATE scene_fixtures)
