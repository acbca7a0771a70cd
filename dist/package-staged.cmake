# Run by cpack once the install rules have staged the package's files,
# before it packs them: the program loses the compiler's notes as well as
# its symbols, as Debian's own packages do, and the package's Depends come
# from dpkg-shlibdeps on the staged program.
#
# One library needs more than dpkg-shlibdeps knows. sdl12-compat's symbols
# file declares the classic SDL 1.2 (libsdl1.2debian) for every program that
# uses only the classic interface, since either library would do for such a
# program; apt would then install the classic one. The game is made and
# tested on sdl12-compat, which its run path loads from the compat folder,
# so it depends on the package that owns that library file instead, as that
# package's shlibs file gives it, and leaves libsdl1.2debian out.
#
# Every member of the package's archives, and the archives themselves, take
# the time of the tree's last commit (dist/source_date.cmake), which CPack
# reads from SOURCE_DATE_EPOCH when it packs: the same commit packs the
# same bytes.
include("${CPACK_GLIDONAUT_SOURCE_DIR}/dist/source_date.cmake")
glidonaut_source_date_epoch("${CPACK_GLIDONAUT_SOURCE_DIR}" epoch)
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")

set(program "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_GLIDONAUT_PROGRAM}")
if(NOT EXISTS "${program}")
    message(FATAL_ERROR "The staged program ${program} is missing")
endif()
execute_process(
    COMMAND "${CPACK_GLIDONAUT_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Cannot strip ${program}")
endif()

# dpkg-shlibdeps is meant to run at the top of a Debian source tree, on files
# staged in a package tree with its DEBIAN folder: a copy of the program in
# such a tree of its own keeps that folder out of the package.
set(work "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
set(tree "debian/${CPACK_PACKAGE_NAME}")
set(copy "${tree}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_GLIDONAUT_PROGRAM}")
get_filename_component(copy_dir "${work}/${copy}" DIRECTORY)
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}/${tree}/DEBIAN" "${copy_dir}")
file(WRITE "${work}/debian/control" "")
file(COPY "${program}" DESTINATION "${copy_dir}")
execute_process(
    COMMAND dpkg-shlibdeps -O -xlibsdl1.2debian "${copy}"
    WORKING_DIRECTORY "${work}"
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-shlibdeps failed:\n${errors}")
endif()
if(errors)
    message(WARNING "dpkg-shlibdeps: ${errors}")
endif()
if(NOT output MATCHES "shlibs:Depends=([^\n]*)")
    message(FATAL_ERROR "dpkg-shlibdeps gave no Depends:\n${output}")
endif()
set(libraries "${CMAKE_MATCH_1}")

# The dependency a library file's package declares for it in its shlibs
# file ("libGL 1 libgl1 (>= 1.6.0)" for libGL.so.1), as dpkg-shlibdeps
# would give it for a program linked with that library.
function(dependency_for_library library result)
    execute_process(COMMAND dpkg-query -S "${library}"
        OUTPUT_VARIABLE owner RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT owner MATCHES "^([^:,]+)[:,]")
        message(FATAL_ERROR "No package owns ${library}")
    endif()
    set(owner "${CMAKE_MATCH_1}")
    get_filename_component(soname "${library}" NAME)
    if(NOT soname MATCHES "^(.+)\\.so\\.([^/]+)$")
        message(FATAL_ERROR "${library} is not named as a versioned shared library")
    endif()
    string(REPLACE "." "\\." name "${CMAKE_MATCH_1}")
    string(REPLACE "." "\\." version "${CMAKE_MATCH_2}")
    execute_process(COMMAND dpkg-query --control-show "${owner}" shlibs
        OUTPUT_VARIABLE shlibs RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT shlibs MATCHES "(^|\n)${name} ${version} ([^\n]+)")
        message(FATAL_ERROR "${owner} declares no dependency for ${soname}")
    endif()
    set(${result} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

dependency_for_library("${CPACK_GLIDONAUT_SDL_LIBRARY}" sdl)

# SDL opens the OpenGL libraries by name when the window opens, so no tool
# that reads the program finds them: without them the game stops at
# "Couldn't set video mode" on a system where nothing else brought them.
set(loaded "")
foreach(library ${CPACK_GLIDONAUT_LOADED_LIBRARIES})
    dependency_for_library("${library}" dependency)
    string(APPEND loaded ", ${dependency}")
endforeach()

set(CPACK_DEBIAN_PACKAGE_DEPENDS "${libraries}, ${sdl}${loaded}")
message(STATUS "Depends: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
