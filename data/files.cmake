# The files the game reads from data/ at run time, made by
# scripts/make-assets: the window icon and the three sounds. The game and
# its tests take their names from data_files.h, which the build writes
# from these lines.
set(GLIDONAUT_ICON_FILE icon.bmp)
set(GLIDONAUT_COLLECT_SOUND collect.ogg)
set(GLIDONAUT_BOUNCE_SOUND jump.ogg)
set(GLIDONAUT_HIGH_JUMP_SOUND jump2.ogg)
set(GLIDONAUT_DATA_FILES ${GLIDONAUT_ICON_FILE} ${GLIDONAUT_COLLECT_SOUND}
    ${GLIDONAUT_BOUNCE_SOUND} ${GLIDONAUT_HIGH_JUMP_SOUND})

# data_files.h, in the folder GLIDONAUT_DATA_HEADER_DIR names, for a build
# (a script that reads the list alone writes nothing).
if(NOT CMAKE_SCRIPT_MODE_FILE)
    set(GLIDONAUT_DATA_HEADER_DIR ${CMAKE_BINARY_DIR}/generated)
    list(TRANSFORM GLIDONAUT_DATA_FILES PREPEND "\"" OUTPUT_VARIABLE glidonaut_quoted_data_files)
    list(TRANSFORM glidonaut_quoted_data_files APPEND "\"")
    list(JOIN glidonaut_quoted_data_files ", " GLIDONAUT_DATA_FILES_QUOTED)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/data_files.h.in
        ${GLIDONAUT_DATA_HEADER_DIR}/data_files.h @ONLY)
endif()
