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

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    get_filename_component(tree "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
    glidonaut_source_date_epoch("${tree}" epoch)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${epoch}")
endif()
