# The one time every archive the build packs (the .deb, the web zip, the
# Windows zip) gives the files it holds, so that two builds of one commit,
# wherever and whenever they run, pack the same bytes: SOURCE_DATE_EPOCH
# when it is set, else the time of the tree's last commit, else (a tree
# without its history) the date of the newest entry of dist/changelog.
#
#   include(dist/source_date.cmake)
#   glidonaut_source_date_epoch(SOURCE_DIR epoch)
#
# Run as a script (cmake -P dist/source_date.cmake) it prints that time for
# the tree it is in, for the builds whose linkers stamp it into programs.
function(glidonaut_source_date_epoch source result)
    if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
        set(${result} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
        return()
    endif()
    find_program(GLIDONAUT_GIT git)
    if(GLIDONAUT_GIT AND EXISTS "${source}/.git")
        execute_process(COMMAND "${GLIDONAUT_GIT}" -C "${source}" log -1 --format=%ct
            OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
        if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
            set(${result} "${epoch}" PARENT_SCOPE)
            return()
        endif()
    endif()
    file(STRINGS "${source}/dist/changelog" trailer REGEX "^ -- " LIMIT_COUNT 1)
    if(NOT trailer MATCHES "^ -- .+>  (.+)$")
        message(FATAL_ERROR "dist/changelog: no date in its newest entry, and no SOURCE_DATE_EPOCH")
    endif()
    execute_process(COMMAND date -u -d "${CMAKE_MATCH_1}" +%s
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
        message(FATAL_ERROR "dist/changelog: cannot read the date \"${CMAKE_MATCH_1}\"")
    endif()
    set(${result} "${epoch}" PARENT_SCOPE)
endfunction()

# Writes ZIP from the files ENTRIES... of the folder STAGE, each dated with
# the tree's time and keeping only its name, its contents and that time
# (-X: no owners, no times of last access or of the entry's change, which
# differ on every packing; the times read in UTC; -D: no folder entries),
# so that two packings of one commit give the same bytes.
function(glidonaut_zip_dated tree stage zip)
    glidonaut_source_date_epoch("${tree}" epoch)
    find_program(ZIP_PROGRAM zip)
    find_program(TOUCH touch)
    if(NOT ZIP_PROGRAM OR NOT TOUCH)
        message(FATAL_ERROR "no zip (Debian's zip) or no touch (Debian's coreutils)")
    endif()
    execute_process(COMMAND "${TOUCH}" -d "@${epoch}" ${ARGN}
        WORKING_DIRECTORY "${stage}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "could not date the files in ${stage}")
    endif()
    get_filename_component(zip "${zip}" ABSOLUTE)
    file(REMOVE "${zip}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC "${ZIP_PROGRAM}" -q -X -D -9 "${zip}" ${ARGN}
        WORKING_DIRECTORY "${stage}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "writing ${zip} failed")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    get_filename_component(tree "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
    glidonaut_source_date_epoch("${tree}" epoch)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${epoch}")
endif()
