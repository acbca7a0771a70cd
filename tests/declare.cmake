# One way to declare a test program. glidonaut_test() builds it, links what
# its kind needs, finds its GoogleTest cases and gives each one two labels,
# its folder and its kind, which CTest's -L (a regular expression) keeps
# apart from the suite names and from each other:
#
#   - the folder under tests/ with a slash: `ctest -L game/` runs the tests
#     of src/game, `ctest -L window/` the window suite and not windows/;
#   - the kind, one of
#       logic    headless, with no display; the sanitizer build runs every
#                logic program again, as a whole
#       pixels   drawn into a GL window on a private display and read back
#       desktop  a real X or Wayland window driven by real input: the built
#                game, or the question's window
#       browser  the browser build in a real browser
#       wine     the Windows game under Wine
#       package  the .deb, the zips, the same bytes twice, the run set
#
#   glidonaut_test(<target> FOLDER <folder> KIND <kind> SOURCES <file>...
#       [LIBRARIES <library>...]   beyond what the kind links
#       [DEPENDS <target>...]      built first: the programs the tests run
#       [WITHOUT_CORE]             a logic program that builds its own sources
#       [OWN_MAIN]                 its libraries hold its main()
#       [PREFIX <prefix>]          of the CTest names; "<folder>." unless given
#       [TIMEOUT <seconds>]        of each case; 300 unless given
#       [SERIAL <filter>]          the cases run while no other test runs
#       [SETUP_FIXTURE <filter> <fixture>]     the cases that set it up
#       [REQUIRES_FIXTURE <filter> <fixture>]  the cases that need it
#       [RESOURCE_LOCK <lock>])    held by every case
#
# Each filter is GoogleTest's; the cases no filter names run as usual.

set(GLIDONAUT_TEST_KINDS logic pixels desktop browser wine package)

# The sanitizer build (GLIDONAUT_SANITIZE) runs every logic program as a
# whole under AddressSanitizer and UndefinedBehaviorSanitizer, as the test
# sanitized.<target>; `make test` builds sanitized_tests and runs the label
# "sanitized". Any report ends the program and fails its test.
if(GLIDONAUT_SANITIZE)
    set(GLIDONAUT_SANITIZER_ENV
        "ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1:quarantine_size_mb=1"
        "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
        "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/robust/lsan.supp:print_suppressions=0"
        "SDL_AUDIODRIVER=dummy")
    add_custom_target(sanitized_tests)
endif()

# The two labels of a folder and a kind, checked: a label that is a part of
# another (as "window" is of "windows") would make `ctest -L` take both.
set_property(GLOBAL PROPERTY GLIDONAUT_TEST_LABELS sanitized)
function(glidonaut_test_label_list out folder kind)
    if(NOT folder)
        message(FATAL_ERROR "A test needs its FOLDER")
    endif()
    if(NOT kind IN_LIST GLIDONAUT_TEST_KINDS)
        message(FATAL_ERROR "A test's KIND is one of ${GLIDONAUT_TEST_KINDS}, not \"${kind}\"")
    endif()
    get_property(known GLOBAL PROPERTY GLIDONAUT_TEST_LABELS)
    foreach(label "${folder}/" ${kind})
        if(label IN_LIST known)
            continue()
        endif()
        foreach(other ${known})
            string(FIND "${other}" "${label}" in_other)
            string(FIND "${label}" "${other}" holds_other)
            if(NOT in_other EQUAL -1 OR NOT holds_other EQUAL -1)
                message(FATAL_ERROR "The test label \"${label}\" and \"${other}\" would match each other's `ctest -L`")
            endif()
        endforeach()
        list(APPEND known "${label}")
    endforeach()
    set_property(GLOBAL PROPERTY GLIDONAUT_TEST_LABELS ${known})
    set(${out} "${folder}/;${kind}" PARENT_SCOPE)
endfunction()

# The labels of a test added by hand with add_test.
function(glidonaut_test_labels test)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER;KIND" "")
    glidonaut_test_label_list(labels "${arg_FOLDER}" "${arg_KIND}")
    set_tests_properties(${test} PROPERTIES LABELS "${labels}")
endfunction()

