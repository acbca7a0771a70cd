# The Windows game's zip, build/glidonaut-windows.zip (`make windows` packs
# it; `make test` does before the tests run): its files, what its programs
# import, the game's icon, the libraries' licences, a second packing the
# same zip. Skipped where the zip has not been packed. And
# the libraries it is built from, in build/windows/deps: built once, and
# where the cross compiler is missing, the script says what to install.
find_program(GLIDONAUT_MINGW_OBJDUMP x86_64-w64-mingw32-objdump)
if(GLIDONAUT_MINGW_OBJDUMP)
    include(${PROJECT_SOURCE_DIR}/data/files.cmake)
    string(REPLACE ";" "," data_files "${GLIDONAUT_DATA_FILES}")
    add_executable(windows_zip_tests windows/zip_test.cpp)
    target_link_libraries(windows_zip_tests PRIVATE test_support GTest::gtest_main)
    target_compile_definitions(windows_zip_tests PRIVATE
        GLIDONAUT_WINDOWS_ZIP="${CMAKE_BINARY_DIR}/glidonaut-windows.zip"
        GLIDONAUT_MINGW_OBJDUMP="${GLIDONAUT_MINGW_OBJDUMP}"
        GLIDONAUT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        GLIDONAUT_WINDOWS_DIR="${CMAKE_BINARY_DIR}/windows"
        GLIDONAUT_CMAKE_COMMAND="${CMAKE_COMMAND}"
        GLIDONAUT_DATA_FILES="${data_files}")
    gtest_discover_tests(windows_zip_tests
        TEST_PREFIX "windows."
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300 LABELS windows)
else()
    message(WARNING "No x86_64-w64-mingw32-objdump (Debian's binutils-mingw-w64-x86-64): the Windows zip is not tested")
endif()

add_executable(windows_deps_tests windows/deps_test.cpp)
target_link_libraries(windows_deps_tests PRIVATE test_support GTest::gtest_main)
target_compile_definitions(windows_deps_tests PRIVATE
    GLIDONAUT_WINDOWS_DIR="${CMAKE_BINARY_DIR}/windows"
    GLIDONAUT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
gtest_discover_tests(windows_deps_tests
    TEST_PREFIX "windows."
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 LABELS windows)

# The zip unpacked into an empty folder and played there under Wine, with
# the Windows tests' Wine fixture: everything the game loads is in the zip.
add_executable(windows_zip_play_tests windows/zip_play_test.cpp windows/wine.cpp)
target_link_libraries(windows_zip_play_tests PRIVATE test_support GTest::gtest_main)
target_compile_definitions(windows_zip_play_tests PRIVATE
    GLIDONAUT_WINDOWS_ZIP="${CMAKE_BINARY_DIR}/glidonaut-windows.zip"
    GLIDONAUT_WINDOWS_GAME_DIR="${CMAKE_BINARY_DIR}/windows/game"
    GLIDONAUT_WINDOWS_DLL_DIR="${CMAKE_BINARY_DIR}/windows/deps/bin"
    GLIDONAUT_WINE_PREFIX="${CMAKE_BINARY_DIR}/windows/wine-prefix")
gtest_discover_tests(windows_zip_play_tests
    TEST_PREFIX "windows."
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 600 LABELS windows)
