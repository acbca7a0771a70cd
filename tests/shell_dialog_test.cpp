#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/dialog.h"
#include "xvfb.h"

namespace {

// The question in a real window on a private display with no window
// manager, answered from another process through real key and mouse
// events. The helper first waits for the window and for the keyboard
// focus, which nobody gives the dialog but the dialog itself, writes down
// what it found, then acts. Should the dialog never answer, the helper
// ends the wait with a termination signal after a generous time, so a
// broken dialog fails the test instead of hanging it.
class QuestionDialog : public ::testing::Test {
protected:
    XvfbDisplay display;
    std::string resultFile;
    pid_t helper = -1;

    void SetUp() override
    {
        ASSERT_TRUE(display.start());
        std::string name =
            (std::filesystem::temp_directory_path() / "glidonaut-dialog-XXXXXX").string();
        int fd = mkstemp(name.data());
        ASSERT_GE(fd, 0);
        close(fd);
        resultFile = name;
    }

    void TearDown() override
    {
        if (helper > 0) stopHelper();
        unlink(resultFile.c_str());
        display.stop();
    }

    void startHelper(const std::string& action)
    {
        std::string script =
            "id=$(xdotool search --sync --name '^GLIDONAUT$' | head -n 1)\n"
            "focus=none\n"
            "for i in $(seq 1 300); do\n"
            "  focus=$(xdotool getwindowfocus 2>/dev/null)\n"
            "  [ \"$focus\" = \"$id\" ] && break\n"
            "  sleep 0.05\n"
            "done\n"
            "echo \"$id $focus\" > '" + resultFile + "'\n" + action + "\n"
            "echo done >> '" + resultFile + "'\n"
            "sleep 60\n"
            "kill -TERM " + std::to_string(getpid()) + "\n";
        helper = fork();
        if (helper == 0) {
            setpgid(0, 0);
            execl("/bin/sh", "sh", "-c", script.c_str(), (char*)nullptr);
            _exit(127);
        }
        ASSERT_GT(helper, 0);
        setpgid(helper, helper);
    }

    // Every key and button the helper pressed is released again before
    // the next case, or the display would keep it held.
    void finishHelper()
    {
        for (int i = 0; i < 600 && helperResult().find("done") == std::string::npos; i++)
            usleep(50000);
        stopHelper();
    }

    // The helper and whatever it started, its sleeps included.
    void stopHelper()
    {
        kill(-helper, SIGKILL);
        kill(helper, SIGKILL);
        waitpid(helper, nullptr, 0);
        helper = -1;
    }

    std::string helperResult()
    {
        std::ifstream in(resultFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The window the helper found and the window that had the focus.
    void expectFocused()
    {
        std::istringstream in(helperResult());
        std::string window, focus;
        in >> window >> focus;
        ASSERT_FALSE(window.empty()) << "the helper found no window";
        EXPECT_EQ(focus, window) << "the dialog did not take the keyboard focus";
    }
};

std::string holdKey(const char* key)
{
    return std::string("xdotool keydown ") + key + "; sleep 0.1; xdotool keyup " + key;
}

std::string clickAt(int x, int y)
{
    return "xdotool mousemove --window \"$id\" " + std::to_string(x) + " " + std::to_string(y) +
           "; sleep 0.1; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1";
}

int centreX(int left)
{
    return left + kDialogButtonWidth / 2;
}

const int kButtonCentreY = kDialogButtonTop + kDialogButtonHeight / 2;

struct AnswerCase {
    const char* name;
    std::string action;
    DialogAnswer answer;
};

TEST_F(QuestionDialog, KeysAndClicksGiveTheirAnswersToAFocusedWindow)
{
    const AnswerCase cases[] = {
        {"Return", holdKey("Return"), DialogYes},
        {"Escape", holdKey("Escape"), DialogNo},
        {"click on No", clickAt(centreX(kDialogNoLeft), kButtonCentreY), DialogNo},
        {"click on Yes", clickAt(centreX(kDialogYesLeft), kButtonCentreY), DialogYes},
        {"other keys first", holdKey("space") + "; " + holdKey("n") + "; " + holdKey("Escape"),
         DialogNo},
        {"click beside the buttons", clickAt(10, 10) + "; " + holdKey("Return"), DialogYes},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        startHelper(c.action);
        std::string reason;
        DialogAnswer answer = askYesNo("GLIDONAUT", "Fullscreen?", reason);
        EXPECT_EQ(answer, c.answer) << reason;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        finishHelper();
        expectFocused();
    }
}

// The game opens its own window right after the question.
TEST_F(QuestionDialog, TheGameWindowOpensAfterTheAnswer)
{
    startHelper(holdKey("Escape"));
    std::string reason;
    ASSERT_EQ(askYesNo("GLIDONAUT", "Fullscreen?", reason), DialogNo) << reason;
    finishHelper();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0) << SDL_GetError();
    SDL_WM_SetCaption("Glidonaut", "icon");
    EXPECT_NE(SDL_SetVideoMode(800, 600, 0, SDL_OPENGL), nullptr) << SDL_GetError();
    SDL_Quit();
}

// Closing the window the way a window manager asks a client to.
void closeWindowNamed(const char* title)
{
    Display* x = XOpenDisplay(nullptr);
    if (!x) _exit(1);
    Atom protocols = XInternAtom(x, "WM_PROTOCOLS", False);
    Atom deleteWindow = XInternAtom(x, "WM_DELETE_WINDOW", False);
    for (int attempt = 0; attempt < 600; attempt++) {
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count);
        for (unsigned int i = 0; i < count; i++) {
            char* name = nullptr;
            XWindowAttributes attributes;
            bool found = XFetchName(x, children[i], &name) && std::string(name) == title &&
                         XGetWindowAttributes(x, children[i], &attributes) &&
                         attributes.map_state == IsViewable;
            if (name) XFree(name);
            if (!found) continue;
            XEvent event = {};
            event.xclient.type = ClientMessage;
            event.xclient.window = children[i];
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = (long)deleteWindow;
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(x, children[i], False, NoEventMask, &event);
            XSync(x, False);
            _exit(0);
        }
        if (children) XFree(children);
        usleep(50000);
    }
    _exit(2);
}

TEST_F(QuestionDialog, ClosingTheWindowLeavesTheQuestionUnanswered)
{
    helper = fork();
    if (helper == 0) closeWindowNamed("GLIDONAUT");
    ASSERT_GT(helper, 0);
    std::string reason;
    EXPECT_EQ(askYesNo("GLIDONAUT", "Fullscreen?", reason), DialogFailed);
    EXPECT_FALSE(reason.empty());
    int status = -1;
    waitpid(helper, &status, 0);
    helper = -1;
    EXPECT_EQ(status, 0);
}

TEST(QuestionWithoutDisplay, FailsWithAReasonAtOnce)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string reason;
    EXPECT_EQ(askYesNo("GLIDONAUT", "Fullscreen?", reason), DialogFailed);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

}  // namespace
