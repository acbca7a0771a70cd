# The real game on a native Wayland desktop (sway, headless), typed on with
# a virtual keyboard of the test's own and seen through grim.
enable_language(C)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client xkbcommon)
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)

set(VK_XML ${CMAKE_CURRENT_SOURCE_DIR}/wayland/virtual-keyboard-unstable-v1.xml)
set(VK_DIR ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
add_custom_command(
    OUTPUT ${VK_DIR}/virtual-keyboard-unstable-v1-client-protocol.h
           ${VK_DIR}/virtual-keyboard-unstable-v1-protocol.c
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VK_DIR}
    COMMAND ${WAYLAND_SCANNER} client-header ${VK_XML}
            ${VK_DIR}/virtual-keyboard-unstable-v1-client-protocol.h
    COMMAND ${WAYLAND_SCANNER} private-code ${VK_XML}
            ${VK_DIR}/virtual-keyboard-unstable-v1-protocol.c
    DEPENDS ${VK_XML})

glidonaut_test(wayland_tests FOLDER wayland KIND desktop
    LIBRARIES PkgConfig::WAYLAND_CLIENT
    SOURCES
    wayland/compositor.cpp
    wayland/virtual_keyboard.cpp
    wayland/wayland_test.cpp
    ${VK_DIR}/virtual-keyboard-unstable-v1-protocol.c)
target_include_directories(wayland_tests PRIVATE ${VK_DIR})