# The cases of one program that one GoogleTest filter picks (all of them
# when the filter is empty), found when the program is built, with the
# properties given. Their labels are set once the list of names is known,
# at test time, from a file of their own: the discovery's own PROPERTIES
# cannot carry more than one label.
function(glidonaut_discover target part prefix filter labels)
    set(list ${target}_${part})
    set(filter_arguments)
    if(filter)
        set(filter_arguments TEST_FILTER "${filter}")
    endif()
    gtest_discover_tests(${target}
        ${filter_arguments}
        TEST_PREFIX "${prefix}"
        DISCOVERY_TIMEOUT 60
        TEST_LIST ${list}
        PROPERTIES ${ARGN})
    set(file "${CMAKE_CURRENT_BINARY_DIR}/${list}_labels.cmake")
    file(WRITE "${file}"
        "if(${list})\n"
        "    set_tests_properties(\${${list}} PROPERTIES LABELS \"${labels}\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
endfunction()

function(glidonaut_test target)
    cmake_parse_arguments(PARSE_ARGV 1 arg
        "WITHOUT_CORE;OWN_MAIN"
        "FOLDER;KIND;PREFIX;TIMEOUT;SERIAL;RESOURCE_LOCK"
        "SOURCES;LIBRARIES;DEPENDS;SETUP_FIXTURE;REQUIRES_FIXTURE")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "glidonaut_test(${target}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    glidonaut_test_label_list(labels "${arg_FOLDER}" "${arg_KIND}")
    if(arg_WITHOUT_CORE AND NOT arg_KIND STREQUAL "logic")
        message(FATAL_ERROR "glidonaut_test(${target}): only a logic program goes WITHOUT_CORE")
    endif()

    # A logic program links the game's core and the kit's freshGame(), and
    # needs no display (the font tests take the kit's private font set-ups
    # from their LIBRARIES); every other kind needs the test kit's display,
    # processes and input. A desktop test runs the built game.
    add_executable(${target} ${arg_SOURCES})
    target_link_libraries(${target} PRIVATE build_paths ${arg_LIBRARIES})
    if(NOT arg_KIND STREQUAL "logic")
        target_link_libraries(${target} PRIVATE test_support)
    elseif(NOT arg_WITHOUT_CORE)
        target_link_libraries(${target} PRIVATE test_kit_core glidonaut_core)
    endif()
    if(arg_OWN_MAIN)
        target_link_libraries(${target} PRIVATE GTest::gtest)
    else()
        target_link_libraries(${target} PRIVATE GTest::gtest_main)
    endif()
    if(arg_KIND STREQUAL "desktop")
        add_dependencies(${target} glidonaut)
    endif()
    if(arg_DEPENDS)
        add_dependencies(${target} ${arg_DEPENDS})
    endif()

    set(prefix "${arg_FOLDER}.")
    if(DEFINED arg_PREFIX)
        set(prefix "${arg_PREFIX}.")
    endif()
    set(properties TIMEOUT 300)
    if(arg_TIMEOUT)
        set(properties TIMEOUT ${arg_TIMEOUT})
    endif()
    if(arg_RESOURCE_LOCK)
        list(APPEND properties RESOURCE_LOCK ${arg_RESOURCE_LOCK})
    endif()

    # The cases a filter picks out, each group with its own properties;
    # the rest are every case no filter names.
    set(picked)
    if(arg_SERIAL)
        glidonaut_discover(${target} serial "${prefix}" "${arg_SERIAL}" "${labels}"
            ${properties} RUN_SERIAL TRUE)
        list(APPEND picked "${arg_SERIAL}")
    endif()
    set(property_of_SETUP_FIXTURE FIXTURES_SETUP)
    set(property_of_REQUIRES_FIXTURE FIXTURES_REQUIRED)
    foreach(argument SETUP_FIXTURE REQUIRES_FIXTURE)
        list(LENGTH arg_${argument} count)
        if(count EQUAL 0)
            continue()
        elseif(NOT count EQUAL 2)
            message(FATAL_ERROR "glidonaut_test(${target}): ${argument} takes a filter and a fixture's name")
        endif()
        list(GET arg_${argument} 0 filter)
        list(GET arg_${argument} 1 fixture)
        string(TOLOWER ${argument} part)
        glidonaut_discover(${target} ${part} "${prefix}" "${filter}" "${labels}"
            ${properties} ${property_of_${argument}} ${fixture})
        list(APPEND picked "${filter}")
    endforeach()
    set(rest)
    if(picked)
        list(JOIN picked ":" rest)
        set(rest "-${rest}")
    endif()
    glidonaut_discover(${target} cases "${prefix}" "${rest}" "${labels}" ${properties})

    if(GLIDONAUT_SANITIZE AND arg_KIND STREQUAL "logic")
        add_dependencies(sanitized_tests ${target})
        add_test(NAME sanitized.${target} COMMAND ${target})
        set_tests_properties(sanitized.${target} PROPERTIES
            LABELS "${arg_FOLDER}/;sanitized" TIMEOUT 900
            ENVIRONMENT "${GLIDONAUT_SANITIZER_ENV}")
    endif()
endfunction()
