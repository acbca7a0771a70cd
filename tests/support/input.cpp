/*
 * Turns key presses, clicks and focus changes into blocking xdotool runs; of these, only focus
 * checks that its effect showed.
 */
#include "input.h"

#include "process.h"
#include "waiting.h"

bool xdotool(const std::vector<std::string>& args, int timeoutMs)
{
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv, timeoutMs) == 0;
}

static std::string seconds(int ms)
{
    // xdotool's sleep counts in seconds: 120 ms becomes "0.120000".
    return std::to_string(ms / 1000.0);
}

void pressKey(const std::string& keysym, int holdMs)
{
    xdotool({"keydown", keysym, "sleep", seconds(holdMs), "keyup", keysym});
}

void clickAt(Window w, int x, int y, int button)
{
    std::string b = std::to_string(button);
    xdotool({"mousemove", "--window", std::to_string(w), std::to_string(x), std::to_string(y),
             "sleep", "0.1", "mousedown", b, "sleep", "0.12", "mouseup", b});
}

bool focus(XSession& x, Window w)
{
    xdotool({"windowfocus", std::to_string(w)});
    // The run's own result is not used; the focus is polled for up to 5 seconds instead.
    return pollUntil([&] { return x.isSelfOrInside(w, x.focusWindow()); }, 5000);
}
