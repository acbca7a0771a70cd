#pragma once

#include <string>

struct wl_display;
struct wl_seat;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;

// A keyboard that a test types on, made on a Wayland compositor's seat
// through the virtual keyboard protocol. It sends its whole keymap before
// any key and lives as long as the object, as a real keyboard does: a
// client that gets modifiers before a keymap can crash in its keymap code.
class VirtualKeyboard {
public:
    ~VirtualKeyboard();

    // Connects to the compositor's socket (a path, or a name in
    // XDG_RUNTIME_DIR) and makes the keyboard; false with the reason.
    bool open(const std::string& socket, std::string& reason);
    // Presses and releases a key given by its Linux input code, holding it
    // for the time given.
    bool press(unsigned int code, int holdMs);

private:
    wl_display* display = nullptr;
    wl_seat* seat = nullptr;
    zwp_virtual_keyboard_manager_v1* manager = nullptr;
    zwp_virtual_keyboard_v1* keyboard = nullptr;
    unsigned int clock = 0;

    static void onGlobal(void* data, struct wl_registry* registry, unsigned int name,
                         const char* interface, unsigned int version);
    static void onGlobalRemove(void* data, struct wl_registry* registry, unsigned int name);
};

// Linux input codes of the keys the tests use.
const unsigned int kKeyEscape = 1;
const unsigned int kKeyReturn = 28;
const unsigned int kKeySpace = 57;
