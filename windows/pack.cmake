# Packs the Windows game into one zip, which plays when unzipped anywhere:
# a folder glidonaut/ holding glidonaut.exe and the two DLLs it imports,
# all stripped, the data/ folder the game reads and how-to-play.txt.
#
#   cmake -DEXE=glidonaut.exe -DDEPS=PREFIX -DSTAGE=DIR -DZIP=OUT.zip -P windows/pack.cmake
#
# PREFIX is where scripts/windows-deps installed the libraries; DIR is a
# scratch folder, emptied first.
foreach(var EXE DEPS STAGE ZIP)
    if(NOT ${var})
        message(FATAL_ERROR "pack.cmake: ${var} is not set")
    endif()
endforeach()
get_filename_component(source "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
include(${source}/data/files.cmake)

find_program(STRIP x86_64-w64-mingw32-strip)
if(NOT STRIP)
    message(FATAL_ERROR "pack.cmake: no x86_64-w64-mingw32-strip (Debian's binutils-mingw-w64-x86-64)")
endif()

get_filename_component(STAGE "${STAGE}" ABSOLUTE)
set(top "${STAGE}/glidonaut")
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${top}/data")

# Stripping keeps each program's own time stamp, in its header too, so that
# packing the same build twice gives the same programs.
foreach(name glidonaut.exe SDL.dll SDL_mixer.dll)
    if(name STREQUAL glidonaut.exe)
        set(program "${EXE}")
    else()
        set(program "${DEPS}/bin/${name}")
    endif()
    if(NOT EXISTS "${program}")
        message(FATAL_ERROR "pack.cmake: ${program} is missing")
    endif()
    execute_process(COMMAND "${STRIP}" --strip-unneeded --preserve-dates -o "${top}/${name}" "${program}"
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "pack.cmake: stripping ${program} failed")
    endif()
endforeach()

foreach(file IN LISTS GLIDONAUT_DATA_FILES)
    file(COPY "${source}/data/${file}" DESTINATION "${top}/data")
endforeach()

# How to play, closed by where the libraries beside the game come from,
# with the versions scripts/windows-deps built; in Windows' line ends, for
# any editor a double-click opens it in.
file(READ "${source}/windows/how-to-play.txt" text)
file(STRINGS "${DEPS}/.built" built REGEX "^sources ")
string(REGEX REPLACE "^sources " "" built "${built}")
if(NOT built)
    message(FATAL_ERROR "pack.cmake: ${DEPS}/.built does not say which sources the libraries were built from")
endif()
string(APPEND text "
SDL.dll is SDL 1.2, under the GNU Lesser General Public License 2.1.
SDL_mixer.dll is SDL_mixer 1.2, under the zlib licence, with libogg and
libvorbis in it, under their BSD licences. Both are built from Debian's
source packages (${built}).
")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${top}/how-to-play.txt" "${text}")

# The files in a fixed order, so that two packings list alike.
set(entries glidonaut/glidonaut.exe glidonaut/SDL.dll glidonaut/SDL_mixer.dll
    glidonaut/how-to-play.txt)
foreach(file IN LISTS GLIDONAUT_DATA_FILES)
    list(APPEND entries glidonaut/data/${file})
endforeach()
get_filename_component(zip "${ZIP}" ABSOLUTE)
file(REMOVE "${zip}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${zip}" --format=zip ${entries}
    WORKING_DIRECTORY "${STAGE}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack.cmake: writing ${zip} failed")
endif()
file(SIZE "${zip}" size)
math(EXPR kib "(${size} + 1023) / 1024")
message(STATUS "Wrote ${zip} (${kib} KiB)")
