# The Windows game's zip, build/glidonaut-windows.zip (`make windows` packs
# it; `make test` does before the tests run): its files, what its programs
# import, the game's icon, the libraries' licences, a second packing the
# same zip. Skipped where the zip has not been packed. And
# the libraries it is built from, in build/windows/deps: built once, and
# where the cross compiler is missing, the script says what to install.
if(GLIDONAUT_MINGW_OBJDUMP)
    glidonaut_test(windows_zip_tests FOLDER windows KIND package
        SOURCES windows/zip_test.cpp)
else()
    message(WARNING "No x86_64-w64-mingw32-objdump (Debian's binutils-mingw-w64-x86-64): the Windows zip is not tested")
endif()

glidonaut_test(windows_deps_tests FOLDER windows KIND package
    SOURCES windows/deps_test.cpp)

# The zip unpacked into an empty folder and played there under Wine, with
# the Windows tests' Wine fixture: everything the game loads is in the zip.
glidonaut_test(windows_zip_play_tests FOLDER windows KIND wine TIMEOUT 600
    SOURCES windows/zip_play_test.cpp windows/wine.cpp)
