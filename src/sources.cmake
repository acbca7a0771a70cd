# The game's own sources, the same for every platform: everything but the
# entry (src/app/main.cpp) and a platform folder. The Linux, Windows and
# browser builds, the tests and the benchmarks all take them from here.
set(GLIDONAUT_GAME_SOURCES)
foreach(source
        geom/view.cpp
        geom/grid.cpp
        game/background.cpp
        game/track.cpp
        game/collision.cpp
        game/vehicle.cpp
        game/camera.cpp
        game/triangles.cpp
        game/sparks.cpp
        game/controller.cpp
        game/game_draw.cpp
        menu/stage_table.cpp
        menu/stages.cpp
        menu/menu_draw.cpp
        app/frame.cpp
        app/screens.cpp
        app/startup.cpp
        services/clock.cpp
        services/screen_mode.cpp
        services/input.cpp
        services/gl_state.cpp
        services/text.cpp
        # where the picture lies in a frame of another size
        platform/picture_fit.cpp
        services/sound.cpp)
    list(APPEND GLIDONAUT_GAME_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source})
endforeach()
set(GLIDONAUT_ENTRY_SOURCE ${CMAKE_CURRENT_LIST_DIR}/app/main.cpp)
