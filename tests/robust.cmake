# Robustness: the game logic under long random play, and the real game under
# bad data, missing devices, closed windows, memcheck and an installed copy.

glidonaut_test(long_play_test FOLDER robust KIND logic TIMEOUT 900
    SOURCES robust/long_play_test.cpp)

# The real game on a private X display, started in working directories and
# environments prepared by each case; the test kit does the rest:
# damaged data and missing devices (hostile), the copy installed into a
# temporary prefix (installed), one session under valgrind (memcheck).
foreach(name hostile installed memcheck sound_device start_failure)
    glidonaut_test(${name}_tests FOLDER robust KIND desktop TIMEOUT 1500
        SOURCES robust/${name}_test.cpp)
endforeach()

# The Debian package built by `make package`, checked, and as root installed
# with apt, started and purged. Its cases share the package build, so they
# run one at a time; the install holds a lock of the whole machine as well.
glidonaut_test(package_tests FOLDER robust KIND package PREFIX package
    TIMEOUT 1500 RESOURCE_LOCK glidonaut_package
    LIBRARIES ZLIB::ZLIB
    DEPENDS glidonaut
    SOURCES robust/package_test.cpp)

# The same bytes from every build: two clones of the working tree pack the
# same .deb and web zip, and scripts/make-assets draws the committed assets.
glidonaut_test(same_bytes_tests FOLDER robust KIND package PREFIX package
    TIMEOUT 1800
    SOURCES robust/same_bytes_test.cpp)

# `make run` on a fresh minimal system of the same release: the run set of
# scripts/packages.txt installed with apt is enough to build the game of
# the working tree, as it stands, and start it to its window, and make run
# installs nothing more. Skipped (77) where it cannot be measured: not
# root, or no Debian archive.
add_test(NAME package.RunSet.BuildsAndStartsInAFreshSystem
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/measure-run-set --dir ${CMAKE_BINARY_DIR}/measure-run-set)
set_tests_properties(package.RunSet.BuildsAndStartsInAFreshSystem PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 3600)
glidonaut_test_labels(package.RunSet.BuildsAndStartsInAFreshSystem FOLDER robust KIND package)
