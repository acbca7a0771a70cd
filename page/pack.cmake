# Packs the page players get into one zip for any static web host: the
# files named, at the zip's top, in name order, each with only its name,
# its contents, the permissions rw-r--r-- and the time of the tree's last
# commit (dist/source_date.cmake), so that two builds of one commit pack
# the same bytes.
#
#   cmake -DFOLDER=build/web -DFILES="index.html;..." -DSTAGE=DIR -DZIP=OUT.zip -P page/pack.cmake
#
# DIR is a scratch folder, emptied first.
foreach(var FOLDER FILES STAGE ZIP)
    if(NOT ${var})
        message(FATAL_ERROR "pack.cmake: ${var} is not set")
    endif()
endforeach()
get_filename_component(source "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
include(${source}/dist/source_date.cmake)

file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}")
set(entries ${FILES})
list(SORT entries)
foreach(name IN LISTS entries)
    file(COPY "${FOLDER}/${name}" DESTINATION "${STAGE}"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
glidonaut_zip_dated("${source}" "${STAGE}" "${ZIP}" ${entries})
