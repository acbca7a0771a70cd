# Real-window tests: the built game run on a private X display, driven with
# real key and mouse events and judged from its pixels, output, exit status
# and disk audio. The fades are judged frame by frame, which needs the game
# to draw many frames in 700 ms: they run while no other test loads the
# machine.
glidonaut_test(window_tests FOLDER window KIND desktop
    SERIAL "*Fades*"
    SOURCES
    window/startup_test.cpp
    window/play_test.cpp
    window/text_width_test.cpp
    window/opaque_test.cpp
    window/full_screen_test.cpp
    window/monitors_test.cpp
    window/icon_test.cpp
    window/held_keys_test.cpp
    window/renderer_test.cpp)
