# Packs the page players get into one zip for any static web host: the
# files named, at the zip's top, in name order, each with only its name,
# its contents, the permissions rw-r--r-- and the time of the tree's last
# commit (dist/source_date.cmake), so that two builds of one commit pack
# the same bytes.
#
#   cmake -DFOLDER=build/web -DFILES="index.html;..." -DSTAGE=DIR -DZIP=OUT.zip -P web/pack.cmake
#
# DIR is a scratch folder, emptied first.
foreach(var FOLDER FILES STAGE ZIP)
    if(NOT ${var})
        message(FATAL_ERROR "pack.cmake: ${var} is not set")
    endif()
endforeach()
get_filename_component(source "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
include(${source}/dist/source_date.cmake)
glidonaut_source_date_epoch("${source}" epoch)

find_program(ZIP_PROGRAM zip)
find_program(TOUCH touch)
if(NOT ZIP_PROGRAM OR NOT TOUCH)
    message(FATAL_ERROR "pack.cmake: no zip (Debian's zip) or no touch (Debian's coreutils)")
endif()

file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}")
set(entries ${FILES})
list(SORT entries)
foreach(name IN LISTS entries)
    file(COPY "${FOLDER}/${name}" DESTINATION "${STAGE}"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
execute_process(COMMAND "${TOUCH}" -d "@${epoch}" ${entries}
    WORKING_DIRECTORY "${STAGE}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack.cmake: could not date the files in ${STAGE}")
endif()

get_filename_component(zip "${ZIP}" ABSOLUTE)
file(REMOVE "${zip}")
# -X: no owners and no times but the last change's, which zip writes in
# local time, read here in UTC; -D: no folder entries.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC "${ZIP_PROGRAM}" -q -X -D -9 "${zip}" ${entries}
    WORKING_DIRECTORY "${STAGE}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack.cmake: writing ${zip} failed")
endif()
