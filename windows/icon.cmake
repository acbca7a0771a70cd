# The exe's resources: the game's icon, packed by make-icon.py from the
# desktop icons that scripts/make-assets draws (the window icon's picture
# at every size from 16 to 256 pixels), the version that Explorer's file
# properties show, and the manifest. The manifest says that the game draws
# in the screen's own pixels: on a display scaled to 125 or 150 %, Windows
# would otherwise tell it a smaller desktop and stretch its picture, so
# that full screen would be blurred and the window no longer 800 x 600
# pixels. It also runs the game with the user's own rights, as Windows 10
# expects of it. The Windows build calls glidonaut_windows_resources(TARGET)
# for the game's exe.
enable_language(RC)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(GLIDONAUT_ICON_SIZES 16 24 32 48 64 128 256)

function(glidonaut_windows_resources target)
    set(pngs)
    foreach(size IN LISTS GLIDONAUT_ICON_SIZES)
        list(APPEND pngs ${PROJECT_SOURCE_DIR}/dist/icons/${size}x${size}/glidonaut.png)
    endforeach()
    set(ico ${CMAKE_CURRENT_BINARY_DIR}/glidonaut.ico)
    add_custom_command(OUTPUT ${ico}
        COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/windows/make-icon.py ${ico} ${pngs}
        DEPENDS ${PROJECT_SOURCE_DIR}/windows/make-icon.py ${pngs}
        COMMENT "Packing the exe's icon"
        VERBATIM)
    set(manifest ${CMAKE_CURRENT_BINARY_DIR}/glidonaut.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/windows/glidonaut.manifest.in ${manifest} @ONLY)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/glidonaut.rc)
    configure_file(${PROJECT_SOURCE_DIR}/windows/glidonaut.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${ico};${manifest}")
    target_sources(${target} PRIVATE ${rc})
endfunction()
