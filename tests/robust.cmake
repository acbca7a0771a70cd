# Robustness: the game logic under long random play, and the real game under
# bad data, missing devices, closed windows, memcheck and an installed copy.

add_executable(long_play_test robust/long_play_test.cpp)
target_link_libraries(long_play_test PRIVATE test_kit_core glidonaut_core GTest::gtest_main)
gtest_discover_tests(long_play_test
    TEST_PREFIX "robust."
    TEST_LIST long_play_list
    PROPERTIES TIMEOUT 900
    DISCOVERY_TIMEOUT 60)
label_tests(long_play_list robust headless)

# The real game on a private X display, started in working directories and
# environments prepared by each case; the test kit does the rest:
# damaged data and missing devices (hostile), the copy installed into a
# temporary prefix (installed), one session under valgrind (memcheck).
function(add_robust_window_test name)
    add_executable(${name}_tests robust/${name}_test.cpp)
    target_link_libraries(${name}_tests PRIVATE test_support GTest::gtest_main)
    target_compile_definitions(${name}_tests PRIVATE
        GLIDONAUT_BINARY="$<TARGET_FILE:glidonaut>"
        GLIDONAUT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        GLIDONAUT_BUILD_DIR="${PROJECT_BINARY_DIR}"
        CMAKE_COMMAND="${CMAKE_COMMAND}"
        GLIDONAUT_APPSTREAM_ID="${GLIDONAUT_APPSTREAM_ID}")
    add_dependencies(${name}_tests glidonaut)
    gtest_discover_tests(${name}_tests
        TEST_PREFIX "robust."
        TEST_LIST ${name}_list
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 1500)
    label_tests(${name}_list robust window)
endfunction()

add_robust_window_test(hostile)
add_robust_window_test(installed)
add_robust_window_test(memcheck)
add_robust_window_test(sound_device)
add_robust_window_test(start_failure)

# The Debian package built by `make package`, checked, and as root installed
# with apt, started and purged. Its cases share the package build, so they
# run one at a time; the install holds a lock of the whole machine as well.
find_package(ZLIB REQUIRED)
add_executable(package_tests robust/package_test.cpp)
target_link_libraries(package_tests PRIVATE test_support GTest::gtest_main ZLIB::ZLIB)
target_compile_definitions(package_tests PRIVATE
    GLIDONAUT_BINARY="$<TARGET_FILE:glidonaut>"
    GLIDONAUT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    GLIDONAUT_BUILD_DIR="${PROJECT_BINARY_DIR}"
    GLIDONAUT_VERSION="${PROJECT_VERSION}"
    CMAKE_COMMAND="${CMAKE_COMMAND}"
    GLIDONAUT_APPSTREAM_ID="${GLIDONAUT_APPSTREAM_ID}"
    GLIDONAUT_SDL_COMPAT_DIR="${GLIDONAUT_SDL_COMPAT_DIR}")
add_dependencies(package_tests glidonaut)
gtest_discover_tests(package_tests
    TEST_PREFIX "package."
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 1500 LABELS package RESOURCE_LOCK glidonaut_package)

# The same bytes from every build: two clones of the working tree pack the
# same .deb and web zip, and scripts/make-assets draws the committed assets.
include(${PROJECT_SOURCE_DIR}/data/files.cmake)
string(REPLACE ";" "," same_bytes_data_files "${GLIDONAUT_DATA_FILES}")
add_executable(same_bytes_tests robust/same_bytes_test.cpp)
target_link_libraries(same_bytes_tests PRIVATE test_support GTest::gtest_main)
target_compile_definitions(same_bytes_tests PRIVATE
    GLIDONAUT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    GLIDONAUT_BUILD_DIR="${PROJECT_BINARY_DIR}"
    GLIDONAUT_VERSION="${PROJECT_VERSION}"
    GLIDONAUT_DATA_FILES="${same_bytes_data_files}")
gtest_discover_tests(same_bytes_tests
    TEST_PREFIX "package."
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 1800 LABELS package)

# `make run` on a fresh minimal system of the same release: the run set of
# scripts/packages.txt installed with apt is enough to build the game of
# the working tree, as it stands, and start it to its window, and make run
# installs nothing more. Skipped (77) where it cannot be measured: not
# root, or no Debian archive.
add_test(NAME package.RunSet.BuildsAndStartsInAFreshSystem
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/measure-run-set --dir ${CMAKE_BINARY_DIR}/measure-run-set)
set_tests_properties(package.RunSet.BuildsAndStartsInAFreshSystem PROPERTIES
    LABELS package SKIP_RETURN_CODE 77 TIMEOUT 3600)

# The sanitizer build runs every logic test program (one linking the game's
# core without a display) as a whole under AddressSanitizer and
# UndefinedBehaviorSanitizer; `make test` builds sanitized_tests and runs
# the label "sanitized". Any report ends the program and fails its test.
if(GLIDONAUT_SANITIZE)
    set(GLIDONAUT_SANITIZER_ENV
        "ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1:quarantine_size_mb=1"
        "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
        "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/robust/lsan.supp:print_suppressions=0"
        "SDL_AUDIODRIVER=dummy")
    add_custom_target(sanitized_tests)
    get_property(test_targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${test_targets})
        get_target_property(type ${target} TYPE)
        get_target_property(libraries ${target} LINK_LIBRARIES)
        if(type STREQUAL "EXECUTABLE" AND "glidonaut_core" IN_LIST libraries
                AND NOT "test_support" IN_LIST libraries)
            add_dependencies(sanitized_tests ${target})
            add_test(NAME sanitized.${target} COMMAND ${target})
            set_tests_properties(sanitized.${target} PROPERTIES
                LABELS sanitized TIMEOUT 900 ENVIRONMENT "${GLIDONAUT_SANITIZER_ENV}")
        endif()
    endforeach()
endif()
