# Packs the Windows game into one zip, which plays when unzipped anywhere:
# a folder glidonaut/ holding glidonaut.exe and the two DLLs it imports,
# all stripped, the data/ folder the game reads, how-to-play.txt and the
# licences/ folder with the licences of the libraries in the DLLs.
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

# Stripping keeps the time stamp in each program's header, which the linker
# took from SOURCE_DATE_EPOCH (the Makefile sets it to the last commit's
# time), so that packing the same build twice gives the same programs.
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

The licences' full texts are in the licences folder beside glidonaut.exe,
one folder for each source package: COPYING.txt is the licence as its
authors wrote it, copyright.txt Debian's record of who holds the copyright
of which files and under which licence.
")
# The texts are written anew each time (and dated with the rest below).
function(write_text path text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE "${path}" "${text}")
endfunction()
write_text("${top}/how-to-play.txt" "${text}")

# The libraries' licences, as scripts/windows-deps kept them, in Windows'
# line ends and with .txt names, so that a double-click opens them.
set(licence_packages libsdl1.2 sdl-mixer1.2 libogg libvorbis)
set(licence_entries)
foreach(package IN LISTS licence_packages)
    foreach(name COPYING copyright)
        set(from "${DEPS}/share/licences/${package}/${name}")
        if(NOT EXISTS "${from}")
            message(FATAL_ERROR "pack.cmake: ${from} is missing (scripts/windows-deps keeps it)")
        endif()
        file(READ "${from}" licence)
        file(MAKE_DIRECTORY "${top}/licences/${package}")
        write_text("${top}/licences/${package}/${name}.txt" "${licence}")
        list(APPEND licence_entries glidonaut/licences/${package}/${name}.txt)
    endforeach()
endforeach()

# The files in a fixed order, so that two packings list alike.
set(entries glidonaut/glidonaut.exe glidonaut/SDL.dll glidonaut/SDL_mixer.dll
    glidonaut/how-to-play.txt ${licence_entries})
foreach(file IN LISTS GLIDONAUT_DATA_FILES)
    list(APPEND entries glidonaut/data/${file})
endforeach()

# Every file takes the time of the tree's last commit (dist/source_date.cmake),
# so that packing one commit's build, here or in another clone, gives the
# same zip.
include(${source}/dist/source_date.cmake)
glidonaut_zip_dated("${source}" "${STAGE}" "${ZIP}" ${entries})
get_filename_component(zip "${ZIP}" ABSOLUTE)
file(SIZE "${zip}" size)
math(EXPR kib "(${size} + 1023) / 1024")
message(STATUS "Wrote ${zip} (${kib} KiB)")
