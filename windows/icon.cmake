# The exe's resources: the game's icon, packed by make-icon.py from the
# desktop icons that scripts/make-assets draws (the window icon's picture
# at every size from 16 to 256 pixels), and the version that Explorer's
# file properties show. The Windows build calls
# glidonaut_windows_resources(TARGET) for the game's exe.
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
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/glidonaut.rc)
    configure_file(${PROJECT_SOURCE_DIR}/windows/glidonaut.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ico})
    target_sources(${target} PRIVATE ${rc})
endfunction()
