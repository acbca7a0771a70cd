/*
 * Acts as a Wayland client that types. open() connects, picks the seat and the keyboard manager
 * from the registry, makes a keyboard from the two and gives it a keymap; press() then sends key
 * events with times from the object's own clock. The pointers stay null until their step is
 * reached, which tells press() and the destructor how far open() got. libwayland buffers requests,
 * hence the flushes and roundtrips between steps.
 */
#include "virtual_keyboard.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstring>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"

void VirtualKeyboard::onGlobal(void* data, wl_registry* registry, unsigned int name,
                               const char* interface, unsigned int version)
{
    (void)version;
    VirtualKeyboard* self = static_cast<VirtualKeyboard*>(data);
    // The first seat announced is kept. Version 1 is the lowest there is, so any compositor that
    // offers the interface can serve it.
    if (strcmp(interface, wl_seat_interface.name) == 0 && !self->seat)
        self->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        self->manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}

void VirtualKeyboard::onGlobalRemove(void*, wl_registry*, unsigned int) {}

// The keymap of an ordinary US keyboard, as text in shared memory.
static int keymapFile(size_t& size)
{
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context) return -1;
    xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    int fd = -1;
    if (text) {
        // The terminating zero belongs to the keymap text and is counted and sent with it.
        size = strlen(text) + 1;
        fd = memfd_create("keymap", MFD_CLOEXEC);
        if (fd >= 0 && write(fd, text, size) != (ssize_t)size) {
            close(fd);
            fd = -1;
        }
        free(text);
    }
    if (keymap) xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return fd;
}

bool VirtualKeyboard::open(const std::string& socket, std::string& reason)
{
    display = wl_display_connect(socket.c_str());
    if (!display) {
        reason = "cannot connect to " + socket;
        return false;
    }
    // libwayland keeps the pointer to the listener and makes no copy of it.
    static const wl_registry_listener listener = {onGlobal, onGlobalRemove};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, this);
    // onGlobal() runs within this roundtrip, so afterwards a null seat or manager means that it
    // was not offered.
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    if (!seat || !manager) {
        reason = "the compositor offers no seat or no virtual keyboards";
        return false;
    }
    keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat);

    size_t size = 0;
    int fd = keymapFile(size);
    if (fd < 0) {
        reason = "cannot make a keymap";
        return false;
    }
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, (uint32_t)size);
    // libwayland duplicated the descriptor when the request was queued, so this one can go.
    close(fd);
    zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, 0, 0);
    // Waits for the compositor to handle the requests, so that a protocol error shows here and not
    // at the first key.
    if (wl_display_roundtrip(display) < 0) {
        reason = "the compositor refused the keyboard";
        return false;
    }
    return true;
}

bool VirtualKeyboard::press(unsigned int code, int holdMs)
{
    if (!keyboard) return false;
    zwp_virtual_keyboard_v1_key(keyboard, clock, code, WL_KEYBOARD_KEY_STATE_PRESSED);
    // Without the flush the press would wait in the buffer and go out together with the release,
    // whatever holdMs says.
    if (wl_display_flush(display) < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    // The clock counts milliseconds from 0: with a hold of 50 the first press is at 0, its release
    // at 50 and the next press at 60.
    clock += (unsigned int)holdMs;
    zwp_virtual_keyboard_v1_key(keyboard, clock, code, WL_KEYBOARD_KEY_STATE_RELEASED);
    clock += 10;
    // The compositor has handled the release by then, which does not mean that the focused client
    // has.
    return wl_display_roundtrip(display) >= 0;
}

VirtualKeyboard::~VirtualKeyboard()
{
    if (keyboard) zwp_virtual_keyboard_v1_destroy(keyboard);
    // Frees the client's side only and sends no request.
    if (manager) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(manager));
    if (seat) wl_seat_destroy(seat);
    if (display) {
        // Disconnecting does not send what is still buffered, such as the request to destroy the
        // keyboard. The display goes last because the other objects belong to its connection.
        wl_display_flush(display);
        wl_display_disconnect(display);
    }
}
