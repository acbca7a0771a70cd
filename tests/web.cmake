# The browser game in a real headless Chromium: the page served from a
# server of the test's own, played by real clicks and keys, its pictures
# against the native game's. The harness's driver (harness/driver.mjs)
# drives the browser; `make web` builds the game into build/web and its
# test copy into build/web-test.
# The native pictures are drawn by the picture check of scenes/.

# The native pictures are drawn once, before the scenes that compare with
# them. Each test starts a browser of its own.
glidonaut_test(web_tests FOLDER web KIND browser TIMEOUT 600
    SETUP_FIXTURE "ScenesNativePictures.*" web_native_pictures
    REQUIRES_FIXTURE "EveryScene/*" web_native_pictures
    LIBRARIES scene_fixtures
    DEPENDS picture_check picture_check_textless
    SOURCES web/scenes_test.cpp web/play_test.cpp web/visitor_test.cpp
    web/page_test.cpp web/density_test.cpp web/firefox_test.cpp)
