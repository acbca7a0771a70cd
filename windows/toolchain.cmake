# Cross-compiling the game for 64-bit Windows with Debian's mingw-w64:
#
#   cmake -S . -B build/windows/game -DCMAKE_TOOLCHAIN_FILE=windows/toolchain.cmake
#
# The libraries come from scripts/windows-deps, which installs them into
# build/windows/deps; a build folder beside that prefix finds it on its
# own, any other names it with -DGLIDONAUT_WINDOWS_DEPS=PREFIX. Programs
# are looked up on this machine, libraries, headers and pkg-config files
# only in the prefix and in mingw-w64's own tree.
#
# The POSIX-threads compiler, for the C++ library's std::thread. Its C and
# C++ runtimes and its threads library are linked into the program, so
# that the program imports only Windows' own DLLs and the two shipped
# beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GLIDONAUT_WINDOWS_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GLIDONAUT_WINDOWS_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GLIDONAUT_WINDOWS_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${GLIDONAUT_WINDOWS_HOST}-windres)

if(NOT GLIDONAUT_WINDOWS_DEPS)
    get_filename_component(GLIDONAUT_WINDOWS_DEPS "${CMAKE_BINARY_DIR}/../deps" ABSOLUTE)
endif()
set(GLIDONAUT_WINDOWS_DEPS "${GLIDONAUT_WINDOWS_DEPS}" CACHE PATH
    "Where scripts/windows-deps installed the Windows libraries")
# try_compile's own projects see the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GLIDONAUT_WINDOWS_DEPS)
if(NOT EXISTS "${GLIDONAUT_WINDOWS_DEPS}/lib/pkgconfig/sdl.pc")
    message(FATAL_ERROR "No Windows libraries in ${GLIDONAUT_WINDOWS_DEPS}: run "
        "scripts/windows-deps first (make windows does), or name the prefix "
        "with -DGLIDONAUT_WINDOWS_DEPS=PREFIX")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${GLIDONAUT_WINDOWS_HOST} "${GLIDONAUT_WINDOWS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the prefix's .pc files and none of this machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${GLIDONAUT_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
unset(ENV{PKG_CONFIG_SYSROOT_DIR})

# Every library that has a static archive is linked from it: libgcc,
# libstdc++, winpthread. Windows' own import libraries are archives too;
# SDL and SDL_mixer are linked through the full paths of their import
# libraries (libSDL.dll.a), as pkg-config's imported targets name them, so
# they stay DLLs. A bare -lSDL would find no static SDL and fail to link.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
